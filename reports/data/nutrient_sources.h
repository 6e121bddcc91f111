#pragma once
// Nutrients with the value every ingredient of a complex holds for each: what the nutrient
// sources workbook and its text twin print. Nutrients in code order (all of them, or the one
// chosen), each with its ingredients in code order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

// An ingredient missing from INGREDIENTES keeps its code and has a blank name.
struct IngredientValue {
  std::int16_t code = 0;  // I_N:INGREDIENTE
  std::string name;       // ING:NOMBRE, 25 characters
  double valor = 0;       // I_N:VALOR
};

struct NutrientSources {
  std::int16_t code = 0;  // NUT:CODIGO
  std::string name;       // NUT:NOMBRE, 25 characters
  std::string unit;       // NUT:EXPRESADO, 5 characters
  std::vector<IngredientValue> ingredients;
};

// Reads NUTRIENTES in code order and hands every nutrient that `selectNutriente` chooses
// (nutrientChosen) to `each`, with the complex's values for it, as soon as it is read.
void walkNutrientSources(const ReportTables& tables, std::int16_t complex,
                         std::int16_t selectNutriente,
                         const std::function<void(const NutrientSources&)>& each);

std::vector<NutrientSources> loadNutrientSources(const ReportTables& tables, std::int16_t complex,
                                                 std::int16_t selectNutriente);

}  // namespace reports::data
