#pragma once
// The tagged ingredients of a complex with the nutrient values stored for each: what the
// ingredient nutrient workbook and its text twin print. Ingredients in code order, each with
// its values in nutrient-code order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

// A nutrient missing from NUTRIENTES keeps its code and has a blank name and unit.
struct NutrientValue {
  std::int16_t code = 0;  // I_N:NUTRIENTE
  std::string name;       // NUT:NOMBRE, 25 characters
  std::string unit;       // NUT:EXPRESADO, 5 characters
  double valor = 0;       // I_N:VALOR
};

struct TaggedIngredient {
  std::int16_t code = 0;  // ING:CODIGO
  std::string name;       // ING:NOMBRE, 25 characters
  double precio = 0;      // ING:PRECIO
  std::vector<NutrientValue> nutrients;
};

// Reads INGREDIENTES of `complex` in code order, keeps those TAGING holds, and hands each to
// `each` with its nutrient values as soon as it is read.
void walkTaggedIngredients(const ReportTables& tables, std::int16_t complex,
                           const std::function<void(const TaggedIngredient&)>& each);

std::vector<TaggedIngredient> loadTaggedIngredients(const ReportTables& tables,
                                                    std::int16_t complex);

}  // namespace reports::data
