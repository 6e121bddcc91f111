#pragma once
// The Excel report routines, one per report number.
#include "reports/excel/context.h"

namespace reports::excel {

void EXCEL1(Context& context);  // solution workbook

}  // namespace reports::excel
