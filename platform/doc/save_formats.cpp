/*
 * Maps a SaveAs format number and a target name to a SaveFormat, and writes the converted formats.
 * saveFormatOf picks the converter filter that saveConverted later passes on; an empty filter
 * stands for .docx content. saveConverted saves the document as .docx in a private temporary
 * folder and runs the converter into an "out" subfolder. It then reads the produced file back and
 * replaces the target in one piece.
 */
#include "platform/doc/save_formats.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/doc/package.h"
#include "platform/launch/launch.h"
#include "platform/output/output.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

namespace fs = std::filesystem;

// Word's format numbers.
constexpr std::int64_t kFormatDocument = 0;
constexpr std::int64_t kFormatText = 2;
constexpr std::int64_t kFormatRtf = 6;
constexpr std::int64_t kFormatXml = 12;
constexpr std::int64_t kFormatDefault = 16;
constexpr std::int64_t kFormatPdf = 17;
constexpr std::int64_t kFormatOpenDocument = 23;

}  // namespace

std::optional<SaveFormat> saveFormatOf(std::int64_t format, const fs::path& name,
                                       std::string& error) {
  // The extension is uppercased, so "Report.Doc" compares equal to ".DOC".
  const std::string extension = text::upper(name.extension().string());
  std::optional<SaveFormat> f;
  const char* holds = nullptr;  // the extension of what is written
  switch (format) {
    case kFormatDocument:
      if (extension == ".DOC") {
        f = SaveFormat{"doc:MS Word 97", "the Word 97 format", false};
        holds = ".DOC";
      } else {
        f = SaveFormat{};
        holds = ".DOCX";
      }
      break;
    case kFormatXml:
    case kFormatDefault:
      f = SaveFormat{};
      holds = ".DOCX";
      break;
    case kFormatText:
      f = SaveFormat{"txt:Text (encoded):UTF8", "plain text", false};
      holds = ".TXT";
      break;
    case kFormatRtf:
      f = SaveFormat{"rtf:Rich Text Format", "RTF", false};
      holds = ".RTF";
      break;
    case kFormatPdf:
      f = SaveFormat{"pdf:writer_pdf_Export", "PDF", true};
      holds = ".PDF";
      break;
    case kFormatOpenDocument:
      f = SaveFormat{"odt:writer8", "OpenDocument text", false};
      holds = ".ODT";
      break;
    default:
      error = "the format " + std::to_string(format) +
              " cannot be written here (.docx, Word 97, RTF, plain text, PDF and OpenDocument "
              "text can)";
      return std::nullopt;
  }
  // A name that says another of these formats would mislead whoever opens the file.
  for (const char* known : {".DOC", ".DOCX", ".TXT", ".RTF", ".PDF", ".ODT"}) {
    if (extension == known && extension != holds) {
      error = "a " + name.extension().string() + " name would hold " +
              (f->filter.empty() ? std::string(".docx content") : f->what) +
              "; give the name its format's extension";
      return std::nullopt;
    }
  }
  return f;
}

bool saveConverted(const Document& document, const fs::path& target, const SaveFormat& format,
                   std::string& error) {
  const launch::PrivateFolder work("orvex-save-");
  // An empty path means the private folder could not be made, and errno is used to say why.
  if (work.path().empty()) {
    error = std::string("no temporary folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path docx = work.path() / "document.docx";
  if (!saveDocx(docx, document, error)) return false;
  // The converter writes into a subfolder of its own, apart from the document.docx it reads.
  const fs::path out = work.path() / "out";
  std::error_code ec;
  fs::create_directory(out, ec);
  std::string why;
  const std::optional<fs::path> produced = launch::convertWithOffice(docx, format.filter, out, why);
  if (!produced) {
    error = "it cannot be written in " + format.what + ": " + why;
    return false;
  }
  std::ifstream in(*produced, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets eofbit, so only badbit counts as a failed read.
  if (in.bad()) {
    error = "the converted file cannot be read back";
    return false;
  }
  const output::Outcome written = output::replaceFile(target, output::bytes(bytes));
  if (!written) {
    error = written.failure->message();
    return false;
  }
  return true;
}

}  // namespace doc
