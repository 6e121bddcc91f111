#include "reports/procedures/word_procedure.h"

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/report_procedure.h"
#include "app/report_procedures.h"
#include "app/windows.h"
#include "office/msword.h"
#include "reports/catalogue.h"
#include "reports/data/report_tables.h"
#include "reports/procedures/current_globals.h"
#include "reports/word/conventions.h"

namespace reports::word {

namespace {

class ThisWindow : public app::ProcedureWindow {
 public:
  ThisWindow(ui::Window& window, ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab,
             ui::ToolbarClass& toolbar, office::MSWORDCLASS& word)
      : ProcedureWindow(window, "Word", /*openTaging=*/true, focus, enterByTab, toolbar),
        word_(word) {}

  void open() override {
    ProcedureWindow::open();
    // The word processor is started before the number is read: a number without a routine
    // leaves it running with no document.
    word_.INIT(window().handle(), app::kOleControl, 1, 1, 1);
    // A missing or zero number came here as the solution document and is taken the same way
    // here, so the word processor was not started for nothing.
    const std::uint8_t informe = app::readChosenReport();
    const CatalogueEntry* entry = findReport(Side::word, informe);
    if (entry && entry->wordRoutine) {
      const data::ReportGlobals globals = currentGlobals();
      Context context{word_,
                      globals,
                      [this] { window().display(); },
                      today(),
                      informe,
                      entry->title,
                      data::reportTables,
                      app::velmIniPath()};
      app::noteReportServed(informe, entry->title);
      entry->wordRoutine(context);
    } else {
      app::noteReportNotServed(informe);
    }
    response = ui::kRequestCompleted;
    post(ui::kEventCloseWindow);
  }

 private:
  office::MSWORDCLASS& word_;
};

}  // namespace

void WORD() {
  app::runReportProcedure<ThisWindow, office::MSWORDCLASS>(app::kWordWindowKey);
}

}  // namespace reports::word
