#pragma once
// The rations and ingredients the formulation program left in OUTPUT for the weighted-cost
// reports, with the block totals and the weighted cost of production.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct WeightedRation {
  std::int16_t code = 0;     // OUT:SHORT2
  std::string name;          // OUT:STRING1, all 35 characters
  std::int32_t kgBatch = 0;  // OUT:LONG1
  double tonnes = 0;         // OUT:REAL1
  double costTn = 0;         // OUT:REAL2
  double totalCost = 0;      // tonnes * cost per tonne
};

struct WeightedIngredient {
  std::int16_t code = 0;   // OUT:SHORT2
  std::string name;        // OUT:STRING1, all 35 characters
  double priceKg = 0;      // OUT:REAL4
  double tonnes = 0;       // OUT:REAL1
  double mixPercent = 0;   // OUT:REAL5
  double totalCost = 0;    // OUT:REAL3
  double costPercent = 0;  // OUT:REAL6
};

struct WeightedCost {
  std::vector<WeightedRation> rations;          // kind 1
  std::vector<WeightedIngredient> ingredients;  // kind 2
  double rationTonnes = 0;
  double rationCost = 0;
  double ingredientTonnes = 0;
  double ingredientCost = 0;
  // Ingredient cost over ingredient tonnes; none when the tonnes add up to 0.
  std::optional<double> weighted;
};

// Two passes over the whole table in OUT:K1 order from (0, 0, 0): rations, then ingredients.
WeightedCost loadWeightedCost(const ReportTables& tables);

}  // namespace reports::data
