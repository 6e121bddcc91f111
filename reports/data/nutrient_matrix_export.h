#pragma once
// The nutrient matrix of a complex as the export workbook lays it out: the names of nutrient
// codes 1 to 300, and per ingredient of the complex (in code order) its code, name, price and
// the contents stored for it, each either a value or a nutrient formula.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

inline constexpr int kMatrixNutrients = 300;

struct MatrixContent {
  std::int16_t nutrient = 0;  // I_N:NUTRIENTE, 1 or more (may be above 300)
  // The nutrient formula (without trailing blanks) when the content is computed from other
  // nutrients; empty when it is the stored value.
  std::string formula;
  double valor = 0;  // I_N:VALOR

  bool computed() const { return !formula.empty(); }
};

struct MatrixColumn {
  std::int16_t code = 0;                // ING:CODIGO
  std::string name;                     // ING:NOMBRE, all 25 characters
  double precio = 0;                    // ING:PRECIO
  std::vector<MatrixContent> contents;  // in nutrient-code order
};

struct NutrientMatrixExport {
  // Index k - 1: the name of nutrient code k (all 25 characters), nullopt where NUTRIENTES has
  // no such code.
  std::vector<std::optional<std::string>> names;
  std::vector<MatrixColumn> columns;
};

NutrientMatrixExport loadNutrientMatrixExport(const ReportTables& tables, std::int16_t complex);

}  // namespace reports::data
