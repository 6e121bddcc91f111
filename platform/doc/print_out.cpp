/*
 * Prints a whole document. Once soffice and lp are found and the copy count is valid, it saves a
 * .docx in a private temporary folder, converts it to PDF there and runs lp with the copy count.
 */
#include "platform/doc/print_out.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/doc/package.h"
#include "platform/launch/launch.h"
#include "platform/text/number.h"

namespace doc {

bool printDocument(const Document& document, int copies, std::string& error) {
  if (!launch::findProgram("soffice")) {
    error = "no office suite (soffice) to convert the document to PDF";
    return false;
  }
  const std::optional<std::string> lp = launch::findProgram("lp");
  if (!lp) {
    error = "no printer: the print spooler's lp is not installed";
    return false;
  }
  if (copies < 1) {
    error = "the number of copies must be at least 1";
    return false;
  }
  const launch::PrivateFolder work("orvex-print-");
  if (work.path().empty()) {
    error = std::string("no temporary folder: ") + std::strerror(errno);
    return false;
  }
  const std::filesystem::path docx = work.path() / "document.docx";
  if (!saveDocx(docx, document, error)) return false;
  // The PDF is written in the work folder beside the .docx, and a conversion failure is described
  // in `error` directly.
  const auto pdf = launch::convertWithOffice(docx, "pdf", work.path(), error);
  if (!pdf) return false;
  const launch::Outcome printed = launch::run(*lp, {"-n", text::numberText(copies), pdf->string()});
  error = printed.reason;
  return printed.ok();
}

}  // namespace doc
