/*
 * Builds, for each formula that the selected-formula scan of a complex yields, a PriceFormula
 * holding one row per ingredient line that is active and whose ingredient is available. Each row
 * copies the price, the solution and the sensitivity price range with its inclusions.
 * walkPriceAnalysis hands each formula to the callback as soon as its lines are read, and
 * loadPriceAnalysis collects copies of them into a vector.
 */
#include "reports/data/price_analysis.h"

#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace F_I = tables::F_I;
namespace ING = tables::ING;

}  // namespace

void walkPriceAnalysis(const ReportTables& t, std::int16_t complex,
                       const std::function<void(const PriceFormula&)>& each) {
  // One set of lookups is built before the scan and serves every formula in it.
  FormulaLookups lookups(t, complex);
  forEachSelectedFormula(t, complex, [&](const FormulaHead& head) {
    PriceFormula formula;
    formula.head = head;
    forEachFormulaIngredient(lookups, head, LineOrder::ingredient,
                             [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                               // Inactive lines and unavailable ingredients are skipped. A formula
                               // with no line left still reaches the callback, with empty rows.
                               if (F_I::ACTIVO.get(fi) == 0 || ING::DISPONIBLE.get(ing) == 0)
                                 return;
                               PriceRow row;
                               row.code = ING::CODIGO.get(ing);
                               row.name = ING::NOMBRE.get(ing);
                               row.precio = F_I::PRECIO.get(fi);
                               row.solucion = F_I::SOLUCION.get(fi);
                               row.minSens = F_I::MIN_SENS.get(fi);
                               row.inclusionMin = F_I::INCLUSIONMIN.get(fi);
                               row.maxSens = F_I::MAX_SENS.get(fi);
                               row.inclusionMax = F_I::INCLUSIONMAX.get(fi);
                               formula.rows.push_back(std::move(row));
                             });
    // The callback gets a reference to this local, which ends when the lambda returns, so a caller
    // that keeps it must copy it.
    each(formula);
  });
}

std::vector<PriceFormula> loadPriceAnalysis(const ReportTables& t, std::int16_t complex) {
  std::vector<PriceFormula> formulas;
  walkPriceAnalysis(t, complex, [&](const PriceFormula& f) { formulas.push_back(f); });
  return formulas;
}

}  // namespace reports::data
