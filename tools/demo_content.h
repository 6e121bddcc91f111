#pragma once
// Data sets for the demo and the benchmarks.
#include "tools/data_set.h"

namespace demo {

// A feed mill's complex with its company, 20 ingredients with prices, dry matter and types,
// 10 nutrients, 4 formulas with their solutions (ingredient and nutrient lines), the
// ingredient-nutrient matrix and the report options all on.
DataSet demoDataSet();

// One complex with `formulas` selected formulas, each using `ingredients` ingredient lines (a
// quarter of them rejected) and `nutrients` nutrient lines.
DataSet generatedDataSet(int formulas, int ingredients, int nutrients);

}  // namespace demo
