/*
 * Builds, for each formula of the selected-formula scan of a complex, the sensitivity rows of its
 * ingredients and then of its nutrients. An ingredient line is kept when it is active, its
 * ingredient is available and its AHORROMAX is not within realEqual of zero. A nutrient line is
 * kept on the AHORROMAX test alone. figures copies the result fields through a field set,
 * IngredientFields or NutrientFields, so one template serves both tables, and it picks the binding
 * limit with bindsAtMinimum. walkSensitivity hands each finished formula to the callback, and
 * loadSensitivity gathers copies.
 */
#include "reports/data/sensitivity.h"

#include "platform/runtime/real_compare.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace F_I = tables::F_I;
namespace ING = tables::ING;
namespace F_N = tables::F_N;
namespace NUT = tables::NUT;

// FOR_ING and FOR_NUT carry the same result fields under the same names.
template <typename Fields, typename Record>
SensitivityRow figures(Record r) {
  SensitivityRow row;
  row.solucion = Fields::SOLUCION.get(r);
  const double minimo = Fields::MINIMO.get(r);
  row.ilimitado = Fields::ILIMITADO.get(r);
  // Example: minimo 5 with ilimitado 3 gives limit 5 and atMinimum true. minimo 3 with ilimitado 3
  // gives MAXIMO.
  row.atMinimum = bindsAtMinimum(minimo, row.ilimitado);
  row.limit = row.atMinimum ? minimo : Fields::MAXIMO.get(r);
  row.limLin = Fields::LIMLIN.get(r);
  row.ahorroLin = Fields::AHORROLIN.get(r);
  row.pesosLin = Fields::PESOSLIN.get(r);
  row.limFlex = Fields::LIMFLEX.get(r);
  row.ahorroFlex = Fields::AHORROFLEX.get(r);
  row.pesosFlex = Fields::PESOSFLEX.get(r);
  row.ahorroMax = Fields::AHORROMAX.get(r);
  row.pesosMax = Fields::PESOSMAX.get(r);
  return row;
}

// Aliases for the FOR_ING fields under the names figures expects. A field missing here makes
// figures fail to compile for this set.
struct IngredientFields {
  static constexpr auto& SOLUCION = F_I::SOLUCION;
  static constexpr auto& MINIMO = F_I::MINIMO;
  static constexpr auto& MAXIMO = F_I::MAXIMO;
  static constexpr auto& ILIMITADO = F_I::ILIMITADO;
  static constexpr auto& LIMLIN = F_I::LIMLIN;
  static constexpr auto& AHORROLIN = F_I::AHORROLIN;
  static constexpr auto& PESOSLIN = F_I::PESOSLIN;
  static constexpr auto& LIMFLEX = F_I::LIMFLEX;
  static constexpr auto& AHORROFLEX = F_I::AHORROFLEX;
  static constexpr auto& PESOSFLEX = F_I::PESOSFLEX;
  static constexpr auto& AHORROMAX = F_I::AHORROMAX;
  static constexpr auto& PESOSMAX = F_I::PESOSMAX;
};

// The same names bound to the FOR_NUT fields, so that figures reads either table unchanged.
struct NutrientFields {
  static constexpr auto& SOLUCION = F_N::SOLUCION;
  static constexpr auto& MINIMO = F_N::MINIMO;
  static constexpr auto& MAXIMO = F_N::MAXIMO;
  static constexpr auto& ILIMITADO = F_N::ILIMITADO;
  static constexpr auto& LIMLIN = F_N::LIMLIN;
  static constexpr auto& AHORROLIN = F_N::AHORROLIN;
  static constexpr auto& PESOSLIN = F_N::PESOSLIN;
  static constexpr auto& LIMFLEX = F_N::LIMFLEX;
  static constexpr auto& AHORROFLEX = F_N::AHORROFLEX;
  static constexpr auto& PESOSFLEX = F_N::PESOSFLEX;
  static constexpr auto& AHORROMAX = F_N::AHORROMAX;
  static constexpr auto& PESOSMAX = F_N::PESOSMAX;
};

}  // namespace

// An exact comparison: a minimum equal to the level without limits does not bind.
bool bindsAtMinimum(double minimo, double ilimitado) {
  // No tolerance applies here, unlike the realEqual test on the savings in walkSensitivity.
  return minimo > ilimitado;
}

void walkSensitivity(const ReportTables& t, std::int16_t complex,
                     const std::function<void(const SensitivityFormula&)>& each) {
  // One set of lookups, built once, serves both passes of every formula.
  FormulaLookups lookups(t, complex);
  forEachSelectedFormula(t, complex, [&](const FormulaHead& head) {
    SensitivityFormula formula;
    formula.head = head;
    forEachFormulaIngredient(lookups, head, LineOrder::ingredient,
                             [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                               if (F_I::ACTIVO.get(fi) == 0 || ING::DISPONIBLE.get(ing) == 0)
                                 return;
                               // A saving within rounding noise of zero is no saving.
                               if (runtime::realEqual(F_I::AHORROMAX.get(fi), 0)) return;
                               SensitivityRow row = figures<IngredientFields>(fi);
                               row.code = ING::CODIGO.get(ing);
                               row.name = ING::NOMBRE.get(ing);
                               formula.ingredients.push_back(std::move(row));
                             });
    // The predicate sees only the FOR_NUT record and drops lines whose AHORROMAX is within
    // realEqual of zero, the same test the ingredient pass applies.
    forEachFormulaNutrient(
        lookups, head,
        [](tables::F_N::ConstRecord fn) { return !runtime::realEqual(F_N::AHORROMAX.get(fn), 0); },
        [&](tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut) {
          SensitivityRow row = figures<NutrientFields>(fn);
          row.code = NUT::CODIGO.get(nut);
          row.name = NUT::NOMBRE.get(nut);
          formula.nutrients.push_back(std::move(row));
        });
    // Ingredients are complete before nutrients, and both are complete before the callback. A
    // formula with no rows in either list is still passed on.
    each(formula);
  });
}

std::vector<SensitivityFormula> loadSensitivity(const ReportTables& t, std::int16_t complex) {
  std::vector<SensitivityFormula> formulas;
  walkSensitivity(t, complex, [&](const SensitivityFormula& f) { formulas.push_back(f); });
  return formulas;
}

}  // namespace reports::data
