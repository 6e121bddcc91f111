#include "app/report_procedures.h"

namespace app {

namespace {
std::optional<std::uint8_t> notServed;
bool failed = false;
}  // namespace

ReportProcedures& reportProcedures() {
  static ReportProcedures procedures;
  return procedures;
}

void noteReportNotServed(std::uint8_t informe) {
  notServed = informe;
}

std::optional<std::uint8_t> reportNotServed() {
  return notServed;
}

void clearReportNotServed() {
  notServed.reset();
  failed = false;
}

void noteReportFailed() {
  failed = true;
}

bool reportFailed() {
  return failed;
}

}  // namespace app
