// Report 14: every ingredient of the complex with its type, unit, availability and price, one
// row each.
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/ingredient_cost_list.h"
#include "reports/data/report_tables.h"
#include "reports/data/velm_keys.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kCode = "###0";
constexpr const char* kAvailable = "##,####,##0";
constexpr const char* kPrice = "$ ####,##0.000";

}  // namespace

void EXCEL14(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const data::ReportGlobals& g = c.globals;

  x.CREATEFILE();
  x.ASSIGN(1, 1, "REPORTE DE INGREDIENTES Y COSTOS");
  x.MERGECELLS("A1:F1");
  x.ASSIGN("A3", text::ansi("Cód."));
  x.ASSIGN("B3", "Nombre");
  x.ASSIGN("C3", "Clase");
  x.ASSIGN("D3", "Unidad");
  x.ASSIGN("E3", "Disponibilidad");
  x.ASSIGN("F3", "Precio");

  std::int32_t row = 3;
  // Labels are read from velm.ini by type number. An ingredient without a label leaves column 3
  // empty.
  const auto labels = [&c](int n) { return data::readTipoIng(c.velmIni, n); };
  data::walkIngredientCosts(
      c.tables(), g.selectComplejo, labels, [&](const data::IngredientCost& ing) {
        // Row starts at the heading row 3, so the first ingredient lands on row 4. With no
        // ingredients, the autoformat covers only A1:F3.
        ++row;
        x.ASSIGNWITHFORMAT(row, 1, cellNumber(ing.code), kCode);
        x.ASSIGN(row, 2, cellText(ing.name));
        if (ing.label) x.ASSIGN(row, 3, cellText(*ing.label));
        // A true kilos flag writes "Kgs."; anything else writes "Tns.".
        x.ASSIGN(row, 4, ing.kilos ? "Kgs." : "Tns.");
        x.ASSIGNWITHFORMAT(row, 5, cellNumber(ing.disponibilidad), kAvailable);
        x.ASSIGNWITHFORMAT(row, 6, cellNumber(ing.precio), kPrice);
      });
  x.AUTOFORMAT("A1:F" + text::numberText(row), 8);

  // Only B, A and E are widened; the other columns keep their widths.
  setColumnWidths(x, {{"B", 40}, {"A", 7}, {"E", 13}});
  // The last row written is selected, not the top.
  x.SELECT(row, 1);
}

}  // namespace reports::excel
