/*
 * Writes, reads and formats spreadsheet cells, each operation in up to three forms: on the active
 * cell or selection, on a range text, or on a row and column. Value writes, formulas, reads and
 * AUTOFORMAT on a range or cell first SELECT it and go on only when lastSelectTaken() reports the
 * selection taken, so they move the selection. Number formats, widths, alignments, merges and
 * filters on a range instead build the address with rangeForm, cellForm or columnForm and leave
 * the selection where it was. Every operation ends in SENDCOMMAND, SETPROPERTY or GETPROPERTY of
 * the base class.
 */
#include "office/msexcel.h"

#include "office/excel_forms.h"
#include "platform/ole/clipboard.h"
#include "platform/ole/container.h"
#include "platform/text/cp1252.h"

namespace office {

using namespace excel_forms;

// Values.

void MSEXCELCLASS::ASSIGN(std::string_view contents) {
  // The contents go to FormulaR1C1, so a text beginning with = is taken as a formula in row-column
  // notation and any other text as a value.
  SETPROPERTY("ActiveCell.FormulaR1C1", contents);
}

void MSEXCELCLASS::ASSIGN(std::string_view range, std::string_view contents) {
  SELECT(range);
  // A refused SELECT writes nothing; the same guard sits on each selecting overload below.
  if (lastSelectTaken()) ASSIGN(contents);
}

void MSEXCELCLASS::ASSIGN(std::int32_t row, std::int32_t column, std::string_view contents) {
  SELECT(row, column);
  if (lastSelectTaken()) ASSIGN(contents);
}

void MSEXCELCLASS::ASSIGNWITHFORMAT(std::int32_t row, std::int32_t column,
                                    std::string_view contents, std::string_view format) {
  SELECT(row, column);
  if (!lastSelectTaken()) return;
  // Both writes reach the one cell just selected: ASSIGN through ActiveCell and SETNUMBERFORMAT
  // through Selection.
  ASSIGN(contents);
  SETNUMBERFORMAT(format);
}

// Formulas. Whatever the clipboard held is lost, and it is left empty afterwards.

void MSEXCELCLASS::EXECFUNCTION(std::string_view contents) {
  // The text reaches the sheet by a paste at its selection, and the clipboard is emptied
  // afterwards whatever the paste answered, since SENDCOMMAND drops the answer.
  ole::putClipboardText(contents);
  SENDCOMMAND("ActiveSheet.Paste");
  ole::putClipboardText("");
}

void MSEXCELCLASS::EXECFUNCTION(std::string_view range, std::string_view contents) {
  SELECT(range);
  if (lastSelectTaken()) EXECFUNCTION(contents);
}

void MSEXCELCLASS::EXECFUNCTION(std::int32_t row, std::int32_t column, std::string_view contents) {
  SELECT(row, column);
  if (lastSelectTaken()) EXECFUNCTION(contents);
}

// Reads.

std::string MSEXCELCLASS::READ() {
  return GETPROPERTY("ActiveCell.Value");
}

std::string MSEXCELCLASS::READ(std::string_view cell) {
  SELECT(cell);
  // A refused selection answers kGetFailed padded to kAnswerWidth, the same width GETPROPERTY
  // gives a real value, so callers can compare both kinds of answer alike.
  if (!lastSelectTaken()) return text::fixed(ole::kGetFailed, kAnswerWidth);
  return READ();
}

std::string MSEXCELCLASS::READ(std::int32_t row, std::int32_t column) {
  SELECT(row, column);
  if (!lastSelectTaken()) return text::fixed(ole::kGetFailed, kAnswerWidth);
  return READ();
}

// Number formats.

void MSEXCELCLASS::SETNUMBERFORMAT(std::string_view format) {
  SETPROPERTY("Selection.NumberFormat", format);
}

void MSEXCELCLASS::SETNUMBERFORMAT(std::string_view range, std::string_view format) {
  // Unlike ASSIGN(range), the format is written straight to the addressed range and the selection
  // stays where it was.
  SETPROPERTY(rangeForm(range) + ".NumberFormat", format);
}

void MSEXCELCLASS::SETNUMBERFORMAT(std::int32_t row, std::int32_t column, std::string_view format) {
  SETPROPERTY(cellForm(row, column, ".NumberFormat"), format);
}

// Column widths.

void MSEXCELCLASS::SETCOLUMNWIDTH(std::int32_t width) {
  SETPROPERTY("Selection.Columns.ColumnWidth", number(width));
}

void MSEXCELCLASS::SETCOLUMNWIDTH(std::string_view column, std::int32_t width) {
  SETPROPERTY(columnForm(column) + ".ColumnWidth", number(width));
}

void MSEXCELCLASS::SETCOLUMNWIDTHBYNUMBER(std::int32_t column, std::int32_t width) {
  SETPROPERTY(columnForm(column) + ".ColumnWidth", number(width));
}

// Horizontal alignment.

void MSEXCELCLASS::SETHALIGNMENT(std::uint8_t alignment) {
  SETPROPERTY("Selection.HorizontalAlignment", number(alignment));
}

void MSEXCELCLASS::SETHALIGNMENT(std::string_view range, std::uint8_t alignment) {
  SETPROPERTY(rangeForm(range) + ".HorizontalAlignment", number(alignment));
}

void MSEXCELCLASS::SETHALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
  SETPROPERTY(cellForm(row, column, ".HorizontalAlignment"), number(alignment));
}

void MSEXCELCLASS::SETALIGNMENT(std::uint8_t alignment) {
  SETHALIGNMENT(alignment);
}

void MSEXCELCLASS::SETALIGNMENT(std::string_view range, std::uint8_t alignment) {
  SETHALIGNMENT(range, alignment);
}

void MSEXCELCLASS::SETALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
  SETHALIGNMENT(row, column, alignment);
}

std::uint8_t MSEXCELCLASS::GETHALIGNMENT() {
  return static_cast<std::uint8_t>(readNumber("Selection.HorizontalAlignment"));
}

std::uint8_t MSEXCELCLASS::GETHALIGNMENT(std::string_view cell) {
  return static_cast<std::uint8_t>(readNumber(rangeForm(cell) + ".HorizontalAlignment"));
}

std::uint8_t MSEXCELCLASS::GETHALIGNMENT(std::int32_t row, std::int32_t column) {
  return static_cast<std::uint8_t>(readNumber(cellForm(row, column, ".HorizontalAlignment")));
}

// GETALIGNMENT() keeps the base class's std::int32_t return type, while its overloads answer
// std::uint8_t like GETHALIGNMENT.
std::int32_t MSEXCELCLASS::GETALIGNMENT() {
  return GETHALIGNMENT();
}

std::uint8_t MSEXCELCLASS::GETALIGNMENT(std::string_view cell) {
  return GETHALIGNMENT(cell);
}

std::uint8_t MSEXCELCLASS::GETALIGNMENT(std::int32_t row, std::int32_t column) {
  return GETHALIGNMENT(row, column);
}

// Automatic formats and merges.

void MSEXCELCLASS::AUTOFORMAT(std::uint8_t format) {
  // The six 1s after the format switch on, in the object model's order, the number, font,
  // alignment, border, pattern and width parts of the autoformat.
  SENDCOMMAND("Selection.AutoFormat(" + number(format) + ",1,1,1,1,1,1)");
}

void MSEXCELCLASS::AUTOFORMAT(std::string_view range, std::uint8_t format) {
  SELECT(range);
  if (lastSelectTaken()) AUTOFORMAT(format);
}

void MSEXCELCLASS::MERGECELLS() {
  // Goes through SETMERGECELLS, so the value written is number(1); MERGECELLS(range) writes the
  // text 1 to the range without selecting it.
  SETMERGECELLS(1);
}

void MSEXCELCLASS::MERGECELLS(std::string_view range) {
  SETPROPERTY(rangeForm(range) + ".MergeCells", "1");
}

void MSEXCELCLASS::SETMERGECELLS(std::uint8_t merge) {
  SETPROPERTY("Selection.MergeCells", number(merge));
}

// Filters.

void MSEXCELCLASS::ACTIVATEFILTER() {
  SENDCOMMAND("Selection.AutoFilter");
}

void MSEXCELCLASS::ACTIVATEFILTER(std::string_view range) {
  SENDCOMMAND(rangeForm(range) + ".AutoFilter");
}

// Replacing: by name, the cell that Goto reaches is written, and only when Goto reached it;
// otherwise every whole-cell match of the active sheet.
void MSEXCELCLASS::REPLACE(std::string_view search, std::string_view replace,
                           std::uint8_t matchCase, std::uint8_t name) {
  // Only a name value of exactly 1 takes the Goto path; 0 and every other value replace across the
  // whole sheet.
  if (name == 1) {
    // Goto is issued as a read so that its answer tells whether the name was reached; the answer
    // is clipped before the comparison because GETPROPERTY pads it with blanks.
    const std::string reached = GETPROPERTY("Application.Goto(" + quoted(search) + ")");
    if (text::clip(reached) != ole::kGetFailed) ASSIGN(replace);
    return;
  }
  // The two 1s ask for whole-cell matches searched by rows, and matchCase goes in as its number.
  SENDCOMMAND("Cells.Replace(" + quoted(search) + "," + quoted(replace) + ",1,1," +
              number(matchCase) + ")");
}

// Regional settings.

std::string MSEXCELCLASS::GETREGIONALSETTING(std::int16_t setting) {
  // The answer arrives blank-padded to kAnswerWidth, as every GETPROPERTY answer does.
  return GETPROPERTY("Application.International(" + number(setting) + ")");
}

}  // namespace office
