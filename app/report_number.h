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

// The report a run makes when velm.ini names none (a missing key or a zero): the solution
// document.
inline constexpr std::uint8_t kDefaultReport = 21;

// readReportNumber() with 0 taken as kDefaultReport.
std::uint8_t readChosenReport();

// Which procedure serves a chosen report number: the registered side lookup's answer
// (reportProcedures().side), else Excel below 20 and above 90 and Word from 20 to 90.
enum class ReportSide { Excel, Word };
ReportSide sideOf(std::uint8_t informe);

}  // namespace app
