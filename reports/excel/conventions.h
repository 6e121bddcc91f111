#pragma once
// What the Excel report routines share: the formula heading block, the heading cell style, the
// column widths at the end.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "office/msexcel.h"
#include "platform/text/number.h"

namespace reports::excel {

// The three heading rows of a formula's block from row `row`: complex, company, then the
// formula code and name with the batch cell in column `batchColumn`. Each cell is set bold
// when `bold`.
struct FormulaHeading {
  std::string_view auxComplejo;
  std::string_view auxEmpresa;
  std::int16_t codigo = 0;
  std::string_view nombre;  // all 35 characters
  std::int16_t batch = 0;
};
void writeFormulaHeading(office::MSEXCELCLASS& excel, std::int32_t row,
                         const FormulaHeading& heading, std::int32_t batchColumn, bool bold);

// A column heading: bold white text on grey, centred.
void writeHeadingCell(office::MSEXCELCLASS& excel, std::int32_t row, std::int32_t column,
                      std::string_view text);

// Column widths in the order given.
void setColumnWidths(office::MSEXCELCLASS& excel,
                     std::initializer_list<std::pair<const char*, std::int32_t>> widths);
void setColumnWidths(office::MSEXCELCLASS& excel,
                     std::span<const std::pair<const char*, std::int32_t>> widths);

// A number as the routines hand it to a cell (a text of its own buffer: it lives until the end
// of the statement that makes it).
text::NumberChars cellNumber(double value);

// A text read from a table as it goes into a cell: it must stay that text. A cell takes what
// is typed into it as a formula, number, boolean or error when it looks like one, so such a
// text gets the leading apostrophe that makes it plain text (the apostrophe is not stored).
std::string cellText(std::string_view tableText);

}  // namespace reports::excel
