#pragma once
// The Word report routines, one per report number.
#include "reports/word/context.h"

namespace reports::word {

void WORD21(Context& context);  // solution document
void WORD22(Context& context);  // ingredient usage
void WORD23(Context& context);  // ingredient nutrients
void WORD24(Context& context);  // nutrient participation
void WORD25(Context& context);  // sensitivity
void WORD26(Context& context);  // price analysis
void WORD27(Context& context);  // nutrient sources
void WORD29(Context& context);  // usage change
void WORD30(Context& context);  // ration costing
void WORD31(Context& context);  // grouped solutions
void WORD32(Context& context);  // weighted cost
void WORD34(Context& context);  // ingredient cost list

}  // namespace reports::word
