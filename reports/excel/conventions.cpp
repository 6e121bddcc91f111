/*
 * Writes cells in the styles the Excel report routines share, and turns a number or a table text
 * into what a cell should receive. Each writer makes its style calls right after the ASSIGN they
 * belong to, so the order of calls on the spreadsheet object matters. cellNumber and cellText are
 * called per cell by the routines, just before the value is handed over.
 */
#include "reports/excel/conventions.h"

#include <cmath>
#include <limits>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace reports::excel {

void writeFormulaHeading(office::MSEXCELCLASS& excel, std::int32_t row, const FormulaHeading& h,
                         std::int32_t batchColumn, bool bold) {
  // Bold is applied straight after each assignment, so it follows the cell just written.
  const auto cell = [&](std::int32_t r, std::int32_t c, const std::string& value) {
    excel.ASSIGN(r, c, value);
    if (bold) excel.SETBOLD(1);
  };
  cell(row, 1, "Complejo: " + std::string(h.auxComplejo));
  cell(row + 1, 1, "Empresa: " + std::string(h.auxEmpresa));
  // The accented literal goes through text::ansi. The code takes picture N4 and the batch takes
  // N5.
  cell(row + 2, 1,
       text::ansi("Ración: ") + runtime::format(h.codigo, "N4") + " " + std::string(h.nombre));
  // The batch shares the ration's row, row + 2, but sits in the column the caller chose.
  cell(row + 2, batchColumn, "Batch: " + runtime::format(h.batch, "N5") + " Kgs.");
}

void writeHeadingCell(office::MSEXCELCLASS& excel, std::int32_t row, std::int32_t column,
                      std::string_view text) {
  excel.ASSIGN(row, column, text);
  excel.SETBOLD(1);
  excel.SETPROPERTY("Selection.Interior.ColorIndex", "16");
  excel.SETPROPERTY("Selection.Font.ColorIndex", "2");
  excel.SETHALIGNMENT(3);
}

void setColumnWidths(office::MSEXCELCLASS& excel,
                     std::initializer_list<std::pair<const char*, std::int32_t>> widths) {
  // Forwards to the span overload, so both forms set widths through one loop.
  setColumnWidths(excel, std::span(widths.begin(), widths.size()));
}

void setColumnWidths(office::MSEXCELCLASS& excel,
                     std::span<const std::pair<const char*, std::int32_t>> widths) {
  for (const auto& [column, width] : widths) excel.SETCOLUMNWIDTH(column, width);
}

text::NumberChars cellNumber(double value) {
  // A cell holds no figure beyond this one. A larger one, like NaN or an infinity, goes in as
  // the error value of a failed calculation, never as a number the file cannot carry.
  constexpr double kLargestCellNumber = 9.99999999999999e307;
  // Only finite values are tested. NaN and infinities pass through as they are, and a finite value
  // past the limit becomes NaN. Example: 1e308 or -1e308 both exceed 9.99999999999999e307 in
  // magnitude and go in as NaN.
  if (std::isfinite(value) && std::fabs(value) > kLargestCellNumber)
    return text::NumberChars(std::numeric_limits<double>::quiet_NaN());
  return text::NumberChars(value);
}

namespace {

// Only ASCII letters upper-case to ASCII letters in Windows-1252, so the truth words are
// recognised without upper-casing the whole text.
bool isWord(std::string_view text, std::string_view upperWord) {
  if (text.size() != upperWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a to z are folded. Bytes from 0x80 up are compared unchanged.
    const char c = text[i] >= 'a' && text[i] <= 'z' ? char(text[i] - 'a' + 'A') : text[i];
    if (c != upperWord[i]) return false;
  }
  return true;
}

}  // namespace

// The text is kept as it is when it is empty, or when it starts with a letter (ASCII, or a byte
// from 0xC0 up) and is not TRUE or FALSE in any case. Anything else gets the apostrophe. Examples:
// "12" gives "'12", "=A1" gives "'=A1", "true  " gives "'true  ", an all-space text gives an
// apostrophe first, and "Maíz" stays as it is.
std::string cellText(std::string_view tableText) {
  const auto letter = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
  };
  // For an all-space text the result is npos, so the clipped view is empty and cannot match either
  // truth word.
  const std::size_t end = tableText.find_last_not_of(' ');
  const std::string_view clipped =
      end == std::string_view::npos ? std::string_view() : tableText.substr(0, end + 1);
  const bool keepsItself = !tableText.empty() && letter(static_cast<unsigned char>(tableText[0])) &&
                           !isWord(clipped, "TRUE") && !isWord(clipped, "FALSE");
  if (keepsItself || tableText.empty()) return std::string(tableText);
  return "'" + std::string(tableText);
}

}  // namespace reports::excel
