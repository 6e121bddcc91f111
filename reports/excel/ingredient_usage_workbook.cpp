// Report 2: for every ingredient of the complex, the active formulas that use it, with the
// inclusion, the production and what that production consumes, and the total consumption.
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/ingredient_usage.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

void EXCEL2(Context& context) {
  office::MSEXCELCLASS& x = context.excel;
  const data::ReportGlobals& g = context.globals;
  // Row numbers become text for the cell addresses in the sum and range strings.
  const auto n = [](std::int64_t v) { return text::numberText(v); };

  x.CREATEFILE();
  x.ASSIGN(1, 1, "REPORTE DE USO DE INGREDIENTES");
  x.ASSIGN("A3", "Complejo: " + g.auxComplejo);
  x.ASSIGN("A4", "Empresa: " + g.auxEmpresa);
  x.SELECT("A1:F1");
  x.SETBOLD(1);
  x.MERGECELLS("A1:F1");
  std::int32_t row = 4;

  // Being static, the headings are converted once, on the first call.
  static const std::string kHeadings[] = {text::ansi("Cód."), text::ansi("Ración"), "%/Tn.",
                                          text::ansi("Producción (Tn)"), "Consumo"};
  data::walkIngredientUsage(context.tables(), g.selectComplejo, [&](const data::UsageBlock& b) {
    // A blank row comes before each ingredient block, so the first block starts on row 6.
    row += 2;
    x.ASSIGNWITHFORMAT(row, 1, cellNumber(b.code), "###0");
    x.ASSIGN(row, 2, cellText(b.name));
    x.ASSIGNWITHFORMAT(row, 3, cellNumber(b.precio), "$ ###,###0.000");

    ++row;
    for (std::int32_t c = 1; c <= 5; ++c) x.ASSIGN(row, c, kHeadings[c - 1]);
    // The heading row is remembered to tell whether any formula row followed it and to bound the
    // sum.
    const std::int32_t heading = row;

    for (const data::UsageRow& r : b.rows) {
      ++row;
      x.ASSIGNWITHFORMAT(row, 1, cellNumber(r.formula), "###0");
      x.ASSIGN(row, 2, cellText(r.nombre));
      x.ASSIGNWITHFORMAT(row, 3, cellNumber(r.solucion), "###0.0000");
      x.ASSIGNWITHFORMAT(row, 4, cellNumber(r.produccion), "#####0.00");
      x.ASSIGNWITHFORMAT(row, 5, cellNumber(r.consumo), "###0.0000");
      x.SETNUMBERFORMAT(row, 5, "###,###,##0.00");
      x.ASSIGN(row, 6, cellText(b.unidad));
    }

    // Only a block with rows gets a total and an autoformat. Example: heading on 7 and rows 8 to
    // 10 give row 11 the formula @SUM(E8:E10) and autoformat A7:F11. An ingredient used by no
    // formula is left with its bare heading row.
    if (row > heading) {
      ++row;
      x.EXECFUNCTION("E" + n(row), "@SUM(E" + n(heading + 1) + ":E" + n(row - 1) + ")");
      x.AUTOFORMAT("A" + n(heading) + ":F" + n(row), 12);
    }
  });

  // Column F holds only the unit, hence its width of 3.
  setColumnWidths(x, {{"A", 6}, {"B", 30}, {"C", 16}, {"D", 16}, {"E", 16}, {"F", 3}});
  x.SELECT(1, 1);
}

}  // namespace reports::excel
