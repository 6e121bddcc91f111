/*
 * Fills WeightedCost from OUTPUT in two full scans over K1 from zero, summing tonnes and cost per
 * block along the way. Kind 1 records become rations and kind 2 records become ingredients. The
 * weighted cost is ingredient cost over ingredient tonnes, left unset when the tonnes sum to 0.
 */
#include "reports/data/weighted_cost.h"

#include <functional>

#include "reports/data/output_scan.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace OUT = tables::OUT;

void scanKind(const OutputTable& output, std::int16_t kind,
              const std::function<void(tables::OUT::ConstRecord)>& each) {
  scanFromZero(output, OUT::K1, [&](tables::OUT::ConstRecord r) {
    // Both passes read every record and skip those of other kinds.
    if (OUT::SHORT1.get(r) == kind) each(r);
  });
}

}  // namespace

WeightedCost loadWeightedCost(const ReportTables& tables) {
  const auto& output = tables.output;
  output->useFile(classlib::kUseForWork);
  WeightedCost w;
  scanKind(output, 1, [&](tables::OUT::ConstRecord r) {
    WeightedRation row;
    row.code = OUT::SHORT2.get(r);
    row.name = OUT::STRING1.get(r);
    row.kgBatch = OUT::LONG1.get(r);
    row.tonnes = OUT::REAL1.get(r);
    row.costTn = OUT::REAL2.get(r);
    // The ration total is computed here, while the ingredient total is read from REAL3. Example:
    // 20 tonnes at 150 per tonne give 3000.
    row.totalCost = row.tonnes * row.costTn;
    w.rationTonnes += row.tonnes;
    w.rationCost += row.totalCost;
    w.rations.push_back(std::move(row));
  });
  scanKind(output, 2, [&](tables::OUT::ConstRecord r) {
    WeightedIngredient row;
    row.code = OUT::SHORT2.get(r);
    row.name = OUT::STRING1.get(r);
    row.priceKg = OUT::REAL4.get(r);
    row.tonnes = OUT::REAL1.get(r);
    row.mixPercent = OUT::REAL5.get(r);
    row.totalCost = OUT::REAL3.get(r);
    row.costPercent = OUT::REAL6.get(r);
    w.ingredientTonnes += row.tonnes;
    w.ingredientCost += row.totalCost;
    w.ingredients.push_back(std::move(row));
  });
  // An exact test: tonnes summing to any nonzero value, however small, give a quotient.
  if (w.ingredientTonnes != 0) w.weighted = w.ingredientCost / w.ingredientTonnes;
  return w;
}

}  // namespace reports::data
