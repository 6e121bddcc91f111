// Report 26: the price analysis report as fixed-width text, the formulas one after another:
// each active, available ingredient with its price, inclusion and price range.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/price_analysis.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"

namespace reports::word {

// Formulas follow one another with no page break between them. Each gets its own heading lines and
// price table, and two line ends close its block.
void WORD26(Context& context) {
  office::MSWORDCLASS& w = context.word;
  const data::ReportGlobals& g = context.globals;
  const std::string end(kLineEnd);
  // These two labels contain accented letters, so they pass through text::ansi. Being static, they
  // are converted once rather than on every call. Plain labels such as "Complejo: " are sent as
  // they are.
  static const std::string kRation = text::ansi("Ración: ");
  static const std::string kProduccion = text::ansi("Producción: ");
  static const std::string kHeading =
      "Cod. Ingrediente                 Precio Actual   % Actual      Precio -   % -         "
      "Precio +   % +  .";
  constexpr const char* kPrice = "N$-13.4";
  constexpr const char* kPercent = "N8.4";

  documentSetUp(w, context.title);
  // walkPriceAnalysis calls the lambda once per formula of the selected complex, and each call
  // writes that formula's whole block.
  data::walkPriceAnalysis(context.tables(), g.selectComplejo, [&](const data::PriceFormula& f) {
    const data::FormulaHead& h = f.head;
    // The body style is set again for each formula because the previous formula's table left the
    // font at size 8.
    bodyStyle(w, 10);
    w.SENDTEXT("Complejo: " + tableText(g.auxComplejo) + end);
    w.SENDTEXT("Empresa: " + tableText(g.auxEmpresa) + end);
    w.SENDTEXT(kRation + pictured(h.codigo, "N4") + " " + tableText(h.nombre) + end);
    w.SENDTEXT("Batch: " + pictured(h.batch, "N5") + " Kgs." + end);
    w.SENDTEXT(kProduccion + pictured(h.produccion, "N5") + " Tn." + end + end);
    // Underline is on only while the column heading is sent, so the rows that follow print plain.
    w.SETUNDERLINE(1);
    w.SETFONTSIZE(8);
    w.SENDTEXT(kHeading + end);
    w.SETUNDERLINE(0);
    w.SETBOLD(0);
    for (const data::PriceRow& r : f.rows) {
      w.SENDTEXT(pictured(r.code, "N4") + " " + tableText(r.name) + " " +
                 pictured(r.precio, kPrice) + "     " + pictured(r.solucion, kPercent) + " " +
                 pictured(r.minSens, kPrice) + " " + pictured(r.inclusionMin, kPercent) + " " +
                 pictured(r.maxSens, kPrice) + " " + pictured(r.inclusionMax, kPercent) + end);
    }
    w.SENDTEXT(end + end);
  });

  // GOTOP moves back to the start of the document before it is shown. display is optional and is
  // skipped when empty.
  w.GOTOP();
  if (context.display) context.display();
}

}  // namespace reports::word
