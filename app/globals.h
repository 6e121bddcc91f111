#pragma once
// The objects and variables that the main window and the report procedures share.
// Texts are Windows-1252 and keep their declared width, blank-padded (assign through
// text::fixed); numbers are the stored types.
#include <array>
#include <cstdint>
#include <string>

namespace classlib {
class ErrorClass;
class ErrorStatusClass;
}  // namespace classlib

namespace ui {
class IniClass;
class FuzzyClass;
}  // namespace ui

namespace app {

inline constexpr std::size_t kComplexNameWidth = 25;  // AUXCOMPLEJO, AUXEMPRESA
inline constexpr std::size_t kRutaWidth = 120;
inline constexpr const char* kRutaInitial = "datos.txt";

// The ten report option flags, numbered 1 to 10.
struct ReportOptions {
  std::array<std::uint8_t, 10> flags{};
  std::uint8_t& operator[](int element) { return flags.at(static_cast<std::size_t>(element - 1)); }
  std::uint8_t operator[](int element) const {
    return flags.at(static_cast<std::size_t>(element - 1));
  }
};

// Per process: 0 or blank until MAIN fills them.
extern std::int16_t SELECTCOMPLEJO;
extern std::string AUXCOMPLEJO;  // STRING(25): name of the complex
extern std::string AUXEMPRESA;   // STRING(25): company of the complex
// PAR_SOL[1..10]: RECHAZADOS, PRECIOSSOMBRA, PRECIOS, KILOS, PORCENTAJES, ANALISISLIMITES,
// NUTRIENTES, ANALISISNUTRIENTES, LIMITES, LIMITESN.
extern ReportOptions PAR_SOL;
extern std::int16_t SELECTNUTRIENTE;
extern std::int32_t DF;  // date range printed by report 10; nobody sets them
extern std::int32_t HF;
extern std::string RUTA;  // STRING(120): "datos.txt" until a matrix import names a book
extern std::int32_t LCURRENTFDSETTING;  // full-window dragging as found at start
extern std::int32_t LADJFDSETTING;

// Per thread.
extern thread_local std::uint8_t GLOBALREQUEST;
extern thread_local std::uint8_t GLOBALRESPONSE;
extern thread_local std::int32_t VCRREQUEST;

// The error handler of every window and table object, and this thread's status of it.
classlib::ErrorClass& GLOBALERRORS();
classlib::ErrorStatusClass& GLOBALERRORSTATUS();
// The program's own INI file "orvex01.INI" and the fuzzy matcher.
ui::IniClass& INIMGR();
ui::FuzzyClass& FUZZYMATCHER();

// Every per-process global back to its value before start-up (tests run the program's steps
// more than once in one process).
void resetGlobals();

}  // namespace app
