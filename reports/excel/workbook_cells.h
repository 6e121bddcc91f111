#pragma once
// What the two matrix imports share on the spreadsheet side: opening the workbook to read, the
// reading of one cell's text, and the messages the imports give of their own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "office/msexcel.h"

namespace reports::excel {

// A cell the spreadsheet would not give: the import stops there.
class CellNotRead : public std::runtime_error {
 public:
  CellNotRead(std::int32_t row, std::int32_t column);
  std::int32_t row;
  std::int32_t column;
};

// Opens the workbook `name` and tells whether it is now the one open: a workbook that is
// missing or cannot be read is reported (with `caption`) and gives false.
bool openToImport(office::MSEXCELCLASS& excel, std::string_view name, std::string_view caption);

// The text of cell (row, column) without its trailing blanks; throws CellNotRead when the
// spreadsheet refuses the cell.
std::string readCell(office::MSEXCELCLASS& excel, std::int32_t row, std::int32_t column);

// A message box of the import's own.
void importMessage(std::string_view caption, const std::string& text);

// "A1" for a cell given by row and column, as the messages name it.
std::string cellName(std::int32_t row, std::int32_t column);

}  // namespace reports::excel
