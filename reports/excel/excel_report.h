#pragma once
// The locals of the Excel report procedure and the report routines that work on them. One
// object serves one call of the procedure, so every routine starts from the initial values.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "reports/data/procedure_locals.h"

namespace reports::excel {

using ExcelGlobals = data::ReportGlobals;
using RowCounters = data::RowCounters<13>;

class ExcelReport {
 public:
  // `display` refreshes the status window at the end of the routines that do so.
  ExcelReport(office::MSEXCELCLASS& excel, ExcelGlobals globals, std::function<void()> display);

  // Runs the routine of the report number; false (and nothing sent) when it has none.
  bool run(std::uint8_t informe);
  static bool hasRoutine(std::uint8_t informe);

  // The routines, one per report number.
  void EXCEL1();

  // Locals shared by the routines.
  std::uint8_t INFORME = 0;
  std::vector<std::int16_t> MATRIZNUT = std::vector<std::int16_t>(500);
  std::string AUXFORMULA = std::string(100, ' ');
  std::string COLUMNA = std::string(2, ' ');
  std::array<double, 5> AUXCOSTOS{};
  RowCounters ROWCOUNTERS;
  office::MSEXCELCLASS& MSEXCEL1;

 private:
  const ExcelGlobals globals_;
  std::function<void()> display_;
};

}  // namespace reports::excel
