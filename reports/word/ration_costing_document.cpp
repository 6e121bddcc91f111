// Report 30: the ration versions by date with production, historical and replacement cost, as
// fixed-width text.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/ration_costing.h"
#include "reports/data/report_tables.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/heading_line.h"
#include "reports/word/routines.h"

namespace reports::word {

namespace {

// Built once at namespace scope and appended by every line this file sends.
const std::string kEnd(kLineEnd);

// Each pair gives headingLine a position and a heading text. The positions are set so each heading
// sits above its field in versionLine.
std::string heading() {
  return headingLine({{2, "Fecha"},
                      {10, "V."},
                      {13, text::ansi("Cód.")},
                      {18, text::ansi("Ración")},
                      {55, text::ansi("Producción")},
                      {68, text::ansi("Costo Histórico")},
                      {86, text::ansi("Costo Reposición")}});
}

// One ration version per line: date, version, ration code, name, production, then both costs. The
// fixed blanks between fields keep each one under its heading.
std::string versionLine(const data::RationVersion& v) {
  return pictured(v.date, "D5") + " " + tableText(v.version) + "  " + pictured(v.ration, "N4") +
         " " + tableText(v.name) + " " + pictured(v.production, "N10") + " " +
         pictured(v.historicCost, "N$15.2") + "    " + pictured(v.replacementCost, "N$15.2");
}

}  // namespace

// All versions go into a single table, with no blocks per formula. loadRationCosting returns the
// whole list before any row is sent.
void WORD30(Context& c) {
  office::MSWORDCLASS& w = c.word;
  documentSetUp(w, c.title);
  bodyStyle(w, 10);
  openingLines(w, c.globals.auxComplejo, c.globals.auxEmpresa);
  w.SENDTEXT(kEnd);

  w.SETFONTSIZE(8);
  // Underline covers only the heading line. It is switched off before the rows.
  w.SETUNDERLINE(1);
  w.SENDTEXT(heading() + kEnd);
  w.SETUNDERLINE(0);
  w.SETBOLD(0);
  for (const data::RationVersion& v : data::loadRationCosting(c.tables())) {
    w.SENDTEXT(versionLine(v) + kEnd);
  }
  w.GOTOP();
  if (c.display) c.display();
}

}  // namespace reports::word
