#pragma once
// The spreadsheet automation server registered for "Excel.Application": an application
// object over a set of workbooks, answering the object-model texts the report program sends.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ole/automation.h"
#include "platform/sheet/model.h"

namespace sheet {

// What the application holds: its workbooks, which one is active, its switches.
struct AppState {
  std::vector<std::shared_ptr<Workbook>> books;
  std::shared_ptr<Workbook> active;
  bool visible = false, displayAlerts = true, screenUpdating = true;
  int windowState = -4143;  // normal
  int booksCreated = 0;     // for the names Book1, Book2 ...
  // The chart element last selected; Selection answers it until a range or sheet is selected.
  ole::ObjectPtr chartSelection;
  // The range last copied or cut, which Paste puts at the selection until the clipboard is
  // taken by something else (a cut range only once).
  struct CopiedRange {
    std::weak_ptr<Workbook> book;
    std::weak_ptr<Worksheet> sheet;
    Area area;
    bool cut = false;
    std::uint64_t clipboardSequence = 0;
  };
  std::optional<CopiedRange> copied;

  std::shared_ptr<Workbook> newBook();
  void close(const std::shared_ptr<Workbook>& book);
  // Writes each workbook created (or opened and changed) and not saved to the current folder
  // under the first free BookN.xlsx, printing its path to `log`; false when a write failed
  // (the error is printed too).
  bool persistUnsaved(std::ostream& log);
  // The application quits: the workbooks are handled as at the end of the program, then
  // closed; one that could not be written stays open. False when one could not be written.
  bool quit(std::ostream& log);
};

class ExcelServer : public ole::AutomationServer {
 public:
  ExcelServer();
  ole::ObjectPtr application() override;
  bool persistUnsaved(std::ostream& log) override;
  const std::shared_ptr<AppState>& state() const { return state_; }

 private:
  std::shared_ptr<AppState> state_;
  ole::ObjectPtr app_;
};

// Registers the server for "Excel.Application"; the program calls it once at start.
void registerExcelServer();

}  // namespace sheet
