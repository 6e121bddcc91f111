// Report 27: nutrients (all, or the one velm.ini chooses), each with the value every
// ingredient of the complex holds for it, two to a line, as fixed-width text.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/nutrient_sources.h"
#include "reports/data/report_tables.h"
#include "reports/data/velm_keys.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/listing_lines.h"
#include "reports/word/routines.h"

namespace reports::word {

void WORD27(Context& c) {
  office::MSWORDCLASS& w = c.word;
  const data::ReportGlobals& g = c.globals;

  const std::int16_t selectNutriente = data::readSelectNutriente(c.velmIni);
  documentSetUp(w, c.title);
  bodyStyle(w, 11);
  openingLinesWithGap(w, g.auxComplejo, g.auxEmpresa);

  data::walkNutrientSources(
      c.tables(), g.selectComplejo, selectNutriente, [&](const data::NutrientSources& nut) {
        w.SETFONTSIZE(10);
        w.SETBOLD(1);
        w.SENDTEXT(headingLine(nut.code, nut.name, tableText(text::fixed(nut.unit, 5))) +
                   std::string(kLineEnd));
        w.SETUNDERLINE(0);
        w.SETBOLD(0);
        w.SETFONTSIZE(7);
        sendEntries(w, nut.ingredients, ingredientEntry);
      });
  w.GOTOP();
}

}  // namespace reports::word
