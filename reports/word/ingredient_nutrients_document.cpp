// Report 23: the tagged ingredients of the complex, each with its price and its nutrient
// values two to a line, as fixed-width text.
#include <string>

#include "reports/data/ingredient_nutrients.h"
#include "reports/data/report_tables.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/listing_lines.h"
#include "reports/word/routines.h"

namespace reports::word {

void WORD23(Context& c) {
  office::MSWORDCLASS& w = c.word;
  const data::ReportGlobals& g = c.globals;

  documentSetUp(w, c.title);
  bodyStyle(w, 11);
  openingLinesWithGap(w, g.auxComplejo, g.auxEmpresa);

  data::walkTaggedIngredients(c.tables(), g.selectComplejo, [&](const data::TaggedIngredient& ing) {
    w.SETFONTSIZE(10);
    w.SETBOLD(1);
    w.SENDTEXT(headingLine(ing.code, ing.name, pictured(ing.precio, "N$10.3")) +
               std::string(kLineEnd));
    w.SETUNDERLINE(0);
    w.SETBOLD(0);
    w.SETFONTSIZE(7);
    sendEntries(w, ing.nutrients, nutrientEntry);
  });
  w.GOTOP();
}

}  // namespace reports::word
