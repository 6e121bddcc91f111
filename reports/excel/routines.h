#pragma once
// The Excel report routines, one per report number.
#include "reports/excel/context.h"

namespace reports::excel {

void EXCEL1(Context& context);   // solution workbook
void EXCEL9(Context& context);   // usage change
void EXCEL10(Context& context);  // ration costing
void EXCEL11(Context& context);  // grouped solutions
void EXCEL12(Context& context);  // weighted cost
void EXCEL91(Context& context);  // nutrient matrix export
void EXCEL92(Context& context);  // nutrient matrix import
void EXCEL93(Context& context);  // matrix workbook import

}  // namespace reports::excel
