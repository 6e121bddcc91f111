#pragma once
// For each selected formula of a complex, the nutrients of its solution and the share of each
// nutrient's level that every ingredient carrying it contributes: what the nutrient
// participation workbook and its text twin print.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/formula_scan.h"

namespace reports::data {

struct ContributionRow {
  double solucion = 0;           // F_I:SOLUCION
  std::int16_t ingrediente = 0;  // F_I:INGREDIENTE
  std::string name;              // ING:NOMBRE, all 25 characters
  double contribucion = 0;       // percent of the nutrient's level
  double valor = 0;              // I_N:VALOR
};

struct ParticipationNutrient {
  std::int16_t code = 0;  // NUT:CODIGO
  std::string name;       // NUT:NOMBRE, 25 characters (blank when missing)
  std::string unit;       // NUT:EXPRESADO, 5 characters
  double solucion = 0;    // F_N:SOLUCION
  std::vector<ContributionRow> rows;
};

struct ParticipationFormula {
  FormulaHead head;
  std::vector<ParticipationNutrient> nutrients;
};

// The share of a nutrient's level that one ingredient contributes.
struct Contribution {
  double base = 0;  // FOR:BASE
  double matSeca = 0;
  double solucion = 0;  // F_I:SOLUCION
  double sinRedondeos = 0;
  double valor = 0;          // I_N:VALOR
  double nutrientLevel = 0;  // F_N:SOLUCION
};
double contribution(const Contribution& c);

void walkNutrientParticipation(const ReportTables& t, std::int16_t complex,
                               const std::function<void(const ParticipationFormula&)>& each);
std::vector<ParticipationFormula> loadNutrientParticipation(const ReportTables& t,
                                                            std::int16_t complex);

}  // namespace reports::data
