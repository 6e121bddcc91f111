#pragma once
// What a Word report routine works with: the procedure's office object, the globals it copied,
// the status window's refresh, the date the headings print, the report number and its
// page-header title, the tables and velm.ini. The routine's own locals live in the routine.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "office/msword.h"
#include "reports/data/procedure_locals.h"
#include "reports/data/report_tables.h"

namespace reports::word {

struct Context {
  office::MSWORDCLASS& word;
  const data::ReportGlobals& globals;
  std::function<void()> display;  // may be empty
  std::int64_t day = 0;           // today's day number in the program
  std::uint8_t informe = 0;
  std::string_view title;
  // The access objects, taken where the report reads the tables: a bundle keeps its run of
  // reads open while it lives, so it lives no longer than the reading.
  std::function<data::ReportTables()> tables;
  std::string velmIni;  // velm.ini as the program names it
};

using Routine = void (*)(Context&);

}  // namespace reports::word
