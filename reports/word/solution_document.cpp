// Report 21: the solution of every selected, feasible and active formula of the complex as
// fixed-width text, a page per formula: heading lines, the ingredients used with totals, the
// dry-matter line, the rejected ingredients and the nutrient requirements.
#include <string>

#include "reports/data/report_tables.h"
#include "reports/data/solution.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"
#include "reports/word/solution_lines.h"

namespace reports::word {

namespace {

using data::ReportOption;

std::string line(std::string text) {
  return text + std::string(kLineEnd);
}

}  // namespace

void WORD21(Context& context) {
  office::MSWORDCLASS& w = context.word;
  const data::ReportGlobals& g = context.globals;

  documentSetUp(w, context.title);

  data::SolutionOptions options;
  options.nutrients = true;
  options.dryMatter = true;
  data::walkSolution(
      context.tables(), g.selectComplejo, options, [&](const data::SolutionBlock& f) {
        bodyStyle(w, 10);
        openingLines(w, g.auxComplejo, g.auxEmpresa);
        w.SENDTEXT(line(rationLine(f.codigo, f.nombre, context.day)));
        w.SENDTEXT(line(line(batchLine(f.batch))));

        w.SETFONTSIZE(9);
        w.SENDTEXT(line("Ingredientes Utilizados"));
        w.SETBOLD(0);
        w.SETUNDERLINE(1);
        w.SETFONTSIZE(7);
        const bool kilos = g.option(ReportOption::kilos);
        const bool precios = g.option(ReportOption::precios);
        const bool sombra = g.option(ReportOption::preciosSombra);
        const auto heading = ingredientHeading(kilos, precios, sombra);
        for (std::size_t i = 0; i < heading.size(); ++i)
          w.SENDTEXT(i + 1 < heading.size() ? heading[i] : line(heading[i]));
        w.SETUNDERLINE(0);

        // The options blank fields of the line; the figures themselves are the loader's.
        for (const data::IngredientRow& stored : f.lines) {
          if (!stored.used()) continue;
          data::IngredientRow row = stored;
          if (!kilos) row.kilos = 0;
          if (!sombra) row.minSens = row.maxSens = 0;
          if (!precios) row.precio = row.costoTn = 0;
          w.SENDTEXT(line(ingredientLine(row)));
        }

        w.SETBOLD(1);
        w.SENDTEXT(line(line(
            totalsLine(f.used.percent, kilos ? f.used.kilos : 0, precios ? f.used.costoTn : 0))));
        if (f.base > 0 && f.dryMatter) w.SENDTEXT(line(line(dryMatterLine(*f.dryMatter, f.base))));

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
  w.GOTOP();
  if (context.display) context.display();
}

}  // namespace reports::word
