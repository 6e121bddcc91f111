#pragma once
// The Word report routines, one per report number.
#include "reports/word/context.h"

namespace reports::word {

void WORD21(Context& context);  // solution document
void WORD23(Context& context);  // ingredient nutrients
void WORD27(Context& context);  // nutrient sources
void WORD34(Context& context);  // ingredient cost list

}  // namespace reports::word
