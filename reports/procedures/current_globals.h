#pragma once
// The report procedures' copy of the program's globals, taken when a procedure starts.
#include "app/globals.h"
#include "reports/data/procedure_locals.h"

namespace reports {

inline data::ReportGlobals currentGlobals() {
  data::ReportGlobals g;
  g.selectComplejo = app::SELECTCOMPLEJO;
  g.auxComplejo = app::AUXCOMPLEJO;
  g.auxEmpresa = app::AUXEMPRESA;
  g.parSol = app::PAR_SOL.flags;
  g.df = app::DF;
  g.hf = app::HF;
  return g;
}

}  // namespace reports
