#pragma once
// The calling thread's table objects as the loaders take them.
#include "reports/data/solution.h"

namespace reports::excel {

data::SolutionTables solutionTables();

}  // namespace reports::excel
