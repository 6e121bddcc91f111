/*
 * Defines the shared globals with their start-up values, texts blank-padded to their declared
 * widths, and builds the INI manager and fuzzy matcher as function-local statics on first call.
 * resetGlobals restores every per-process value, and the thread_local ones stay as they are.
 */
#include "app/globals.h"

#include "platform/text/cp1252.h"
#include "platform/ui/fuzzy_class.h"
#include "platform/ui/ini_class.h"

namespace app {

std::int16_t SELECTCOMPLEJO = 0;
std::string AUXCOMPLEJO(kComplexNameWidth, ' ');
std::string AUXEMPRESA(kComplexNameWidth, ' ');
ReportOptions PAR_SOL;
std::int16_t SELECTNUTRIENTE = 0;
std::int32_t DF = 0;
std::int32_t HF = 0;
std::string RUTA = text::fixed(kRutaInitial, kRutaWidth);
std::int32_t LCURRENTFDSETTING = 0;
std::int32_t LADJFDSETTING = 0;

thread_local std::uint8_t GLOBALREQUEST = 0;
thread_local std::uint8_t GLOBALRESPONSE = 0;
thread_local std::int32_t VCRREQUEST = 0;

ui::IniClass& INIMGR() {
  static ui::IniClass ini;
  return ini;
}

ui::FuzzyClass& FUZZYMATCHER() {
  static ui::FuzzyClass fuzzy;
  return fuzzy;
}

void resetGlobals() {
  SELECTCOMPLEJO = 0;
  // A new string of 25 blanks rather than an empty one, so the declared width still holds.
  AUXCOMPLEJO = std::string(kComplexNameWidth, ' ');
  AUXEMPRESA = std::string(kComplexNameWidth, ' ');
  PAR_SOL = ReportOptions{};
  SELECTNUTRIENTE = 0;
  DF = 0;
  HF = 0;
  RUTA = text::fixed(kRutaInitial, kRutaWidth);
  LCURRENTFDSETTING = 0;
  LADJFDSETTING = 0;
}

}  // namespace app
