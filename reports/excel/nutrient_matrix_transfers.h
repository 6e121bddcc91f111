#pragma once
// The nutrient matrix workbook and its two imports: the workbook in the export's layout named in
// velm.ini, and the fixed "matrizcl.xls" in its own layout.
#include <cstdint>
#include <string_view>

#include "office/msexcel.h"
#include "reports/data/nutrient_matrix_export.h"

namespace reports::excel {

void exportNutrientMatrix(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex);
// The imports: false when the workbook could not be opened, the tables could not be used, a
// cell could not be read or a batch could not be written (each told to the user). Values and
// records left out with a warning do not make an import fail.
// `velmIni` is the file whose key "planilla" names the workbook.
bool importNutrientMatrix(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex, std::string_view velmIni);
bool importMatrixWorkbook(office::MSEXCELCLASS& excel, const data::ReportTables& tables,
                          std::int16_t complex);

}  // namespace reports::excel
