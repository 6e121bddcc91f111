// Saving a workbook under a name, closing the active window and printing the active sheet.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/launch/launch.h"
#include "platform/output/output.h"
#include "platform/sheet/args.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/sheet_objects.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace fs = std::filesystem;

namespace {

// The file formats SaveAs writes, by the object model's codes, and the extension of each.
struct FileFormat {
  int code;
  const char* extension;
};
constexpr FileFormat kFormats[] = {
    {51, ".xlsx"},     // the workbook
    {-4143, ".xlsx"},  // the "normal" workbook, which is the same here
    {6, ".csv"},       // the active sheet's values
    {62, ".csv"},      // the same, marked as UTF-8
    {56, ".xls"},      // the older binary workbook, converted by LibreOffice
    {60, ".ods"},      // OpenDocument, converted by LibreOffice
};

const FileFormat* formatOf(std::int64_t code) {
  for (const FileFormat& f : kFormats)
    if (f.code == code) return &f;
  return nullptr;
}

const FileFormat* formatFor(const std::string& extension) {
  for (const FileFormat& f : kFormats)
    if (text::upper(extension) == text::upper(f.extension)) return &f;
  return nullptr;
}

bool isCsv(int code) {
  return code == 6 || code == 62;
}

bool needsOffice(int code) {
  return code == 56 || code == 60;
}

// The workbook goes through the file-output service: written under a temporary name beside the
// target and only then given the final name, so a failed or interrupted write never leaves a
// half-written file there. With `replace` false an existing file is never replaced (errno is
// then EEXIST).
bool writeAtomically(Workbook& book, const fs::path& target, bool replace, std::string* error) {
  std::string content;  // the bytes of a file not written by the workbook writer
  output::Fill fill = xlsxContent(book);
  if (isCsv(book.fileFormat)) {
    content = csvText(*book.activeSheet(), book.fileFormat == 62);
    fill = output::bytes(content);
  } else if (needsOffice(book.fileFormat)) {
    // The office suite converts the workbook in a folder of our own; the result then goes to
    // its place like any other file.
    errno = 0;
    const launch::PrivateFolder dir("orvex-save-");
    if (dir.path().empty()) {
      *error = std::string("no temporary folder: ") + std::strerror(errno);
      return false;
    }
    const fs::path xlsx = dir.path() / "book.xlsx";
    if (!writeXlsx(book, xlsx.string(), error)) return false;
    const auto converted = launch::convertWithOffice(
        xlsx, book.fileFormat == 56 ? "xls:MS Excel 97" : "ods", dir.path(), *error);
    if (!converted) return false;
    std::ifstream in(*converted, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    content = bytes.str();
    if (content.empty()) {
      *error = "LibreOffice wrote nothing readable";
      return false;
    }
    fill = output::bytes(content);
  }
  const output::Outcome out =
      replace ? output::replaceFile(target, fill) : output::createFile(target, fill);
  if (out) return true;
  *error = out.failure->message();
  errno = out.failure->error;
  return false;
}

void saved(Workbook& book, const fs::path& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  book.path = (ec ? path : full).string();
  book.setName(text::fromUtf8(path.filename().string()));
  book.markSaved();
}

ole::Result refuseSave(const std::string& why) {
  std::cerr << "SaveAs: " << why << "\n";
  ole::noteRefusal(why);
  return std::nullopt;
}

}  // namespace

// SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, ...): the
// format comes from FileFormat, else from the name's extension (.xlsx when it has none); what
// this writer cannot apply refuses the call rather than being dropped.
ole::Result saveAs(const std::shared_ptr<Workbook>& book, const ole::Args& args) {
  const ole::Value* p = arg(args, 0);
  const auto name = p ? textOf(*p) : std::nullopt;
  if (!name || name->empty() || name->find('\0') != std::string::npos) return std::nullopt;
  fs::path path(text::toUtf8(*name));
  const FileFormat* format = nullptr;
  if (const ole::Value* f = arg(args, 1)) {
    const auto code = integerOf(*f);
    if (!code) return std::nullopt;
    format = formatOf(*code);
    if (!format)
      return refuseSave("the file format " + std::to_string(*code) + " cannot be written here");
    if (!path.has_extension()) path += format->extension;
    if (text::upper(path.extension().string()) != text::upper(format->extension))
      return refuseSave(path.filename().string() +
                        ": the name's extension is not that of the format " +
                        std::to_string(*code) + " (" + format->extension + ")");
  } else {
    if (!path.has_extension()) path += ".xlsx";
    format = formatFor(path.extension().string());
    if (!format)
      return refuseSave(path.filename().string() + ": no format of this name can be written here");
  }
  if (const ole::Value* pw = arg(args, 2)) {
    const auto t = textOf(*pw);
    if (!t) return std::nullopt;
    if (!t->empty())
      return refuseSave(
          "a password to open the workbook needs encryption, which is not available here");
  }
  std::optional<std::uint16_t> reservation;
  if (const ole::Value* pw = arg(args, 3)) {
    const auto t = textOf(*pw);
    if (!t || t->size() > 255) return std::nullopt;
    if (!t->empty()) reservation = reservationHash(*t);
  }
  bool recommend = false;
  if (const ole::Value* r = arg(args, 4)) {
    const auto t = truthOf(*r);
    if (!t) return std::nullopt;
    recommend = *t;
  }
  const bool workbook = format->code == 51 || format->code == -4143;
  if ((reservation || recommend) && !workbook)
    return refuseSave(
        std::string("a ") + format->extension +
        " file keeps no write-reservation password nor read-only recommendation here");
  if (isCsv(format->code) && book->activeSheet()->chartSheet())
    return refuseSave("a chart sheet has no cells to write as CSV");
  // The settings go with the file only once it is written.
  Workbook& b = *book;
  const int previousFormat = b.fileFormat;
  const bool previousRecommend = b.readOnlyRecommended;
  const auto previousReservation = b.reservationHash;
  b.fileFormat = format->code;
  if (workbook) b.readOnlyRecommended = recommend, b.reservationHash = reservation;
  std::string error;
  if (!writeAtomically(b, path, true, &error)) {
    b.fileFormat = previousFormat;
    b.readOnlyRecommended = previousRecommend;
    b.reservationHash = previousReservation;
    return refuseSave(error);
  }
  saved(b, path);
  return ole::Value(true);
}

// ActiveWindow.Close(SaveChanges): with True the workbook is saved first (where it was saved
// or opened, else under the first free BookN.xlsx of the current folder, whose path is
// printed); with False its changes are dropped. Without the argument a workbook with unsaved
// changes stays open, to be written at the end.
ole::Result closeWindow(AppState& state, const ole::Args& args) {
  const auto book = state.active;
  if (!book || args.size() > 3) return std::nullopt;
  std::optional<bool> save;
  if (const ole::Value* s = arg(args, 0)) {
    save = truthOf(*s);
    if (!save) return std::nullopt;
  }
  if (!save && book->needsPersist()) return std::nullopt;
  if (save && *save && book->needsPersist()) {
    std::string error;
    if (!book->path.empty()) {
      if (!writeAtomically(*book, book->path, true, &error)) {
        std::cerr << "Close: " << error << "\n";
        return std::nullopt;
      }
    } else {
      bool written = false;
      for (int n = 1; n < 100000 && !written; ++n) {
        const fs::path name = std::string("Book").append(std::to_string(n)).append(".xlsx");
        if (fs::exists(fs::symlink_status(name))) continue;
        written = writeAtomically(*book, name, false, &error);
        if (written) {
          std::error_code ec;
          std::cerr << fs::absolute(name, ec).string() << "\n";
          book->path = fs::absolute(name, ec).string();
        } else if (errno != EEXIST) {
          std::cerr << "Close: " << error << "\n";
          return std::nullopt;
        }
      }
      if (!written) return std::nullopt;
    }
    book->markSaved();
  }
  state.chartSelection.reset();
  state.close(book);
  return ole::Value(true);
}

namespace {

ole::Result refusePrint(const std::string& why) {
  std::cerr << "PrintOut: " << why << "\n";
  ole::noteRefusal(why);
  return std::nullopt;
}

}  // namespace

// PrintOut(From, To, Copies, ...): the sheet alone is written to a workbook, turned into PDF
// by LibreOffice and handed to the print service's lp with the number of copies.
ole::Result printOut(Workbook& book, Worksheet& ws, const ole::Args& args) {
  std::int64_t copies = 1;
  if (const ole::Value* c = arg(args, 2)) {
    const auto n = integerOf(*c);
    if (!n || *n < 1 || *n > 999) return std::nullopt;
    copies = *n;
  }
  const auto lp = launch::findProgram("lp");
  if (!lp) return refusePrint("no print service: the lp command is not installed");
  if (!launch::findProgram("soffice"))
    return refusePrint("LibreOffice (soffice) is needed to print and is not installed");
  const launch::PrivateFolder dir("orvex-print-");
  if (dir.path().empty())
    return refusePrint(std::string("no temporary folder: ") + std::strerror(errno));
  const std::string xlsx = (dir.path() / "sheet.xlsx").string();
  std::string error;
  book.printOnly = book.indexOf(ws);
  const bool written = writeXlsx(book, xlsx, &error);
  book.printOnly.reset();
  if (!written) return refusePrint(error);
  const auto pdf = launch::convertWithOffice(xlsx, "pdf", dir.path(), error);
  if (!pdf) return refusePrint("LibreOffice could not turn the sheet into PDF: " + error);
  const launch::Outcome printed = launch::run(*lp, {"-n", std::to_string(copies), pdf->string()});
  if (!printed.ok()) return refusePrint("the print service refused the job: " + printed.reason);
  return ole::Value(true);
}

}  // namespace sheet
