// Report 13: the nutrient matrix of the complex as plain values, one column per nutrient and
// one row per available ingredient.
#include <string>

#include "platform/text/number.h"
#include "reports/data/nutrient_matrix.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kCode = "#######0";
constexpr const char* kValue = "##,###,###,##0.0000";
constexpr std::int32_t kNutrientWidth = 10;
// The first nutrient's column (C).
constexpr std::int32_t kFirstNutrientColumn = 3;

std::int32_t columnOf(std::size_t index) {
  return static_cast<std::int32_t>(index) + kFirstNutrientColumn;
}

}  // namespace

void EXCEL13(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const data::ReportGlobals& g = c.globals;

  x.CREATEFILE();
  x.ASSIGN(1, 1, "MATRIZ NUTRICIONAL");
  x.ASSIGN("A3", "Complejo: " + g.auxComplejo);
  x.ASSIGN("A4", "Empresa: " + g.auxEmpresa);
  x.AUTOFORMAT("A1:L4", 2);
  x.SETBOLD(1);
  x.MERGECELLS("A1:H1");

  // Every nutrient has its column, however many there are.
  std::size_t nutrients = 0;
  std::int32_t row = 4;
  data::walkMatrixView(
      c.tables(), g.selectComplejo,
      [&](const std::vector<data::MatrixViewColumn>& columns) {
        nutrients = columns.size();
        for (std::size_t i = 0; i < columns.size(); ++i) {
          x.ASSIGN(4, columnOf(i), cellText(columns[i].name));
        }
      },
      [&](const data::MatrixViewRow& ing) {
        ++row;
        x.ASSIGNWITHFORMAT(row, 1, cellNumber(ing.code), kCode);
        x.ASSIGN(row, 2, cellText(ing.name));
        for (const auto& [index, valor] : ing.values) {
          x.ASSIGNWITHFORMAT(row, columnOf(index), cellNumber(valor), kValue);
        }
      });
  x.AUTOFORMAT("A4:BZ" + text::numberText(row), 2);

  x.SETCOLUMNWIDTH("A", 10);
  x.SETCOLUMNWIDTH("B", 25);
  for (std::size_t i = 0; i < nutrients; ++i) x.SETCOLUMNWIDTHBYNUMBER(columnOf(i), kNutrientWidth);
  x.SELECT(1, 1);
}

}  // namespace reports::excel
