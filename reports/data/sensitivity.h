#pragma once
// For each selected formula of a complex, the ingredients and then the nutrients whose saving
// without limits is not zero, with the limit that binds each and the figures of the three
// relaxations: what the sensitivity workbook and its text twin print.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/formula_scan.h"

namespace reports::data {

struct SensitivityRow {
  std::int16_t code = 0;  // ING:CODIGO or NUT:CODIGO
  std::string name;       // 25 characters, blank for a missing nutrient
  double solucion = 0;
  double limit = 0;        // the binding limit: MINIMO or MAXIMO
  bool atMinimum = false;  // the limit is the minimum
  double limLin = 0;
  double ahorroLin = 0;
  double pesosLin = 0;
  double limFlex = 0;
  double ahorroFlex = 0;
  double pesosFlex = 0;
  double ilimitado = 0;
  double ahorroMax = 0;
  double pesosMax = 0;
};

struct SensitivityFormula {
  FormulaHead head;
  std::vector<SensitivityRow> ingredients;
  std::vector<SensitivityRow> nutrients;
};

// The minimum binds only when it lies strictly above the level without limits.
bool bindsAtMinimum(double minimo, double ilimitado);

void walkSensitivity(const ReportTables& t, std::int16_t complex,
                     const std::function<void(const SensitivityFormula&)>& each);
std::vector<SensitivityFormula> loadSensitivity(const ReportTables& t, std::int16_t complex);

}  // namespace reports::data
