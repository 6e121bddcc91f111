#pragma once
// The Word report routines, one per report number.
#include "reports/word/context.h"

namespace reports::word {

void WORD21(Context& context);  // solution document
void WORD29(Context& context);  // usage change
void WORD30(Context& context);  // ration costing
void WORD31(Context& context);  // grouped solutions
void WORD32(Context& context);  // weighted cost

}  // namespace reports::word
