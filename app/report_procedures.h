#pragma once
// The two report procedures MAIN chooses between. orvex01 sets the real ones before it starts;
// tests put their own in their place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

using ReportProcedure = void (*)();

struct ReportProcedures {
  ReportProcedure excel = nullptr;  // EXCEL: report numbers below 20 and above 90
  ReportProcedure word = nullptr;   // WORD: 20 to 90
};

ReportProcedures& reportProcedures();

// A procedure found no routine for the report number: the run says so and ends with
// kStatusNoReport, so a script can tell it from a report that was made.
inline constexpr int kStatusNoReport = 4;
void noteReportNotServed(std::uint8_t informe);
// The number noted during this run, if any; cleared by clearReportNotServed().
std::optional<std::uint8_t> reportNotServed();
void clearReportNotServed();

// A routine that could not do its work (an import whose workbook could not be opened or read,
// or that stopped midway) after telling the user why: the run ends with status 1 instead of
// passing for a report that was made. Cleared by clearReportNotServed() too.
void noteReportFailed();
bool reportFailed();

// The report a procedure set out to make: the run names it beside each file it leaves.
struct ServedReport {
  std::uint8_t number = 0;
  std::string title;
};
void noteReportServed(std::uint8_t informe, std::string_view title);
// Cleared by clearReportNotServed() too.
std::optional<ServedReport> reportServed();

}  // namespace app
