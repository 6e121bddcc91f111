// Report 3: the tagged ingredients of the complex, each with its price and the nutrient values
// stored for it, three nutrients to a row.
#include <string>

#include "platform/text/number.h"
#include "reports/data/ingredient_nutrients.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/listing_widths.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kCode = "###0";
constexpr const char* kPrice = "$ ####,##0.000";
constexpr const char* kValue = "##,###,###,##0.00";
constexpr int kPerRow = 3;

}  // namespace

void EXCEL3(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const data::ReportGlobals& g = c.globals;

  x.CREATEFILE();
  x.ASSIGN(1, 1, "REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES");
  x.ASSIGN("A3", "Complejo: " + g.auxComplejo);
  x.ASSIGN("A4", "Empresa: " + g.auxEmpresa);
  x.SELECT("A1:L1");
  x.SETBOLD(1);
  x.MERGECELLS("A1:L1");

  // Each ingredient adds 2 first, so the first one lands on row 6 and a blank row separates the
  // blocks.
  std::int32_t row = 4;
  data::walkTaggedIngredients(c.tables(), g.selectComplejo, [&](const data::TaggedIngredient& ing) {
    row += 2;
    const std::int32_t first = row;
    x.ASSIGNWITHFORMAT(row, 1, cellNumber(ing.code), kCode);
    x.ASSIGN(row, 2, cellText(ing.name));
    x.ASSIGNWITHFORMAT(row, 6, cellNumber(ing.precio), kPrice);
    std::int32_t position = 0;
    // Nutrients start on the row below the ingredient line. An ingredient with no nutrients still
    // takes that empty row into its autoformat.
    ++row;
    for (const data::NutrientValue& n : ing.nutrients) {
      // Position cycles from 1 to 3, and the fourth nutrient wraps to a new row. Example: seven
      // nutrients fill rows first+1 (1–3), first+2 (4–6) and first+3 (7).
      if (++position > kPerRow) {
        position = 1;
        ++row;
      }
      const std::int32_t p = position;
      x.ASSIGNWITHFORMAT(row, 4 * p - 3, cellNumber(n.code), kCode);
      x.ASSIGN(row, 4 * p - 2, cellText(n.name));
      x.ASSIGN(row, 4 * p, cellText(n.unit));
      x.ASSIGNWITHFORMAT(row, 4 * p - 1, cellNumber(n.valor), kValue);
    }
    // Each ingredient gets its own autoformat range, from its name row to its last nutrient row.
    x.AUTOFORMAT("A" + text::numberText(first) + ":L" + text::numberText(row), 2);
  });

  setColumnWidths(x, kIngredientNutrientsWidths);
  x.SELECT(1, 1);
}

}  // namespace reports::excel
