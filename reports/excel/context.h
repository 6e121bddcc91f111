#pragma once
// What an Excel report routine works with: the procedure's office object, the globals it
// copied, the status window's refresh and the report number. The routine's own locals live in
// the routine.
#include <cstdint>
#include <functional>

#include "office/msexcel.h"
#include "reports/data/procedure_locals.h"

namespace reports::excel {

struct Context {
  office::MSEXCELCLASS& excel;
  const data::ReportGlobals& globals;
  std::function<void()> display;  // may be empty
  std::uint8_t informe = 0;
};

using Routine = void (*)(Context&);

}  // namespace reports::excel
