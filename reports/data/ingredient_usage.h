#pragma once
// Which active formulas of a complex use each ingredient, and what their production consumes:
// what the ingredient usage workbook and its text twin print. One block per ingredient of the
// complex that at least one active formula uses with a non-zero inclusion, in code order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct UsageRow {
  std::int16_t formula = 0;  // F_I:FORMULA
  std::string nombre;        // FOR:NOMBRE, all 35 characters
  double solucion = 0;       // F_I:SOLUCION, percent
  double produccion = 0;     // FOR:PRODUCCION, tonnes
  double consumo = 0;        // kilograms, or tonnes for an ingredient counted in "T"
};

struct UsageBlock {
  std::int16_t code = 0;  // ING:CODIGO
  std::string name;       // ING:NOMBRE, all 25 characters
  double precio = 0;      // ING:PRECIO
  std::string unidad;     // ING:UNIDAD, one character
  std::vector<UsageRow> rows;
  double total = 0;  // the consumptions added in row order
};

// What one formula line consumes of the ingredient.
struct Consumption {
  std::string_view unidad;
  double base = 0;     // FOR:BASE
  double matSeca = 0;  // ING:MATSECA
  double solucion = 0;
  double sinRedondeos = 0;
  double produccion = 0;
};
double consumption(const Consumption& c);

void walkIngredientUsage(const ReportTables& t, std::int16_t complex,
                         const std::function<void(const UsageBlock&)>& each);
std::vector<UsageBlock> loadIngredientUsage(const ReportTables& t, std::int16_t complex);

}  // namespace reports::data
