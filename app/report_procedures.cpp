#include "app/report_procedures.h"

namespace app {

namespace {
std::optional<std::uint8_t> notServed;
}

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
}

}  // namespace app
