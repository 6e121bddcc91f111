/*
 * Builds one SolutionBlock per formula of the selected-formula scan of a complex and hands it on.
 * Walk holds one set of lookups and a copy of the options for the whole scan. For each head, block
 * runs the optional dry-matter pass in ingredient order, then the ingredient pass in sort-key
 * order, which fills lines and the used totals, then the optional nutrient pass. walkSolution
 * streams the blocks to a callback, and loadSolution collects copies of them.
 */
#include "reports/data/solution.h"

#include <utility>

#include "reports/data/formula_scan.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace F_I = tables::F_I;
namespace ING = tables::ING;
namespace F_N = tables::F_N;
namespace NUT = tables::NUT;

IngredientRow ingredientRow(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing,
                            std::int16_t batch) {
  IngredientRow row;
  row.code = ING::CODIGO.get(ing);
  row.name = ING::NOMBRE.get(ing);
  row.matSeca = ING::MATSECA.get(ing);
  row.solucion = F_I::SOLUCION.get(fi);
  row.precio = F_I::PRECIO.get(fi);
  row.minSens = F_I::MIN_SENS.get(fi);
  row.maxSens = F_I::MAX_SENS.get(fi);
  row.minimo = F_I::MINIMO.get(fi);
  row.maximo = F_I::MAXIMO.get(fi);
  // AHORROMAX is negated, so -12.5 is stored as 12.5.
  row.limitCost = -F_I::AHORROMAX.get(fi);
  // The SHORT batch becomes double through the product with solucion. Example: batch 2000 and
  // solucion 12.5 give 250 kilos.
  row.kilos = batch * row.solucion / 100;
  // solucion per cent of 1000 kg is solucion * 10 kg, times the price per kilogram. Example: 12.5
  // * 10 * 0.3 = 37.5.
  row.costoTn = row.solucion * 10 * row.precio;
  return row;
}

bool takes(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
  return F_I::ACTIVO.get(fi) != 0 && ING::DISPONIBLE.get(ing) != 0;
}

class Walk {
 public:
  Walk(const ReportTables& t, std::int16_t complex, const SolutionOptions& o)
      : lookups_(t, complex), options_(o) {}

  void run(const std::function<void(const SolutionBlock&)>& each) {
    forEachSelectedFormula(lookups_.tables(), lookups_.complex(),
                           [&](FormulaHead head) { each(block(std::move(head))); });
  }

 private:
  SolutionBlock block(FormulaHead head) {
    SolutionBlock b;
    // The head is copied into the FormulaHead base first, because the passes below take b as the
    // head to scan.
    static_cast<FormulaHead&>(b) = std::move(head);
    // This pass sums every ingredient line whatever its ACTIVO or DISPONIBLE, unlike the
    // ingredient pass, which filters with takes.
    if (options_.dryMatter) b.dryMatter = dryMatter(b);
    ingredientPass(b);
    if (options_.nutrients) nutrientPass(b);
    return b;
  }

  DryMatterTotals dryMatter(const SolutionBlock& b) {
    DryMatterTotals totals;
    forEachFormulaIngredient(lookups_, b, LineOrder::ingredient,
                             [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                               const double solucion = F_I::SOLUCION.get(fi);
                               totals.kilos += solucion;
                               totals.matSecaSum += solucion * ING::MATSECA.get(ing);
                               totals.costo += solucion * F_I::PRECIO.get(fi) * 10;
                             });
    // Each quotient stays nullopt when its divisor is zero. Example: kilos 100 and matSecaSum 8800
    // give average 88, and base 90 then gives kilosPerDryKilo of about 1.0227.
    if (totals.kilos != 0) {
      const double average = totals.matSecaSum / totals.kilos;
      totals.average = average;
      if (average != 0) {
        totals.kilosPerDryKilo = b.base / average;
        totals.adjustedCost = totals.costo * b.base / average;
      }
    }
    return totals;
  }

  // Used and rejected lines come from one pass in the sort key's order.
  void ingredientPass(SolutionBlock& b) {
    forEachFormulaIngredient(lookups_, b, LineOrder::sortKey,
                             [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
                               if (!takes(fi, ing)) return;
                               b.lines.push_back(ingredientRow(fi, ing, b.batch));
                               const IngredientRow& row = b.lines.back();
                               // Rejected lines (solucion 0 or below) stay in lines but add
                               // nothing to the used totals.
                               if (row.used()) {
                                 b.used.percent += row.solucion;
                                 b.used.costoTn += row.solucion * 10 * row.precio;
                               }
                             });
    // Kilos come from the summed percent. Example: batch 2000 and percent 99.5 give 1990.
    b.used.kilos = static_cast<double>(b.batch) * b.used.percent / 100;
  }

  void nutrientPass(SolutionBlock& b) {
    forEachFormulaNutrient(
        lookups_, b, [](tables::F_N::ConstRecord) { return true; },
        [&](tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut) {
          NutrientRow row;
          row.code = NUT::CODIGO.get(nut);
          row.name = NUT::NOMBRE.get(nut);
          row.unit = NUT::EXPRESADO.get(nut);
          row.solucion = F_N::SOLUCION.get(fn);
          row.minimo = F_N::MINIMO.get(fn);
          row.maximo = F_N::MAXIMO.get(fn);
          row.requirementCost = -F_N::AHORROMAX.get(fn);
          b.nutrients.push_back(std::move(row));
        });
  }

  FormulaLookups lookups_;
  // A copy, so the caller's options can change after construction without affecting this walk.
  SolutionOptions options_;
};

}  // namespace

void walkSolution(const ReportTables& tables, std::int16_t complex, const SolutionOptions& options,
                  const std::function<void(const SolutionBlock&)>& each) {
  Walk(tables, complex, options).run(each);
}

std::vector<SolutionBlock> loadSolution(const ReportTables& tables, std::int16_t complex,
                                        const SolutionOptions& options) {
  std::vector<SolutionBlock> blocks;
  walkSolution(tables, complex, options, [&](const SolutionBlock& b) { blocks.push_back(b); });
  return blocks;
}

}  // namespace reports::data
