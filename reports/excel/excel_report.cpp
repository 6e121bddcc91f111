#include "reports/excel/excel_report.h"

#include <utility>

namespace reports::excel {

namespace {

using Routine = void (ExcelReport::*)();

struct RoutineEntry {
  std::uint8_t informe;
  Routine routine;  // nullptr: the number is served, its routine is still to be written
};

// Every report number the procedure serves. Numbers not listed (8, 15 to 90, 94 and above)
// have no routine. A routine is added by writing it and putting it in its line.
constexpr RoutineEntry kRoutines[] = {
    {1, &ExcelReport::EXCEL1},  // solution workbook
    {2, nullptr},               // ingredient usage
    {3, nullptr},               // ingredient nutrients
    {4, nullptr},               // nutrient participation
    {5, nullptr},               // sensitivity
    {6, nullptr},               // price analysis
    {7, nullptr},               // nutrient sources
    {9, nullptr},               // usage change
    {10, nullptr},              // ration costing
    {11, nullptr},              // grouped solutions
    {12, nullptr},              // weighted cost
    {13, nullptr},              // nutrient matrix
    {14, nullptr},              // ingredient cost list
    {91, nullptr},              // nutrient matrix export
    {92, nullptr},              // nutrient matrix import
    {93, nullptr},              // matrix workbook import
};

Routine routineOf(std::uint8_t informe) {
  for (const RoutineEntry& e : kRoutines) {
    if (e.informe == informe) return e.routine;
  }
  return nullptr;
}

}  // namespace

ExcelReport::ExcelReport(office::MSEXCELCLASS& excel, ExcelGlobals globals,
                         std::function<void()> display)
    : MSEXCEL1(excel), globals_(std::move(globals)), display_(std::move(display)) {}

bool ExcelReport::hasRoutine(std::uint8_t informe) {
  return routineOf(informe) != nullptr;
}

bool ExcelReport::run(std::uint8_t informe) {
  const Routine routine = routineOf(informe);
  if (routine == nullptr) return false;
  (this->*routine)();
  return true;
}

}  // namespace reports::excel
