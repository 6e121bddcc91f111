// Report 4: for every selected formula of the complex and every nutrient of its solution, the
// ingredients that carry the nutrient and the share of its level each contributes.
#include <string>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/nutrient_participation.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

// Writes one block per formula that walkNutrientParticipation yields. R carries the next free row
// from one block to the next, and the display callback runs only when one is set.
void EXCEL4(Context& context) {
  office::MSEXCELCLASS& x = context.excel;
  const data::ReportGlobals& g = context.globals;
  const auto n = [](std::int64_t v) { return text::numberText(v); };
  // These labels are built once, on the first call, and pass through text::ansi because they hold
  // accented letters.
  static const std::string kProduccion = text::ansi("Producción: ");
  static const std::string kPerRation = text::ansi("% Kg./Ración");
  static const std::string kContribution = text::ansi("Contribución %");

  x.CREATEFILE();
  std::int32_t R = 1;
  data::walkNutrientParticipation(
      context.tables(), g.selectComplejo, [&](const data::ParticipationFormula& f) {
        const data::FormulaHead& h = f.head;
        writeFormulaHeading(x, R, {g.auxComplejo, g.auxEmpresa, h.codigo, h.nombre, h.batch}, 4,
                            false);
        // The production figure goes on the heading's third row, in column G, beside what
        // writeFormulaHeading wrote at R.
        x.ASSIGN(R + 2, 7, kProduccion + runtime::format(h.produccion, "N5") + " Tn.");
        // R now stands on the last heading row, so each nutrient's name lands one row below it.
        R += 3;
        for (const data::ParticipationNutrient& nut : f.nutrients) {
          x.ASSIGN(R + 1, 1, "Nutriente " + runtime::format(nut.code, "N4") + " " + nut.name);
          x.ASSIGNWITHFORMAT(R + 1, 5, cellNumber(nut.solucion), "##,###,##0.0000");
          x.ASSIGN(R + 1, 6, cellText(nut.unit));
          x.ASSIGN(R + 2, 1, kPerRation);
          x.ASSIGN(R + 2, 3, "Ingredientes");
          x.ASSIGN(R + 2, 4, kContribution);
          x.ASSIGN(R + 2, 5, "Aporte/Kg.");
          // R is moved to the column-headings row so that S, and with it the AUTOFORMAT range,
          // starts at those headings.
          R += 2;
          const std::int32_t S = R;
          for (const data::ContributionRow& row : nut.rows) {
            ++R;
            x.ASSIGNWITHFORMAT(R, 1, cellNumber(row.solucion), "##0.000");
            x.ASSIGNWITHFORMAT(R, 2, cellNumber(row.ingrediente), "###0");
            x.ASSIGN(R, 3, cellText(row.name));
            x.ASSIGNWITHFORMAT(R, 4, cellNumber(row.contribucion), "##0.000");
            x.ASSIGNWITHFORMAT(R, 5, cellNumber(row.valor), "##,###,##0.00");
            x.ASSIGN(R, 6, cellText(nut.unit));
          }
          // For example, with S = 6 and two ingredient rows the range is A6:F8. A nutrient without
          // rows formats only its headings row, A6:F6.
          x.AUTOFORMAT("A" + n(S) + ":F" + n(R), 11);
          // This leaves two blank rows: if the last row is 8, R becomes 10 and the next nutrient
          // name goes on row 11.
          R += 2;
        }
      });

  // The widths are set once, after every block is written, because they apply to whole columns.
  setColumnWidths(x, {{"A", 12}, {"B", 6}, {"C", 25}, {"D", 14}, {"E", 14}, {"F", 6}});
  x.SELECT(1, 1);
  if (context.display) context.display();
}

}  // namespace reports::excel
