// Report 91: the complex's nutrient matrix in a new workbook, one row per nutrient code and one
// column per ingredient, with the computed contents as live formulas over the same column.
#include "reports/data/matrix_text.h"
#include "reports/data/nutrient_matrix_export.h"
#include "reports/excel/conventions.h"
#include "reports/excel/nutrient_matrix_transfers.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kCode = "##0";
constexpr const char* kIngredientCode = "#######0";
constexpr const char* kPrice = "$##,###,##0.0000";
constexpr const char* kContent = "##,###,###,##0.0000";
// This shared base row keeps each content on the row of its code in column A.
constexpr std::int32_t kFirstRow = 5;  // nutrient code k is on row k + 4

}  // namespace

void exportNutrientMatrix(office::MSEXCELCLASS& x, const data::ReportTables& tables,
                          std::int16_t complex) {
  x.CREATEFILE();
  x.ASSIGN(1, 1, "MATRIZ NUTRICIONAL");
  const data::NutrientMatrixExport m = data::loadNutrientMatrixExport(tables, complex);
  // Every code from 1 to kMatrixNutrients gets a row and a bold code. The name is written only
  // where the matrix has one.
  for (std::int32_t k = 1; k <= data::kMatrixNutrients; ++k) {
    const std::int32_t row = k + kFirstRow - 1;
    x.ASSIGNWITHFORMAT(row, 1, cellNumber(k), kCode);
    x.SETBOLD(1);
    if (const auto& name = m.names[static_cast<std::size_t>(k - 1)]) {
      x.ASSIGN(row, 2, cellText(*name));
    }
  }
  // Starting at 2 puts the first ingredient in column 3, C. Each column number is turned into
  // letters for the formulas.
  std::int32_t c = 2;
  for (const data::MatrixColumn& ingredient : m.columns) {
    ++c;
    // The letters are given to matrixFormula so that a computed content refers to cells of its own
    // ingredient column.
    const std::string columna = data::columnLetters(c);
    x.ASSIGNWITHFORMAT(2, c, cellNumber(ingredient.code), kIngredientCode);
    x.SETBOLD(1);
    x.ASSIGN(3, c, cellText(ingredient.name));
    x.ASSIGNWITHFORMAT(4, c, cellNumber(ingredient.precio), kPrice);
    x.SETBOLD(1);
    for (const data::MatrixContent& content : ingredient.contents) {
      const std::int32_t row = content.nutrient + kFirstRow - 1;
      // Computed contents go in as formulas with "=" prefixed and their format set afterwards.
      // Stored contents go in as formatted numbers.
      if (content.computed()) {
        x.EXECFUNCTION(row, c, "=" + data::matrixFormula(content.formula, columna));
        x.SETNUMBERFORMAT(row, c, kContent);
      } else {
        x.ASSIGNWITHFORMAT(row, c, cellNumber(content.valor), kContent);
      }
    }
  }
  x.SETCOLUMNWIDTH("A", 10);
  x.SETCOLUMNWIDTH("B", 20);
  // With no ingredients, c stays 2 and no ingredient column is sized.
  for (std::int32_t column = 3; column <= c; ++column) x.SETCOLUMNWIDTHBYNUMBER(column, 10);
  x.SELECT(1, 1);
}

// The tables are taken here, for the span of the export only.
void EXCEL91(Context& context) {
  exportNutrientMatrix(context.excel, context.tables(), context.globals.selectComplejo);
}

}  // namespace reports::excel
