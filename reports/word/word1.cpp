// Report 21: the solution of every selected, feasible and active formula of the complex as
// fixed-width text, a page per formula: heading lines, the ingredients used with totals, the
// dry-matter line, the rejected ingredients and the nutrient requirements.
#include <string>

#include "reports/data/solution.h"
#include "reports/word/conventions.h"
#include "reports/word/solution_lines.h"
#include "reports/word/word_report.h"

namespace reports::word {

namespace {

// PAR_SOL elements this report reads.
constexpr int kPreciosSombra = 2;
constexpr int kPrecios = 3;
constexpr int kKilos = 4;

std::string line(std::string text) {
  return text + std::string(kLineEnd);
}

}  // namespace

void WordReport::WORD1() {
  office::MSWORDCLASS& w = MSWORD1;
  const WordGlobals& g = globals_;

  documentSetUp(w, title(21));

  data::SolutionOptions options;
  options.nutrients = true;
  options.dryMatter = true;
  const std::optional<data::SolutionTables> tables = solutionTables();
  if (tables) {
    data::walkSolution(*tables, g.selectComplejo, options, [&](const data::SolutionBlock& f) {
      AUXTOTAL1 = 0;
      AUXTOTAL2 = 0;
      const data::DryMatterTotals sums = f.dryMatter.value_or(data::DryMatterTotals{});
      TOTKILOS = sums.kilos;
      TOTMATSECA = sums.matSecaSum;
      TOTCOSTO1 = sums.costo;
      // Nothing to divide by leaves the quotient unknown: it prints blank.
      std::optional<double> average, adjusted;
      if (TOTKILOS != 0) {
        TOTMATSECA = TOTMATSECA / TOTKILOS;
        average = TOTMATSECA;
        if (TOTMATSECA != 0) {
          TOTCOSTO2 = TOTCOSTO1 * f.base / TOTMATSECA;
          adjusted = TOTCOSTO2;
        }
      }

      bodyStyle(w, 10);
      openingLines(w, g.auxComplejo, g.auxEmpresa);
      w.SENDTEXT(line(rationLine(f.codigo, f.nombre, day_)));
      w.SENDTEXT(line(line(batchLine(f.batch))));

      w.SETFONTSIZE(9);
      w.SENDTEXT(line("Ingredientes Utilizados"));
      w.SETBOLD(0);
      w.SETUNDERLINE(1);
      w.SETFONTSIZE(7);
      const auto heading =
          ingredientHeading(g.option(kKilos), g.option(kPrecios), g.option(kPreciosSombra));
      for (std::size_t i = 0; i < heading.size(); ++i)
        w.SENDTEXT(i + 1 < heading.size() ? heading[i] : line(heading[i]));
      w.SETUNDERLINE(0);

      // The options blank fields of the line only; the stored values are left alone.
      double batch = f.batch;
      for (const data::IngredientRow& stored : f.lines) {
        if (!stored.used()) continue;
        data::IngredientRow row = stored;
        if (!g.option(kKilos)) batch = 0;
        if (!g.option(kPreciosSombra)) row.minSens = row.maxSens = 0;
        if (!g.option(kPrecios)) row.precio = 0;
        w.SENDTEXT(line(ingredientLine(row, batch)));
        AUXTOTAL1 += row.solucion;
        AUXTOTAL2 += row.solucion * 10 * row.precio;
      }

      w.SETBOLD(1);
      w.SENDTEXT(line(line(totalsLine(AUXTOTAL1, batch, AUXTOTAL2))));
      if (f.base > 0) w.SENDTEXT(line(line(dryMatterLine(average, f.base, adjusted))));

      w.SETFONTSIZE(9);
      w.SENDTEXT(line("Ingredientes Rechazados"));
      w.SETBOLD(0);
      w.SETUNDERLINE(1);
      w.SETFONTSIZE(7);
      w.SENDTEXT(line(rejectedHeading()));
      w.SETUNDERLINE(0);
      // The rejected ones of the same pass as the used ones: the same lines report 1 lists.
      for (const data::IngredientRow& row : f.lines)
        if (!row.used()) w.SENDTEXT(line(rejectedLine(row)));

      w.SENDTEXT(std::string(kLineEnd));
      w.SETBOLD(1);
      w.SETFONTSIZE(9);
      w.SENDTEXT(line("Especificaciones Nutricionales"));
      w.SETBOLD(0);
      w.SETUNDERLINE(1);
      w.SETFONTSIZE(7);
      w.SENDTEXT(line(nutrientHeading()));
      w.SETUNDERLINE(0);
      for (const data::NutrientRow& row : f.nutrients) w.SENDTEXT(line(nutrientLine(row)));

      w.NEWPAGE();
    });
  }
  w.GOTOP();
  if (display_) display_();
}

}  // namespace reports::word
