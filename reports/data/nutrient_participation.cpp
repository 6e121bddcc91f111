#include "reports/data/nutrient_participation.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/classlib/key_range_scan.h"
#include "platform/runtime/real_compare.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace F_I = tables::F_I;
namespace ING = tables::ING;
namespace F_N = tables::F_N;
namespace NUT = tables::NUT;
namespace I_N = tables::I_N;

// Levels, inclusions and contents within rounding noise of zero count as none, so no share is
// divided by a level that is not really there.
bool zero(double v) {
  return runtime::realEqual(v, 0);
}

// The complex's contents by ingredient and nutrient, read once: a report asks for each pair of
// every formula, and one pass over the complex's part of ING_NUT costs less than those lookups.
// A pair without a record reads 0, as a lookup that finds nothing does.
class Contents {
 public:
  Contents(const IngNutTable& ingNut, std::int16_t complex) {
    ingNut->file()->clear();
    I_N::COMPLEJO.set(ingNut.buffer(), complex);
    classlib::scanKeyRange(ingNut, I_N::KINGREDIENTE, 1, [&] {
      const auto r = ingNut.buffer();
      values_[{I_N::INGREDIENTE.get(r), I_N::NUTRIENTE.get(r)}] = I_N::VALOR.get(r);
      return classlib::ScanStep::Continue;
    });
  }
  double valor(std::int16_t ingredient, std::int16_t nutrient) const {
    const auto it = values_.find({ingredient, nutrient});
    return it == values_.end() ? 0 : it->second;
  }

 private:
  std::map<std::pair<std::int16_t, std::int16_t>, double> values_;
};

}  // namespace

double contribution(const Contribution& c) {
  if (!(c.base > 0)) return (c.solucion * c.valor * 100) / (c.nutrientLevel * 100);
  const double matSeca = c.matSeca == 0 ? 100 : c.matSeca;
  const double onDryMatter = c.valor * 100 / matSeca;
  return (c.sinRedondeos * onDryMatter * 100) / (c.nutrientLevel * 100);
}

void walkNutrientParticipation(const ReportTables& t, std::int16_t complex,
                               const std::function<void(const ParticipationFormula&)>& each) {
  std::optional<Contents> contents;
  // The formula's lines that can carry a nutrient are the same for every nutrient: read once.
  struct Line {
    std::int16_t ingrediente = 0;
    std::string name;
    double solucion = 0;
    double sinRedondeos = 0;
    double matSeca = 0;
  };
  std::vector<Line> lines;
  forEachSelectedFormula(t, complex, [&](const FormulaHead& head) {
    ParticipationFormula formula;
    formula.head = head;
    bool linesRead = false;
    forEachFormulaNutrient(
        t, head, [](tables::F_N::ConstRecord fn) { return !zero(F_N::SOLUCION.get(fn)); },
        [&](tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut) {
          if (!contents) contents.emplace(t.ingNut, complex);
          if (!linesRead) {
            linesRead = true;
            lines.clear();
            forEachFormulaIngredient(
                t, complex, head, [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                  const double solucion = F_I::SOLUCION.get(fi);
                  if (zero(solucion)) return;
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
            const double valor = contents->valor(line.ingrediente, nutriente);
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
