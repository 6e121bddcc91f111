/*
 * Reads two keys of the parametros section of velm.ini: selectnut, through text::toShort, and the
 * tipoing label of a given type, as text.
 */
#include "reports/data/velm_keys.h"

#include "platform/runtime/ini.h"
#include "platform/text/number.h"

namespace reports::data {

std::int16_t readSelectNutriente(std::string_view velmIni) {
  return text::toShort(runtime::getIni("parametros", "selectnut", "", velmIni));
}

std::string readTipoIng(std::string_view velmIni, int n) {
  return runtime::getIni("parametros", "tipoing" + std::to_string(n), "", velmIni);
}

}  // namespace reports::data
