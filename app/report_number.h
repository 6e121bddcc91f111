#pragma once
// The number of the report to produce: key "reporte" of section "parametros" in velm.ini of
// the current folder.
#include <cstdint>
#include <string>

namespace app {

// The INI file as the program names it: the current folder's short form and "\velm.ini".
std::string velmIniPath();

// The value as a whole number, its low 8 bits kept ("300" is 44, "-1" is 255); a missing key
// or file, and a text with no number, give 0.
std::uint8_t readReportNumber();

// Which procedure serves a report number once 0 has been taken as 21.
enum class ReportSide { Excel, Word };
ReportSide sideOf(std::uint8_t informe);

}  // namespace app
