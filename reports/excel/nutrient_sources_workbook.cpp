// Report 7: nutrients (all, or the one velm.ini chooses), each with the value every ingredient
// of the complex holds for it, three ingredients to a row.
#include <string>

#include "platform/text/number.h"
#include "reports/data/nutrient_sources.h"
#include "reports/data/report_tables.h"
#include "reports/data/velm_keys.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/listing_widths.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kCode = "###0";
constexpr const char* kValue = "##,###,###,##0.00";
// Each ingredient takes three columns (code, name, value), so three per row fill columns A to I.
constexpr int kPerRow = 3;

}  // namespace

void EXCEL7(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const data::ReportGlobals& g = c.globals;

  // The nutrient filter comes from velm.ini and is read before the walk that uses it.
  const std::int16_t selectNutriente = data::readSelectNutriente(c.velmIni);
  x.CREATEFILE();
  x.ASSIGN(1, 1, "REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES");
  x.ASSIGN("A3", "Complejo: " + g.auxComplejo);
  x.ASSIGN("A4", "Empresa: " + g.auxEmpresa);
  x.SELECT("A1:I1");
  x.SETBOLD(1);
  x.MERGECELLS("A1:I1");

  std::int32_t row = 4;
  data::walkNutrientSources(
      c.tables(), g.selectComplejo, selectNutriente, [&](const data::NutrientSources& nut) {
        // This leaves one blank row between the previous nutrient's last row and this nutrient's
        // name row.
        row += 2;
        const std::int32_t first = row;
        x.ASSIGNWITHFORMAT(row, 1, cellNumber(nut.code), kCode);
        x.ASSIGN(row, 2, cellText(nut.name));
        x.ASSIGN(row, 3, cellText(nut.unit));
        std::int32_t position = 0;
        // Ingredients always start on the row below the name, even when the nutrient has none.
        ++row;
        for (const data::IngredientValue& i : nut.ingredients) {
          // The fourth ingredient wraps, with position back at 1 and the row advanced. The second
          // ingredient has p = 2 and so fills columns 4, 5 and 6.
          if (++position > kPerRow) {
            position = 1;
            ++row;
          }
          const std::int32_t p = position;
          x.ASSIGNWITHFORMAT(row, 3 * p - 2, cellNumber(i.code), kCode);
          x.ASSIGN(row, 3 * p - 1, cellText(i.name));
          x.ASSIGNWITHFORMAT(row, 3 * p, cellNumber(i.valor), kValue);
        }
        // The range runs from the name row to the last ingredient row. With no ingredients it
        // still covers the empty row below the name.
        x.AUTOFORMAT("A" + text::numberText(first) + ":I" + text::numberText(row), 2);
      });

  setColumnWidths(x, kNutrientSourcesWidths);
  x.SELECT(1, 1);
}

}  // namespace reports::excel
