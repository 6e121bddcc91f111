#pragma once
// The locals of the Excel report procedure and the report routines that work on them. One
// object serves one call of the procedure, so every routine starts from the initial values.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "office/msexcel.h"

namespace reports::excel {

// What the routines read of the program's globals, copied when the procedure starts.
struct ExcelGlobals {
  std::int16_t selectComplejo = 0;
  std::string auxComplejo = std::string(25, ' ');  // all 25 characters
  std::string auxEmpresa = std::string(25, ' ');
  std::array<std::uint8_t, 10> parSol{};  // option n at [n - 1]

  bool option(int element) const { return parSol.at(static_cast<std::size_t>(element - 1)) != 0; }
};

// LONG counters numbered from 1, as the report routines name them.
class RowCounters {
 public:
  static constexpr int kCount = 13;
  std::int32_t& operator[](int element) { return v_.at(static_cast<std::size_t>(element - 1)); }
  std::int32_t operator[](int element) const {
    return v_.at(static_cast<std::size_t>(element - 1));
  }

 private:
  std::array<std::int32_t, kCount> v_{};
};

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
