#pragma once
// The nutrient matrix workbook and its two imports: the workbook in the export's layout named in
// velm.ini, and the fixed "matrizcl.xls" in its own layout.
#include <cstdint>

#include "office/msexcel.h"
#include "reports/data/nutrient_matrix.h"

namespace reports::excel {

void exportNutrientMatrix(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex);
void importNutrientMatrix(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex);
void importMatrixWorkbook(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex);

}  // namespace reports::excel
