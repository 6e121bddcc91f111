#include "reports/excel/excel_procedure.h"

#include <memory>

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/windows.h"
#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/ui/window.h"
#include "reports/excel/excel_report.h"

namespace reports::excel {

namespace {

ExcelGlobals currentGlobals() {
  ExcelGlobals g;
  g.selectComplejo = app::SELECTCOMPLEJO;
  g.auxComplejo = app::AUXCOMPLEJO;
  g.auxEmpresa = app::AUXEMPRESA;
  g.parSol = app::PAR_SOL.flags;
  return g;
}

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
    ExcelReport report(excel_, currentGlobals(), [this] { window().display(); });
    report.INFORME = app::readReportNumber();
    report.run(report.INFORME);
    response = ui::kRequestCompleted;
    post(ui::kEventCloseWindow);
  }

 private:
  office::MSEXCELCLASS& excel_;
};

}  // namespace

void EXCEL() {
  ui::EnhancedFocusClassType focus;
  ui::EnterByTabClass enterByTab;
  std::unique_ptr<ui::Window> window = ui::Window::bind(app::kExcelWindowKey, app::kWindowLabel);
  if (!window) return;
  ui::ToolbarClass toolbar;
  toolbar.clear();
  // Freed when the procedure returns without a word to the spreadsheet, which stays open.
  office::MSEXCELCLASS excel;
  {
    ThisWindow thisWindow(*window, focus, enterByTab, toolbar, excel);
    app::GLOBALRESPONSE = thisWindow.run();
  }
  ole::releaseControls(window->handle());
}

}  // namespace reports::excel
