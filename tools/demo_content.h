#pragma once
// Data sets for the demo and the benchmarks.
#include <string>
#include <utility>
#include <vector>

#include "tools/data_set.h"

namespace demo {

// The workbooks of the demo folder that reports 92 and 93 import.
inline constexpr const char* kDemoMatrixWorkbook = "matriz_demo.xlsx";
inline constexpr const char* kDemoMatrizcl = "matrizcl.xls";

// A feed mill's complex with its company, 20 ingredients with prices, dry matter, types and
// stock, 10 nutrients, 4 formulas with their solutions (ingredient and nutrient lines, the
// unrounded percentages, limits that bind with the savings of relaxing them), the
// ingredient-nutrient matrix, the ingredients marked for the listings and the report options
// all on.
DataSet demoDataSet();

// The demo data set as it first was, without the solver's sensitivity figures, stock and
// marks: the kept dumps of the solution workbook and document were taken from it.
DataSet firstDemoDataSet();

// velm.ini's keys besides "reporte" for the demo folder: the nutrient the nutrient-sources
// listing keeps to, the labels of the six ingredient types and the workbook report 92 reads.
std::vector<std::pair<std::string, std::string>> demoVelmKeys();

// One complex with `formulas` selected formulas, each using `ingredients` ingredient lines (a
// quarter of them rejected) and `nutrients` nutrient lines.
DataSet generatedDataSet(int formulas, int ingredients, int nutrients);

}  // namespace demo
