// Report 32: the rations with their costs, the ingredients with their shares, both with
// totals, and the weighted cost of production, as fixed-width text.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/report_tables.h"
#include "reports/data/weighted_cost.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/heading_line.h"
#include "reports/word/routines.h"

namespace reports::word {

namespace {

// Built once at namespace scope and appended to every line this file sends.
const std::string kEnd(kLineEnd);

// Each pair gives headingLine a position and a heading text, with positions set over the fields of
// rationLine.
std::string rationHeading() {
  return headingLine({{1, text::ansi("Cód. Ración")},
                      {42, "Kg./Batch"},
                      {56, "Tn.Prod."},
                      {69, "Costo/Tn."},
                      {81, "Costo Total"}});
}

// Positions are set over the fields of ingredientLine. The "%" column is the mix share and "%
// Costo" the cost share.
std::string ingredientHeading() {
  return headingLine({{1, text::ansi("Cód. Ingrediente")},
                      {43, "Precio/Kg."},
                      {57, "Toneladas"},
                      {72, "%"},
                      {81, "$ Total"},
                      {91, "% Costo"}});
}

// One ration per line: code, name, kilos per batch, tonnes produced, cost per tonne and total
// cost.
std::string rationLine(const data::WeightedRation& r) {
  return pictured(r.code, "N4") + " " + tableText(r.name) + " " + pictured(r.kgBatch, "N8") + " " +
         pictured(r.tonnes, "N13.2") + " " + pictured(r.costTn, "N$13.2") + " " +
         pictured(r.totalCost, "N$13.2");
}

// One ingredient per line: price per kilo, tonnes, share of the mix, total cost and share of the
// cost.
std::string ingredientLine(const data::WeightedIngredient& i) {
  return pictured(i.code, "N4") + " " + tableText(i.name) + " " + pictured(i.priceKg, "N$11.4") +
         " " + pictured(i.tonnes, "N12.4") + " " + pictured(i.mixPercent, "N9.3") + " " +
         pictured(i.totalCost, "N$13.2") + " " + pictured(i.costPercent, "N6.2");
}

// "    Totales:" padded to 50 characters, so the total figures after it start to the right of the
// code and name fields. The same label is shared by both totals lines.
const std::string kTotales = text::fixed("    Totales:", 50);

}  // namespace

// The two tables come from one loadWeightedCost call. The ration table and its totals come first,
// then the ingredient table and its totals, then the weighted cost line.
void WORD32(Context& c) {
  office::MSWORDCLASS& w = c.word;
  documentSetUp(w, c.title);
  bodyStyle(w, 11);
  openingLines(w, c.globals.auxComplejo, c.globals.auxEmpresa);
  w.SENDTEXT(kEnd);

  const data::WeightedCost d = data::loadWeightedCost(c.tables());

  w.SETFONTSIZE(9);
  w.SETBOLD(1);
  w.SETUNDERLINE(1);
  w.SENDTEXT(rationHeading() + kEnd);
  w.SETUNDERLINE(0);
  w.SETBOLD(0);
  // Rows print plain. Bold is switched back on only for the totals that follow.
  for (const data::WeightedRation& r : d.rations) w.SENDTEXT(rationLine(r) + kEnd);
  w.SETBOLD(1);
  // Total tonnes, 15 blanks, then total cost. The two line ends leave a blank line before the
  // ingredient table.
  w.SENDTEXT(kTotales + pictured(d.rationTonnes, "N13.2") + std::string(15, ' ') +
             pictured(d.rationCost, "N13.2") + kEnd + kEnd);
  w.SETBOLD(0);

  w.SETBOLD(1);
  w.SETUNDERLINE(1);
  w.SENDTEXT(ingredientHeading() + kEnd);
  w.SETUNDERLINE(0);
  w.SETBOLD(0);
  for (const data::WeightedIngredient& i : d.ingredients) w.SENDTEXT(ingredientLine(i) + kEnd);
  w.SETBOLD(1);
  // The ingredient totals use wider pictures than the ration totals, so 9 blanks separate tonnes
  // from cost here.
  w.SENDTEXT(kTotales + pictured(d.ingredientTonnes, "N15.4") + std::string(9, ' ') +
             pictured(d.ingredientCost, "N$15.2") + kEnd + kEnd);

  // The last line goes at 11 points with its label padded to 46 characters. It has no line end.
  w.SETFONTSIZE(11);
  // Without ingredient tonnes there is nothing to divide by: the figure is left blank at its
  // width rather than printing a made-up number.
  w.SENDTEXT(text::fixed(text::ansi("   Costo Ponderado de Producción"), 46) +
             (d.weighted ? pictured(*d.weighted, "N$13.2") : std::string(13, ' ')));
  // display is optional and is skipped when empty.
  if (c.display) c.display();
}

}  // namespace reports::word
