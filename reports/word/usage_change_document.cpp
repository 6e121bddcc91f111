// Report 29: current against previous figures of every ration, and per ingredient type each
// ingredient's consumption, cost and price now and before, as fixed-width text.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/report_tables.h"
#include "reports/data/usage_change.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/heading_line.h"
#include "reports/word/routines.h"

namespace reports::word {

namespace {

// Built once at namespace scope and appended to every line this file sends.
const std::string kEnd(kLineEnd);

// Each pair gives headingLine a position and a heading text, with positions chosen to sit over the
// fields of rationLine.
std::string rationHeading() {
  return headingLine({{1, text::ansi("Cod. Ración")},
                      {43, "Fecha-Vers."},
                      {58, "Costo Act."},
                      {70, "Costo Ant."},
                      {82, "Prod.Act."},
                      {93, "Prod.Ant."}});
}

// auxClase is the block's type label, already padded to 15 by the caller. It takes the name
// column, so each type table is headed by its own type.
std::string typeHeading(const std::string& auxClase) {
  return headingLine({{1, "Cod. "},
                      {6, auxClase},
                      {27, "Consum.Act."},
                      {40, "Consum.Ant."},
                      {53, "Diferencia"},
                      {65, "Costo Act."},
                      {76, "Costo Ant."},
                      {87, "Diferencia"},
                      {98, "Precio Act."},
                      {110, "Precio Ant."}});
}

// Each ration shows its current and previous cost and production side by side, with date and
// version joined by " - ".
std::string rationLine(const data::UsageRation& r) {
  return pictured(r.code, "N4") + " " + tableText(r.name) + " " + pictured(r.date, "D5") + " - " +
         tableText(r.version) + "  " + pictured(r.costNow, "N$11.2") + "  " +
         pictured(r.costBefore, "N$11.2") + "  " + pictured(r.prodNow, "N9") + "  " +
         pictured(r.prodBefore, "N9");
}

// The name is cut to its first 25 characters before tableText. Only the three difference fields
// use pictures with "-" because only a change can be negative.
std::string ingredientLine(const data::UsageIngredient& i) {
  return pictured(i.code, "N4") + " " + tableText(i.name.substr(0, 25)) + " " +
         pictured(i.useNow, "N_11.2") + "  " + pictured(i.useBefore, "N_11.2") + "  " +
         pictured(i.useChange, "N-_11.2") + "  " + pictured(i.costNow, "N$9") + "  " +
         pictured(i.costBefore, "N$8") + "  " + pictured(i.costChange, "N$-9") + " " +
         pictured(i.priceNow, "N$11.4") + " " + pictured(i.priceBefore, "N$11.4");
}

}  // namespace

// Order of the document: setup, opening lines, a blank line, the ration table, then one table per
// ingredient type.
void WORD29(Context& c) {
  office::MSWORDCLASS& w = c.word;
  documentSetUp(w, c.title);
  bodyStyle(w, 10);
  openingLines(w, c.globals.auxComplejo, c.globals.auxEmpresa);
  w.SENDTEXT(kEnd);

  // Unlike the other loaders here, loadUsageChange also reads velmIni. It runs once, before any
  // table is sent.
  const data::UsageChange u = data::loadUsageChange(c.tables(), c.velmIni);

  w.SETFONTSIZE(8);
  w.SETUNDERLINE(1);
  w.SENDTEXT(rationHeading() + kEnd);
  w.SETUNDERLINE(0);
  w.SETBOLD(0);
  for (const data::UsageRation& r : u.rations) w.SENDTEXT(rationLine(r) + kEnd);
  w.SENDTEXT(kEnd);

  // Every type block repeats its own bold, underlined heading at 7 points. Bold and underline are
  // switched off before the rows, and a line end follows each block.
  for (const data::UsageTypeBlock& block : u.types) {
    // The label is padded to 15 characters so the headings after it keep their positions.
    const std::string auxClase = text::fixed(tableText(block.label), 15);
    w.SETUNDERLINE(1);
    w.SETBOLD(1);
    w.SETFONTSIZE(7);
    w.SENDTEXT(typeHeading(auxClase) + kEnd);
    w.SETUNDERLINE(0);
    w.SETBOLD(0);
    for (const data::UsageIngredient& i : block.rows) w.SENDTEXT(ingredientLine(i) + kEnd);
    w.SENDTEXT(kEnd);
  }
  w.GOTOP();
  if (c.display) c.display();
}

}  // namespace reports::word
