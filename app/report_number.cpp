/*
 * Reads the report number from velm.ini and decides which procedure side serves it.
 */
#include "app/report_number.h"

#include "app/report_procedures.h"
#include "platform/runtime/ini.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace app {

std::string velmIniPath() {
  return std::string(text::clip(runtime::shortPath())) + "\\velm.ini";
}

std::uint8_t readReportNumber() {
  return text::toByte(runtime::getIni("parametros", "reporte", "", velmIniPath()));
}

std::uint8_t readChosenReport() {
  const std::uint8_t informe = readReportNumber();
  // A zero, whether from a missing key, a missing file or a text with no number, becomes report
  // 21.
  return informe == 0 ? kDefaultReport : informe;
}

ReportSide sideOf(std::uint8_t informe) {
  if (const ReportSideLookup lookup = reportProcedures().side) {
    if (const std::optional<ReportSide> side = lookup(informe)) return *side;
  }
  // The fallback goes by range: 5 and 95 go to Excel, while 20, 21 and 90 go to Word.
  return informe < 20 || informe > 90 ? ReportSide::Excel : ReportSide::Word;
}

}  // namespace app
