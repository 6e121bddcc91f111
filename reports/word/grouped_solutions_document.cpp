// Report 31: the ingredients and nutrients of up to five rations side by side, with the
// ingredient totals and the rations' costs, as fixed-width text.
#include <string>

#include "platform/text/cp1252.h"
#include "reports/data/grouped_solutions.h"
#include "reports/data/report_tables.h"
#include "reports/word/context.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"

namespace reports::word {

namespace {

// Kept as a std::string so the lines below can be joined to it with +.
const std::string kEnd(kLineEnd);

// "Cód. Nombre", then each name's first 14 characters right-justified over its column.
std::string namesLine(const data::RationNames& names) {
  std::string line = text::fixed(text::ansi("Cód. Nombre"), 32);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) line += ' ';
    // At most 14 bytes of the name, less its trailing blanks, so 14 - size never goes below zero.
    const std::string_view name = text::clip(std::string_view(names[i]).substr(0, 14));
    // Right-justified: a 9-byte name gets 5 blanks first, so the first name ends at column 46 and
    // each later one 15 columns further on.
    line += std::string(14 - name.size(), ' ') + tableText(name);
  }
  return line;
}

std::string figures(const std::array<double, data::kGroupedRations>& values,
                    std::string_view picture) {
  std::string s;
  // Values follow each other with no separator; with a 15-wide picture after a 31-wide label, the
  // first value ends at column 46, under the first name.
  for (const double v : values) s += pictured(v, picture);
  return s;
}

std::string rowLine(const data::GroupedRow& row, std::string_view picture) {
  return pictured(row.code, "N4") + " " + tableText(row.name) + " " + figures(row.values, picture);
}

void blockTitle(office::MSWORDCLASS& w, std::string_view title, const data::RationNames& names) {
  w.SENDTEXT(text::fixed(title, 41) + "Raciones" + kEnd);
  w.SETFONTSIZE(8);
  w.SETUNDERLINE(1);
  w.SENDTEXT(namesLine(names) + kEnd);
  w.SETUNDERLINE(0);
  // Leaves the size at 8 and bold off; WORD31 turns bold back on before each block.
  w.SETBOLD(0);
}

}  // namespace

void WORD31(Context& c) {
  office::MSWORDCLASS& w = c.word;
  documentSetUp(w, c.title);
  bodyStyle(w, 11);
  openingLines(w, c.globals.auxComplejo, c.globals.auxEmpresa);
  w.SENDTEXT(kEnd);

  const data::GroupedSolutions g = data::loadGroupedSolutions(c.tables(), c.globals.selectComplejo);

  w.SETBOLD(1);
  blockTitle(w, "   Ingredientes", g.firstNames);
  for (const data::GroupedRow& row : g.ingredients) w.SENDTEXT(rowLine(row, "N15.3b") + kEnd);

  w.SETBOLD(1);
  // Two line ends leave an empty line after the totals, and likewise after the costs.
  w.SENDTEXT(text::fixed("   Totales", 31) + figures(g.totals, "N15.3b") + kEnd + kEnd);
  w.SETBOLD(0);
  w.SETBOLD(1);
  w.SENDTEXT(text::fixed("   Costos", 31) + figures(g.costs, "N$15.2b") + kEnd + kEnd);
  w.SETBOLD(0);

  // blockTitle left the size at 8, so the nutrient title goes back to 11.
  w.SETFONTSIZE(11);
  w.SETBOLD(1);
  blockTitle(w, "   Nutrientes", g.lastNames);
  for (const data::GroupedRow& row : g.nutrients) w.SENDTEXT(rowLine(row, "N15.4b") + kEnd);

  // The insertion point goes back to the start before the status window is refreshed, if the
  // context has a refresh.
  w.GOTOP();
  if (c.display) c.display();
}

}  // namespace reports::word
