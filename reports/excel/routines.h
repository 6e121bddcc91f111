#pragma once
// The Excel report routines, one per report number.
#include "reports/excel/context.h"

namespace reports::excel {

void EXCEL1(Context& context);   // solution workbook
void EXCEL2(Context& context);   // ingredient usage
void EXCEL3(Context& context);   // ingredient nutrients
void EXCEL4(Context& context);   // nutrient participation
void EXCEL5(Context& context);   // sensitivity
void EXCEL6(Context& context);   // price analysis
void EXCEL7(Context& context);   // nutrient sources
void EXCEL9(Context& context);   // usage change
void EXCEL10(Context& context);  // ration costing
void EXCEL11(Context& context);  // grouped solutions
void EXCEL12(Context& context);  // weighted cost
void EXCEL13(Context& context);  // nutrient matrix
void EXCEL14(Context& context);  // ingredient cost list
void EXCEL91(Context& context);  // nutrient matrix export
void EXCEL92(Context& context);  // nutrient matrix import
void EXCEL93(Context& context);  // matrix workbook import

}  // namespace reports::excel
