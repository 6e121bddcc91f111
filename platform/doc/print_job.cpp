/*
 * Checks print page lists and runs print jobs. The document is saved as .docx in a private
 * temporary folder and converted to PDF by the office converter, with an optional page range. The
 * PDF is then either written to the chosen file in one piece or given to lp with a copy count.
 */
#include "platform/doc/print_job.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/doc/package.h"
#include "platform/launch/launch.h"
#include "platform/output/output.h"
#include "platform/text/number.h"

namespace doc {

namespace fs = std::filesystem;

// Blanks go first, so "1, 3, 5-7" comes back as "1,3,5-7".
std::optional<std::string> pageList(std::string_view pages) {
  std::string out;
  for (char c : pages)
    if (c != ' ') out += c;
  if (out.empty()) return std::nullopt;
  std::size_t at = 0;
  // With <=, a trailing comma or two commas in a row yield an empty item, which is refused.
  while (at <= out.size()) {
    const std::size_t comma = std::min(out.find(',', at), out.size());
    const std::string_view item = std::string_view(out).substr(at, comma - at);
    const std::size_t dash = item.find('-');
    auto page = [](std::string_view s) -> std::optional<long> {
      // Six digits at most keeps stol in range; 0 is refused, since pages count from 1.
      if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
      const long n = std::stol(std::string(s));
      return n >= 1 ? std::optional<long>(n) : std::nullopt;
    };
    const auto first = page(item.substr(0, dash));
    // "1-2-3" splits at its first dash and fails, since "2-3" is not a number.
    const auto last = dash == std::string_view::npos ? first : page(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    at = comma + 1;
  }
  return out;
}

bool printJob(const Document& document, const PrintJob& job, std::string& error) {
  std::optional<std::string> lp;
  // The spooler and the copy count matter only when printing to the printer.
  if (!job.toFile) {
    lp = launch::findProgram("lp");
    if (!lp) {
      error = "no printer: the print spooler's lp is not installed";
      return false;
    }
    if (job.copies < 1) {
      error = "the number of copies must be at least 1";
      return false;
    }
  }
  const launch::PrivateFolder work("orvex-print-");
  // An empty path means no folder was made, and errno then gives the cause.
  if (work.path().empty()) {
    error = std::string("no temporary folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path docx = work.path() / "document.docx";
  if (!saveDocx(docx, document, error)) return false;
  std::string filter = "pdf:writer_pdf_Export";
  if (!job.pages.empty())
    filter += ":{\"PageRange\":{\"type\":\"string\",\"value\":\"" + job.pages + "\"}}";
  const fs::path out = work.path() / "out";
  std::error_code ec;
  fs::create_directory(out, ec);
  std::string why;
  const std::optional<fs::path> pdf = launch::convertWithOffice(docx, filter, out, why);
  if (!pdf) {
    error = "the document could not be converted to PDF: " + why;
    return false;
  }
  if (job.toFile) {
    // The PDF is read whole, then replaceFile puts it at the target in one piece.
    std::ifstream in(*pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      error = "the PDF cannot be read back";
      return false;
    }
    const output::Outcome written = output::replaceFile(*job.toFile, output::bytes(bytes));
    if (!written) {
      error = written.failure->message();
      return false;
    }
    return true;
  }
  std::vector<std::string> args = {"-n", text::numberText(job.copies)};
  args.push_back(pdf->string());
  const launch::Outcome printed = launch::run(*lp, args);
  if (!printed.ok()) {
    error = printed.reason;
    return false;
  }
  return true;
}

}  // namespace doc
