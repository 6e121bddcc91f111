/*
 * Lists, for each selected formula of a complex, the nutrients whose level is non-zero and the
 * share of that level each ingredient line contributes. The formula's lines (active, available
 * ingredients with a non-zero inclusion) are read once per formula, when its first such nutrient
 * appears. For each nutrient, they are matched against the ingredient's value for it, and
 * contribution() computes the share. Each formula is handed to each as soon as it is built, and
 * loadNutrientParticipation collects them all.
 */
#include "reports/data/nutrient_participation.h"

#include <utility>

#include "platform/runtime/real_compare.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace F_I = tables::F_I;
namespace ING = tables::ING;
namespace F_N = tables::F_N;
namespace NUT = tables::NUT;

// Levels, inclusions and contents within rounding noise of zero count as none, so no share is
// divided by a level that is not really there.
bool zero(double v) {
  return runtime::realEqual(v, 0);
}

}  // namespace

double contribution(const Contribution& c) {
  // The !(base > 0) test also sends a NaN base down this path. Worked: solucion 20, valor 3 and
  // level 1.5 give 6000 / 150 = 40 percent.
  if (!(c.base > 0)) return (c.solucion * c.valor * 100) / (c.nutrientLevel * 100);
  // A dry matter of 0 counts as 100, so the value is left as it is.
  const double matSeca = c.matSeca == 0 ? 100 : c.matSeca;
  const double onDryMatter = c.valor * 100 / matSeca;
  // Worked: matSeca 88 and valor 2.2 give 2.5 on dry matter; with sinRedondeos 10 and level 0.5
  // the result is 10 * 2.5 * 100 / 50 = 50 percent.
  return (c.sinRedondeos * onDryMatter * 100) / (c.nutrientLevel * 100);
}

void walkNutrientParticipation(const ReportTables& t, std::int16_t complex,
                               const std::function<void(const ParticipationFormula&)>& each) {
  FormulaLookups lookups(t, complex);
  // The formula's lines that can carry a nutrient are the same for every nutrient: read once.
  struct Line {
    std::int16_t ingrediente = 0;
    std::string name;
    double solucion = 0;
    double sinRedondeos = 0;
    double matSeca = 0;
  };
  // Declared outside the formula loop and refilled, after clearing, for each formula that has a
  // nutrient to report.
  std::vector<Line> lines;
  forEachSelectedFormula(t, complex, [&](const FormulaHead& head) {
    ParticipationFormula formula;
    formula.head = head;
    // A formula none of whose nutrients passes the filter never reads its lines, and it is still
    // handed to each with an empty nutrient list.
    bool linesRead = false;
    forEachFormulaNutrient(
        lookups, head, [](tables::F_N::ConstRecord fn) { return !zero(F_N::SOLUCION.get(fn)); },
        [&](tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut) {
          if (!linesRead) {
            linesRead = true;
            lines.clear();
            forEachFormulaIngredient(
                lookups, head, LineOrder::ingredient,
                [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                  const double solucion = F_I::SOLUCION.get(fi);
                  if (zero(solucion)) return;
                  // Inactive lines and unavailable ingredients contribute nothing and get no row.
                  if (F_I::ACTIVO.get(fi) == 0 || ING::DISPONIBLE.get(ing) == 0) return;
                  lines.push_back({F_I::INGREDIENTE.get(fi), ING::NOMBRE.get(ing), solucion,
                                   F_I::SINREDONDEOS.get(fi), ING::MATSECA.get(ing)});
                });
          }
          ParticipationNutrient n;
          n.code = NUT::CODIGO.get(nut);
          n.name = NUT::NOMBRE.get(nut);
          n.unit = NUT::EXPRESADO.get(nut);
          n.solucion = F_N::SOLUCION.get(fn);
          const std::int16_t nutriente = F_N::NUTRIENTE.get(fn);
          for (const Line& line : lines) {
            const double valor = lookups.valor(line.ingrediente, nutriente);
            // An ingredient with no value for this nutrient gets no row.
            if (zero(valor)) continue;
            ContributionRow row;
            row.solucion = line.solucion;
            row.ingrediente = line.ingrediente;
            row.name = line.name;
            row.valor = valor;
            row.contribucion = contribution(
                {head.base, line.matSeca, line.solucion, line.sinRedondeos, valor, n.solucion});
            n.rows.push_back(std::move(row));
          }
          formula.nutrients.push_back(std::move(n));
        });
    each(formula);
  });
}

std::vector<ParticipationFormula> loadNutrientParticipation(const ReportTables& t,
                                                            std::int16_t complex) {
  std::vector<ParticipationFormula> formulas;
  walkNutrientParticipation(t, complex,
                            [&](const ParticipationFormula& f) { formulas.push_back(f); });
  return formulas;
}

}  // namespace reports::data
