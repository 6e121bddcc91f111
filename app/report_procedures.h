#pragma once
// The two report procedures MAIN chooses between, and what tells it which side serves a number.
// orvex01 sets the real ones before it starts; tests put their own in their place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/report_number.h"

namespace app {

using ReportProcedure = void (*)();
// The side that serves a report number, or none when the lookup does not know the number.
using ReportSideLookup = std::optional<ReportSide> (*)(std::uint8_t informe);

struct ReportProcedures {
  ReportProcedure excel = nullptr;
  ReportProcedure word = nullptr;
  // Asked first by sideOf(); without it, or for a number it does not know, the number's range
  // decides.
  ReportSideLookup side = nullptr;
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
