#include "app/report_number.h"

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

ReportSide sideOf(std::uint8_t informe) {
  return informe < 20 || informe > 90 ? ReportSide::Excel : ReportSide::Word;
}

}  // namespace app
