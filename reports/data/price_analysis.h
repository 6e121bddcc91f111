#pragma once
// For each selected formula of a complex, every ingredient active in it and available, with
// its price and inclusion and the price range stored with the solution: what the price
// analysis workbook and its text twin print.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/data/formula_scan.h"

namespace reports::data {

struct PriceRow {
  std::int16_t code = 0;    // ING:CODIGO
  std::string name;         // ING:NOMBRE, all 25 characters
  double precio = 0;        // F_I:PRECIO
  double solucion = 0;      // F_I:SOLUCION
  double minSens = 0;       // F_I:MIN_SENS, the lower price
  double inclusionMin = 0;  // its inclusion
  double maxSens = 0;       // F_I:MAX_SENS, the upper price
  double inclusionMax = 0;  // its inclusion
};

struct PriceFormula {
  FormulaHead head;
  std::vector<PriceRow> rows;
};

void walkPriceAnalysis(const ReportTables& t, std::int16_t complex,
                       const std::function<void(const PriceFormula&)>& each);
std::vector<PriceFormula> loadPriceAnalysis(const ReportTables& t, std::int16_t complex);

}  // namespace reports::data
