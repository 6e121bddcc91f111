#include "platform/sheet/excel_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "platform/sheet/book_io.h"
#include "platform/sheet/objects.h"
#include "platform/text/cp1252.h"

namespace sheet {

std::shared_ptr<Workbook> AppState::newBook() {
  auto book =
      std::make_shared<Workbook>(std::string("Book").append(std::to_string(++booksCreated)));
  books.push_back(book);
  active = book;
  return book;
}

void AppState::close(const std::shared_ptr<Workbook>& book) {
  std::erase(books, book);
  if (active == book) active = books.empty() ? nullptr : books.back();
}

ExcelServer::ExcelServer()
    : state_(std::make_shared<AppState>()), app_(std::make_shared<ApplicationObject>(state_)) {}

ole::ObjectPtr ExcelServer::application() {
  return app_;
}

namespace {

// Writes the workbook under the first free name BookN.xlsx of the current folder: the file
// is written under a temporary name and then linked to the final name, which fails rather
// than replace a file that exists.
std::optional<std::string> persist(Workbook& book, std::string* error) {
  char tmp[] = ".orvex-book-XXXXXX";
  const int fd = ::mkstemp(tmp);
  if (fd < 0) {
    *error = std::string("cannot create a file in the current folder: ") + std::strerror(errno);
    return std::nullopt;
  }
  ::close(fd);
  struct Cleanup {
    const char* path;
    ~Cleanup() { ::unlink(path); }
  } cleanup{tmp};
  if (!writeXlsx(book, tmp, error)) return std::nullopt;
  if (const int f = ::open(tmp, O_RDONLY); f >= 0) {
    ::fsync(f);
    ::close(f);
  }
  for (int n = 1; n < 100000; ++n) {
    const std::string name = std::string("Book").append(std::to_string(n)).append(".xlsx");
    if (::link(tmp, name.c_str()) == 0) return name;
    if (errno != EEXIST) {
      *error = name + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  *error = "no free workbook name left";
  return std::nullopt;
}

}  // namespace

bool ExcelServer::persistUnsaved(std::ostream& log) {
  bool ok = true;
  for (const auto& book : state_->books) {
    if (!book->needsPersist()) continue;
    std::string error;
    const auto name = persist(*book, &error);
    if (!name) {
      log << "Could not write workbook " << text::toUtf8(book->name()) << ": " << error << "\n";
      ok = false;
      continue;
    }
    std::error_code ec;
    const auto full = std::filesystem::absolute(*name, ec);
    log << (ec ? *name : full.string()) << "\n";
    book->markSaved();
  }
  return ok;
}

void registerExcelServer() {
  ole::registerServer("Excel.Application", [] { return std::make_unique<ExcelServer>(); });
}

}  // namespace sheet
