#pragma once
// The locals of the Word report procedure and the report routines that work on them. One
// object serves one call of the procedure, so every routine starts from the initial values.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "office/msword.h"
#include "reports/data/procedure_locals.h"

namespace reports::data {
struct SolutionTables;
}

namespace reports::word {

using WordGlobals = data::ReportGlobals;
using RowCounters = data::RowCounters<4>;

class WordReport {
 public:
  // `display` refreshes the status window at the end of the routines that do so; `day` is the
  // date the headings print (today's, in the program).
  WordReport(office::MSWORDCLASS& word, WordGlobals globals, std::function<void()> display,
             std::int64_t day);

  // Runs the routine of the report number; false (and nothing sent) when it has none.
  bool run(std::uint8_t informe);
  static bool hasRoutine(std::uint8_t informe);
  // The page-header title of a report number; empty for a number without one.
  static std::string_view title(std::uint8_t informe);

  // The routines, one per report number.
  void WORD1();

  // Locals shared by the routines.
  std::uint8_t INFORME = 0;
  std::array<double, 5> AUXCOSTOS{};
  double AUXTOTAL1 = 0, AUXTOTAL2 = 0, AUXTOTAL3 = 0, AUXTOTAL4 = 0, AUXTOTAL5 = 0, AUXTOTAL6 = 0;
  std::string AUXCLASE = std::string(15, ' ');
  double TOTMATSECA = 0, TOTCOSTO2 = 0, TOTCOSTO1 = 0, TOTKILOS = 0;
  RowCounters ROWCOUNTERS;
  office::MSWORDCLASS& MSWORD1;

 private:
  const WordGlobals globals_;
  std::function<void()> display_;
  std::int64_t day_;
};

// The calling thread's table objects as the solution loader takes them; nullopt before the
// thread has its table objects.
std::optional<data::SolutionTables> solutionTables();

}  // namespace reports::word
