// Report 22: the ingredient usage report as fixed-width text: for every ingredient of the
// complex, the active formulas that use it and what their production consumes.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/ingredient_usage.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"

namespace reports::word {

void WORD22(Context& context) {
  office::MSWORDCLASS& w = context.word;
  const data::ReportGlobals& g = context.globals;
  const std::string end(kLineEnd);
  // Built once, on the first run of this report, and kept for every later run.
  static const std::string kHeading = text::ansi("Cód. Ración") + std::string(32, ' ') + "%/Tn." +
                                      std::string(2, ' ') + "Prod.(Tn.)" + std::string(6, ' ') +
                                      "Consumo .";

  documentSetUp(w, context.title);
  bodyStyle(w, 11);
  w.SENDTEXT("Complejo: " + tableText(g.auxComplejo) + end);
  // Two line ends leave an empty line before the first ingredient.
  w.SENDTEXT("Empresa: " + tableText(g.auxEmpresa) + end + end);

  data::walkIngredientUsage(context.tables(), g.selectComplejo, [&](const data::UsageBlock& b) {
    w.SETFONTSIZE(10);
    w.SETBOLD(1);
    // The ingredient code is trimmed, so the name starts right after it.
    w.SENDTEXT(trimmed(b.code, "N4") + " " + tableText(b.name) + end);
    w.SETUNDERLINE(1);
    w.SENDTEXT(kHeading + end);
    w.SETUNDERLINE(0);
    w.SETBOLD(0);
    // The unit and its line end are built once per ingredient and close every row as well as the
    // total.
    const std::string unit = " " + tableText(b.unidad) + end;
    for (const data::UsageRow& r : b.rows) {
      w.SENDTEXT(pictured(r.formula, "N4") + " " + tableText(r.nombre) + " " +
                 pictured(r.solucion, "N8.4") + " " + pictured(r.produccion, "N9.2") + " ");
      // A row goes out as the formula part, then the consumption, then the unit, which ends the
      // line.
      w.SENDTEXT(pictured(r.consumo, "N13.2"));
      w.SENDTEXT(unit);
    }
    w.SETBOLD(1);
    std::string total = "     TOTAL:";
    // The label is padded with blanks to 60 characters, so the total's 13-wide figure starts at
    // column 61.
    total.resize(60, ' ');
    // The extra line end leaves an empty line after each ingredient's block.
    w.SENDTEXT(total + pictured(b.total, "N13.2") + unit + end);
    w.SETBOLD(0);
  });

  w.GOTOP();
  if (context.display) context.display();
}

}  // namespace reports::word
