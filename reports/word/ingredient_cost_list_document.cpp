// Report 34: every ingredient of the complex with its type, unit, availability and price, as
// fixed-width text lines under an underlined heading.
#include <string>

#include "reports/data/ingredient_cost_list.h"
#include "reports/data/report_tables.h"
#include "reports/data/velm_keys.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/listing_lines.h"
#include "reports/word/routines.h"

namespace reports::word {

void WORD34(Context& c) {
  office::MSWORDCLASS& w = c.word;
  const data::ReportGlobals& g = c.globals;

  documentSetUp(w, c.title);
  bodyStyle(w, 11);
  openingLinesWithGap(w, g.auxComplejo, g.auxEmpresa);

  // The heading goes out at size 10, bold and underlined; both are turned off before the rows,
  // which keep size 10.
  w.SETFONTSIZE(10);
  w.SETBOLD(1);
  w.SETUNDERLINE(1);
  w.SENDTEXT(costHeading() + std::string(kLineEnd));
  w.SETUNDERLINE(0);
  w.SETBOLD(0);

  // The walk is given this reader of the type labels kept in velm.ini, looked up by type number.
  const auto labels = [&c](int n) { return data::readTipoIng(c.velmIni, n); };
  data::walkIngredientCosts(c.tables(), g.selectComplejo, labels,
                            [&](const data::IngredientCost& row) {
                              // Each row goes out in three pieces: code to class, then the unit,
                              // then availability and price, and only the last piece ends the
                              // line.
                              w.SENDTEXT(costRowStart(row));
                              w.SENDTEXT(costUnit(row));
                              w.SENDTEXT(costRowEnd(row) + std::string(kLineEnd));
                            });
  w.GOTOP();
  if (c.display) c.display();
}

}  // namespace reports::word
