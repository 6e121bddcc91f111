// Report 5: for every selected formula of the complex, the ingredients and the nutrients whose
// saving without limits is not zero, with the binding limit and the three relaxations.
#include <string>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/sensitivity.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

// The level picture differs between ingredients and nutrients. Every money cell shares the default
// money picture.
struct Formats {
  const char* level;  // SOLUCION, the limits and the three levels
  const char* money = "$###,##0.00";
};
// Ingredients show their levels with four decimals and no thousands grouping.
constexpr Formats kIngredient{"##0.0000"};
// Nutrients use the same picture with thousands grouping.
constexpr Formats kNutrient{"###,##0.0000"};

// Writes the eleven headings of columns A to K on one row. Column E is left empty because
// writeItem puts the Min/Max marker there, beside the limit in D.
void writeHeadings(office::MSEXCELCLASS& x, std::int32_t row) {
  static const std::string kHeadings[] = {text::ansi("Solución"),
                                          "Cod.",
                                          "Nombre",
                                          "Lim. Sensible",
                                          "",
                                          "Relaj. Lineal %",
                                          "Relaj. Lineal $",
                                          "Unidad de Relaj. %",
                                          "Unidad de Relaj. $",
                                          text::ansi("Sin Límites %"),
                                          text::ansi("Sin Límites $")};
  for (std::int32_t c = 1; c <= 11; ++c) {
    // Skipping column 5 leaves whatever is already in that cell untouched, rather than writing an
    // empty string over it.
    if (c != 5) x.ASSIGN(row, c, kHeadings[c - 1]);
  }
}

// The item's two rows: R - 1 with every figure, R with the money amounts of the three groups.
void writeItem(office::MSEXCELCLASS& x, std::int32_t R, const data::SensitivityRow& i,
               const Formats& f) {
  const std::int32_t r = R - 1;
  x.ASSIGNWITHFORMAT(r, 1, cellNumber(i.solucion), f.level);
  x.ASSIGNWITHFORMAT(r, 2, cellNumber(i.code), "###0");
  x.ASSIGN(r, 3, cellText(i.name));
  x.ASSIGNWITHFORMAT(r, 4, cellNumber(i.limit), f.level);
  // The marker tells which side of the range the limit in column D is on.
  x.ASSIGN(r, 5, i.atMinimum ? "Min" : "Max");
  x.ASSIGNWITHFORMAT(r, 6, cellNumber(i.limLin), f.level);
  x.ASSIGNWITHFORMAT(r, 7, cellNumber(i.ahorroLin), f.money);
  x.ASSIGNWITHFORMAT(r, 8, cellNumber(i.limFlex), f.level);
  x.ASSIGNWITHFORMAT(r, 9, cellNumber(i.ahorroFlex), f.money);
  x.ASSIGNWITHFORMAT(r, 10, cellNumber(i.ilimitado), f.level);
  x.ASSIGNWITHFORMAT(r, 11, cellNumber(i.ahorroMax), f.money);
  x.ASSIGNWITHFORMAT(R, 7, cellNumber(i.pesosLin), f.money);
  x.ASSIGNWITHFORMAT(R, 9, cellNumber(i.pesosFlex), f.money);
  x.ASSIGNWITHFORMAT(R, 11, cellNumber(i.pesosMax), f.money);
}

}  // namespace

// Writes one block per formula, each with an ingredient table and then a nutrient table. Both
// tables use two rows per item, and R marks the second row of the last item written.
void EXCEL5(Context& context) {
  office::MSEXCELCLASS& x = context.excel;
  const data::ReportGlobals& g = context.globals;
  const auto n = [](std::int64_t v) { return text::numberText(v); };
  static const std::string kProduccion = text::ansi("Producción: ");

  x.CREATEFILE();
  std::int32_t R = 1;
  data::walkSensitivity(context.tables(), g.selectComplejo, [&](const data::SensitivityFormula& f) {
    const data::FormulaHead& h = f.head;
    writeFormulaHeading(x, R, {g.auxComplejo, g.auxEmpresa, h.codigo, h.nombre, h.batch}, 5, false);
    // Production goes in column H here, one column further right than in the reports whose
    // headings are four columns wide.
    x.ASSIGN(R + 2, 8, kProduccion + runtime::format(h.produccion, "N5") + " Tn.");

    x.ASSIGN(R + 4, 3, "Ingredientes");
    writeHeadings(x, R + 5);
    R += 5;
    // S is the "Ingredientes" title row, so the formatted range starts one row above the headings.
    std::int32_t S = R - 1;
    for (const data::SensitivityRow& i : f.ingredients) {
      // Items take rows R - 1 and R. With headings on 6, the first item uses 7 and 8 and the
      // second uses 9 and 10.
      R += 2;
      writeItem(x, R, i, kIngredient);
    }
    // Without ingredients, R is still the headings row, so only the title and headings are
    // formatted.
    x.AUTOFORMAT("A" + n(S) + ":K" + n(R), 11);

    // The nutrient title sits two rows below the last ingredient row, which leaves one blank row.
    x.ASSIGN(R + 2, 3, "Nutrientes");
    writeHeadings(x, R + 3);
    R += 3;
    S = R - 1;
    for (const data::SensitivityRow& i : f.nutrients) {
      R += 2;
      writeItem(x, R, i, kNutrient);
    }
    x.AUTOFORMAT("A" + n(S) + ":K" + n(R), 11);
    // The next formula's heading begins four rows below the last nutrient row.
    R += 4;
  });

  setColumnWidths(x, {{"A", 12},
                      {"B", 6},
                      {"C", 25},
                      {"D", 12},
                      {"E", 4},
                      {"F", 14},
                      {"G", 14},
                      {"H", 14},
                      {"I", 14},
                      {"J", 14},
                      {"K", 14}});
  x.SELECT(1, 1);
  if (context.display) context.display();
}

}  // namespace reports::excel
