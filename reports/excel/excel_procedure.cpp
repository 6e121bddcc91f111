/*
 * Runs the Excel report procedure through a procedure window. On opening, the window starts the
 * spreadsheet control, reads the report number and looks up its routine. It then records whether
 * the number was served, runs the routine with a Context built from the current globals, and
 * closes itself. EXCEL hands the window and spreadsheet types to app::runReportProcedure.
 */
#include "reports/excel/excel_procedure.h"

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/report_procedure.h"
#include "app/report_procedures.h"
#include "app/windows.h"
#include "office/msexcel.h"
#include "reports/catalogue.h"
#include "reports/data/current_globals.h"

namespace reports::excel {

namespace {

class ThisWindow : public app::ProcedureWindow {
 public:
  ThisWindow(ui::Window& window, ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab,
             ui::ToolbarClass& toolbar, office::MSEXCELCLASS& excel)
      : ProcedureWindow(window, "Excel", /*openTaging=*/true, focus, enterByTab, toolbar),
        excel_(excel) {}

  void open() override {
    ProcedureWindow::open();
    // The spreadsheet is started before the number is read: a number without a routine
    // leaves it running with no workbook.
    excel_.INIT(window().handle(), app::kOleControl, 1, 1, 1);
    const std::uint8_t informe = app::readReportNumber();
    if (const Routine routine = excelRoutine(informe)) {
      // The catalogue entry is dereferenced without a check, so every number with a routine must
      // be listed there.
      app::noteReportServed(informe, findReport(Side::excel, informe)->title);
      const data::ReportGlobals globals = data::currentGlobals();
      // The context refers to the local globals, so it must not outlive this block.
      Context context{excel_, globals, [this] { window().display(); }, informe};
      routine(context);
    } else {
      app::noteReportNotServed(informe);
    }
    // The window asks to close whether or not the number had a routine.
    response = ui::kRequestCompleted;
    post(ui::kEventCloseWindow);
  }

 private:
  office::MSEXCELCLASS& excel_;
};

}  // namespace

void EXCEL() {
  app::runReportProcedure<ThisWindow, office::MSEXCELCLASS>(app::kExcelWindowKey);
}

}  // namespace reports::excel
