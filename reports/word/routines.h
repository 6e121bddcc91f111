#pragma once
// The Word report routines, one per report number.
#include "reports/word/context.h"

namespace reports::word {

void WORD21(Context& context);  // solution document

}  // namespace reports::word
