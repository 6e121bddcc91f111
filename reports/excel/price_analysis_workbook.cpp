// Report 6: for every selected formula of the complex, each ingredient active in it and
// available, with its price and inclusion and the price range stored with the solution.
#include <string>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/price_analysis.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

// Writes one block per formula from walkPriceAnalysis: a heading, then a table with one row per
// PriceRow. R is the running row.
void EXCEL6(Context& context) {
  office::MSEXCELCLASS& x = context.excel;
  const data::ReportGlobals& g = context.globals;
  const auto n = [](std::int64_t v) { return text::numberText(v); };
  static const std::string kProduccion = text::ansi("Producción: ");
  // These are the headings of columns A to H, in the order the row cells are written.
  static const char* const kHeadings[] = {"Cod.",     "Nombre", "Precio Actual", "% Actual",
                                          "Precio -", "% -",    "Precio +",      "% +"};
  constexpr const char* kPrice = "$###,##0.0000";
  constexpr const char* kPercent = "##0.0000";

  x.CREATEFILE();
  std::int32_t R = 1;
  data::walkPriceAnalysis(context.tables(), g.selectComplejo, [&](const data::PriceFormula& f) {
    const data::FormulaHead& h = f.head;
    writeFormulaHeading(x, R, {g.auxComplejo, g.auxEmpresa, h.codigo, h.nombre, h.batch}, 4, false);
    x.ASSIGN(R + 2, 7, kProduccion + runtime::format(h.produccion, "N5") + " Tn.");
    x.ASSIGN(R + 4, 2, "Ingredientes");
    // The headings go two rows below the production line, on R + 5.
    for (std::int32_t c = 1; c <= 8; ++c) x.ASSIGN(R + 5, c, kHeadings[c - 1]);
    R += 5;
    // With R now on the headings row, S is the "Ingredientes" title row, so the formatted range
    // includes the title. For example, with R = 1 at the start, the title is on 5, the headings on
    // 6 and the first ingredient on 7.
    const std::int32_t S = R - 1;
    for (const data::PriceRow& row : f.rows) {
      ++R;
      x.ASSIGNWITHFORMAT(R, 1, cellNumber(row.code), "###0");
      x.ASSIGN(R, 2, cellText(row.name));
      x.ASSIGNWITHFORMAT(R, 3, cellNumber(row.precio), kPrice);
      x.ASSIGNWITHFORMAT(R, 4, cellNumber(row.solucion), kPercent);
      x.ASSIGNWITHFORMAT(R, 5, cellNumber(row.minSens), kPrice);
      x.ASSIGNWITHFORMAT(R, 6, cellNumber(row.inclusionMin), kPercent);
      x.ASSIGNWITHFORMAT(R, 7, cellNumber(row.maxSens), kPrice);
      x.ASSIGNWITHFORMAT(R, 8, cellNumber(row.inclusionMax), kPercent);
    }
    // A formula without rows formats only its title and headings, S..S+1.
    x.AUTOFORMAT("A" + n(S) + ":H" + n(R), 11);
    // The next formula's heading starts four rows below this block's last row.
    R += 4;
  });

  setColumnWidths(
      x, {{"A", 6}, {"B", 25}, {"C", 14}, {"D", 14}, {"E", 14}, {"F", 14}, {"G", 14}, {"H", 14}});
  x.SELECT(1, 1);
  if (context.display) context.display();
}

}  // namespace reports::excel
