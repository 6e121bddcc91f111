#include "reports/data/velm_keys.h"

#include "app/report_number.h"
#include "platform/runtime/ini.h"
#include "platform/text/number.h"

namespace reports::data {

std::int16_t readSelectNutriente() {
  return text::toShort(runtime::getIni("parametros", "selectnut", "", app::velmIniPath()));
}

std::string readTipoIng(int n) {
  return runtime::getIni("parametros", "tipoing" + std::to_string(n), "", app::velmIniPath());
}

}  // namespace reports::data
