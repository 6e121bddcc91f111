/*
 * Keeps per-run notes in file-scope state: which number went unserved, whether a routine failed
 * and which report was served. clearReportNotServed resets all three.
 */
#include "app/report_procedures.h"

namespace app {

namespace {
std::optional<std::uint8_t> notServed;
bool failed = false;
std::optional<ServedReport> served;
}  // namespace

ReportProcedures& reportProcedures() {
  static ReportProcedures procedures;
  return procedures;
}

void noteReportNotServed(std::uint8_t informe) {
  // A later call replaces the number noted earlier.
  notServed = informe;
}

std::optional<std::uint8_t> reportNotServed() {
  return notServed;
}

void clearReportNotServed() {
  notServed.reset();
  failed = false;
  served.reset();
}

void noteReportServed(std::uint8_t informe, std::string_view title) {
  served = ServedReport{informe, std::string(title)};
}

std::optional<ServedReport> reportServed() {
  return served;
}

void noteReportFailed() {
  failed = true;
}

bool reportFailed() {
  return failed;
}

}  // namespace app
