#pragma once
// What an Excel report routine works with: the procedure's office object, the globals it
// copied, the status window's refresh, the report number, the tables and velm.ini. The
// routine's own locals live in the routine.
#include <cstdint>
#include <functional>
#include <string>

#include "office/msexcel.h"
#include "reports/data/procedure_locals.h"
#include "reports/data/report_tables.h"

namespace reports::excel {

struct Context {
  office::MSEXCELCLASS& excel;
  const data::ReportGlobals& globals;
  std::function<void()> display;  // may be empty
  std::uint8_t informe = 0;
  // The access objects, taken where the report reads the tables: a bundle keeps its run of
  // reads open while it lives, so it lives no longer than the reading.
  std::function<data::ReportTables()> tables;
  std::string velmIni;  // velm.ini as the program names it
};

using Routine = void (*)(Context&);

}  // namespace reports::excel
