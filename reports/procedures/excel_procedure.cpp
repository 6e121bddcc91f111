#include "reports/procedures/excel_procedure.h"

#include <iostream>
#include <string>

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/report_procedure.h"
#include "app/report_procedures.h"
#include "app/windows.h"
#include "office/msexcel.h"
#include "reports/catalogue.h"
#include "reports/data/report_tables.h"
#include "reports/procedures/current_globals.h"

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
      app::noteReportServed(informe, findReport(Side::excel, informe)->title);
      const data::ReportGlobals globals = currentGlobals();
      Context context{excel_,
                      globals,
                      [this] { window().display(); },
                      informe,
                      data::reportTables,
                      app::velmIniPath()};
      routine(context);
      reportWhatDidNotFit(informe);
    } else {
      app::noteReportNotServed(informe);
    }
    response = ui::kRequestCompleted;
    post(ui::kEventCloseWindow);
  }

 private:
  // Rows or columns that ran past the sheet were refused one by one; the run says how many
  // and ends as a failed one, so a short workbook never passes for the whole report.
  void reportWhatDidNotFit(std::uint8_t informe) {
    const auto& past = excel_.pastTheSheet();
    if (past.rows == 0 && past.columns == 0) return;
    std::string what;
    const auto count = [](std::int64_t n, const char* one, const char* many) {
      return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (past.rows) what = count(past.rows, "row", "rows");
    if (past.columns)
      what += (what.empty() ? "" : " and ") + count(past.columns, "column", "columns");
    const CatalogueEntry* entry = findReport(Side::excel, informe);
    std::cerr << "orvex01: report " << int(informe)
              << (entry ? " (" + std::string(entry->title) + ")" : std::string())
              << " ran past the end of the sheet: " << what
              << (past.rows + past.columns == 1 ? " was" : " were") << " not written\n";
    app::noteReportFailed();
  }

  office::MSEXCELCLASS& excel_;
};

}  // namespace

void EXCEL() {
  app::runReportProcedure<ThisWindow, office::MSEXCELCLASS>(app::kExcelWindowKey);
}

}  // namespace reports::excel
