#pragma once
// The nutrient matrix of a complex as stored: one column per nutrient (every nutrient, in code
// order), one row per available ingredient (in name order), and the values ING_NUT holds.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct MatrixViewColumn {
  std::int16_t code = 0;  // NUT:CODIGO
  std::string name;       // NUT:NOMBRE, 25 characters
};

struct MatrixViewRow {
  std::int16_t code = 0;  // ING:CODIGO
  std::string name;       // ING:NOMBRE, 25 characters
  // (index into the columns, I_N:VALOR) in nutrient-code order; a value of a nutrient that
  // NUTRIENTES does not hold has no column and is left out.
  std::vector<std::pair<std::size_t, double>> values;
};

// Reads NUTRIENTES whole and hands the columns to `columns`, then reads the available
// ingredients of `complex` and hands each row to `each` as soon as it is read (the row object
// is reused from one call to the next).
void walkMatrixView(const ReportTables& tables, std::int16_t complex,
                    const std::function<void(const std::vector<MatrixViewColumn>&)>& columns,
                    const std::function<void(const MatrixViewRow&)>& each);

struct MatrixView {
  std::vector<MatrixViewColumn> columns;
  std::vector<MatrixViewRow> rows;
};
MatrixView loadMatrixView(const ReportTables& tables, std::int16_t complex);

}  // namespace reports::data
