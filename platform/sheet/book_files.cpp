// Saving a workbook under a name, closing the active window and printing the active sheet.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/launch/launch.h"
#include "platform/output/output.h"
#include "platform/sheet/args.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/sheet_objects.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace fs = std::filesystem;

namespace {

// The file formats SaveAs can write: the default workbook and the normal workbook, both
// .xlsx here.
bool writableFormat(std::int64_t code) {
  return code == 51 || code == -4143;
}

// The workbook goes through the file-output service: written under a temporary name beside the
// target and only then given the final name, so a failed or interrupted write never leaves a
// half-written file there. With `replace` false an existing file is never replaced (errno is
// then EEXIST).
bool writeAtomically(Workbook& book, const fs::path& target, bool replace, std::string* error) {
  const output::Outcome out = replace ? output::replaceFile(target, xlsxContent(book))
                                      : output::createFile(target, xlsxContent(book));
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

}  // namespace

// SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, ...): only
// what can really be written is accepted; a password or a format this writer cannot apply
// refuses the call rather than being dropped.
ole::Result saveAs(const std::shared_ptr<Workbook>& book, const ole::Args& args) {
  const ole::Value* p = arg(args, 0);
  const auto name = p ? textOf(*p) : std::nullopt;
  if (!name || name->empty() || name->find('\0') != std::string::npos) return std::nullopt;
  fs::path path(text::toUtf8(*name));
  if (!path.has_extension()) path += ".xlsx";
  if (text::upper(path.extension().string()) != ".XLSX") return std::nullopt;
  if (const ole::Value* f = arg(args, 1)) {
    const auto code = integerOf(*f);
    if (!code || !writableFormat(*code)) return std::nullopt;
  }
  for (std::size_t i : {2u, 3u}) {
    if (const ole::Value* pw = arg(args, i)) {
      const auto t = textOf(*pw);
      if (!t || !t->empty()) return std::nullopt;
    }
  }
  if (const ole::Value* r = arg(args, 4)) {
    const auto t = truthOf(*r);
    if (!t || *t) return std::nullopt;
  }
  std::string error;
  if (!writeAtomically(*book, path, true, &error)) {
    std::cerr << "SaveAs: " << error << "\n";
    return std::nullopt;
  }
  saved(*book, path);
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
