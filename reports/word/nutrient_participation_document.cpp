// Report 24: the nutrient participation report as fixed-width text, a page per formula: each
// nutrient of the solution with the ingredients that carry it and their shares.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/nutrient_participation.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"

namespace reports::word {

void WORD24(Context& context) {
  office::MSWORDCLASS& w = context.word;
  const data::ReportGlobals& g = context.globals;
  const std::string end(kLineEnd);
  static const std::string kRation = text::ansi("Ración: ");
  static const std::string kHeading =
      text::ansi("%/Ración  Cod. Ingrediente                Contribución %    Aporte/Kg.   .");

  // The document is set up once; each formula then writes its own heading lines on a page of its
  // own.
  documentSetUp(w, context.title);
  data::walkNutrientParticipation(
      context.tables(), g.selectComplejo, [&](const data::ParticipationFormula& f) {
        const data::FormulaHead& h = f.head;
        // The style is set again for each formula, since the previous formula may have left the
        // size at 8 with bold off.
        bodyStyle(w, 10);
        w.SENDTEXT("Complejo: " + tableText(g.auxComplejo) + end);
        w.SENDTEXT("Empresa: " + tableText(g.auxEmpresa) + end);
        w.SENDTEXT(kRation + pictured(h.codigo, "N4") + " " + tableText(h.nombre) + end);
        w.SENDTEXT("Batch: " + pictured(h.batch, "N5") + " Kgs." + end + end);
        for (const data::ParticipationNutrient& n : f.nutrients) {
          w.SETFONTSIZE(9);
          w.SETBOLD(1);
          // The unit is built once per nutrient and ends both the nutrient's line and every
          // contribution row.
          const std::string unit = tableText(n.unit);
          w.SENDTEXT("Nutriente: " + pictured(n.code, "N4") + " " + tableText(n.name) + " " +
                     pictured(n.solucion, "N15.4") + " " + unit + " " + end);
          w.SETUNDERLINE(1);
          w.SETFONTSIZE(8);
          // The column heading is bold, underlined and at size 8; the rows below keep size 8
          // without bold or underline.
          w.SENDTEXT(kHeading + end);
          w.SETUNDERLINE(0);
          w.SETBOLD(0);
          for (const data::ContributionRow& r : n.rows) {
            w.SENDTEXT(pictured(r.solucion, "N8.4") + "  " + pictured(r.ingrediente, "N4") + " " +
                       tableText(r.name) + "     " + pictured(r.contribucion, "N7.3") + " " +
                       pictured(r.valor, "N15.4") + " " + unit + end);
          }
          // An empty line closes each nutrient's rows.
          w.SENDTEXT(end);
        }
        // A page break follows every formula, the last one too.
        w.NEWPAGE();
      });

  // Back to the start of the document before the status window is refreshed, if the context has a
  // refresh.
  w.GOTOP();
  if (context.display) context.display();
}

}  // namespace reports::word
