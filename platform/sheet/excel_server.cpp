/*
 * Keeps the application's workbooks, which one is active and which need writing, behind the
 * automation server. ExcelServer owns one shared AppState and always hands out the same
 * application object built over it; its persistUnsaved forwards to the state. registerExcelServer
 * registers a factory that makes a new ExcelServer each time it runs.
 */
#include "platform/sheet/excel_server.h"

#include <filesystem>
#include <ostream>

#include "platform/sheet/book_io.h"
#include "platform/sheet/objects.h"
#include "platform/text/cp1252.h"

namespace sheet {

std::shared_ptr<Workbook> AppState::newBook() {
  // The counter is raised before use, so the first book is Book1; close does not lower it, so a
  // closed book's name is not given out again here.
  auto book =
      std::make_shared<Workbook>(std::string("Book").append(std::to_string(++booksCreated)));
  books.push_back(book);
  active = book;
  return book;
}

void AppState::close(const std::shared_ptr<Workbook>& book) {
  std::erase(books, book);
  // Closing the active book makes the last book in the list active, or none when no book is left.
  if (active == book) active = books.empty() ? nullptr : books.back();
}

ExcelServer::ExcelServer()
    : state_(std::make_shared<AppState>()), app_(std::make_shared<ApplicationObject>(state_)) {}

ole::ObjectPtr ExcelServer::application() {
  return app_;
}

bool AppState::quit(std::ostream& log) {
  const bool ok = persistUnsaved(log);
  // Only books still needing a write, those whose write just failed, stay open.
  std::erase_if(books, [](const std::shared_ptr<Workbook>& b) { return !b->needsPersist(); });
  active = books.empty() ? nullptr : books.back();
  chartSelection.reset();
  return ok;
}

bool ExcelServer::persistUnsaved(std::ostream& log) {
  return state_->persistUnsaved(log);
}

bool AppState::persistUnsaved(std::ostream& log) {
  bool ok = true;
  for (const auto& book : books) {
    if (!book->needsPersist()) continue;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    // When the current folder cannot be read, "." is used.
    if (ec) folder = ".";
    const output::Outcome out =
        output::createFirstFree(folder, "Book", ".xlsx", xlsxContent(*book));
    if (!out) {
      log << "Could not write workbook " << text::toUtf8(book->name()) << ": "
          << out.failure->message() << "\n";
      ok = false;
      // One failed write does not stop the other books from being written.
      continue;
    }
    log << out.path.string() << "\n";
    // A book is marked saved only after its file was written, so a later call does not write it
    // again.
    book->markSaved();
  }
  return ok;
}

void registerExcelServer() {
  ole::registerServer("Excel.Application", [] { return std::make_unique<ExcelServer>(); });
}

}  // namespace sheet
