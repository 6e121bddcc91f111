#include "reports/word/word_procedure.h"

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/report_procedure.h"
#include "app/windows.h"
#include "office/msword.h"
#include "reports/data/current_globals.h"
#include "reports/word/conventions.h"
#include "reports/word/word_report.h"

namespace reports::word {

namespace {

// A missing or zero number is the solution document, as the main window decided it; taking
// it the same way here keeps the word processor from being started for nothing.
constexpr std::uint8_t kDefaultReport = 21;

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
    WordReport report(
        word_, data::currentGlobals(), [this] { window().display(); }, today());
    report.INFORME = app::readReportNumber();
    if (report.INFORME == 0) report.INFORME = kDefaultReport;
    report.run(report.INFORME);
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
