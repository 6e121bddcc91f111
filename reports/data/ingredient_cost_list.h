#pragma once
// Every ingredient of a complex in code order with its type label, unit, availability and
// price: what the ingredient cost list workbook and its text twin print.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct IngredientCost {
  std::int16_t code = 0;  // ING:CODIGO
  std::string name;       // ING:NOMBRE, 25 characters
  std::uint8_t tipo = 0;  // ING:TIPO
  // The label of the type when it is 1 to 6 (empty when velm.ini has none); no label for any
  // other type.
  std::optional<std::string> label;
  bool kilos = false;         // ING:UNIDAD is the capital letter K
  double disponibilidad = 0;  // ING:DISPONIBILIDAD
  double precio = 0;          // ING:PRECIO
};

// The label of type n (1 to 6), asked for afresh for every ingredient.
using TypeLabels = std::function<std::string(int)>;

// Reads INGREDIENTES from `complex` on in code order to the end of the table and hands each
// ingredient of the complex to `each` as soon as it is read.
void walkIngredientCosts(const ReportTables& tables, std::int16_t complex, const TypeLabels& labels,
                         const std::function<void(const IngredientCost&)>& each);

std::vector<IngredientCost> loadIngredientCosts(const ReportTables& tables, std::int16_t complex,
                                                const TypeLabels& labels);

}  // namespace reports::data
