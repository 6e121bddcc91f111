/*
 * Manages the workbook's sheets and the rows and columns of the active sheet. Sheets are chosen by
 * index or by name, and a name being written is cut to 31 characters. Selecting a whole row or
 * column is done as a property read whose answer is kept in OBJECT, and the insert operations
 * select first and insert only when lastSelectTaken() reports that selection taken. Widths,
 * heights and autofits on a given row or column address it directly and leave the selection alone.
 */
#include "office/excel_forms.h"
#include "office/msexcel.h"

namespace office {

using namespace excel_forms;

namespace {

constexpr std::size_t kSheetNameWidth = 31;
// The spreadsheet's codes for shifting cells down and to the right.
constexpr const char* kShiftDown = "-4121";
constexpr const char* kShiftRight = "-4161";

}  // namespace

// Sheets.

void MSEXCELCLASS::ADDSHEET(std::uint8_t count) {
  // A count of 0 adds no sheet; each sheet is added by its own Sheets.Add command.
  for (unsigned i = 0; i < count; ++i) SENDCOMMAND("Sheets.Add");
}

void MSEXCELCLASS::SELECTSHEET(std::int16_t sheet) {
  SENDCOMMAND("Sheets(" + number(sheet) + ").Select");
}

void MSEXCELCLASS::SELECTSHEETBYNAME(std::string_view sheet) {
  SENDCOMMAND("Sheets(" + quoted(sheet) + ").Select");
}

void MSEXCELCLASS::SETSHEETNAME(std::int16_t sheet, std::string_view name) {
  // The name is cut to kSheetNameWidth characters: a 40-character name is written as its first 31.
  SETPROPERTY("Sheets(" + number(sheet) + ").Name", name.substr(0, kSheetNameWidth));
}

std::string MSEXCELCLASS::GETSHEETNAME() {
  return GETPROPERTY("ActiveSheet.Name");
}

std::string MSEXCELCLASS::GETSHEETNAME(std::int32_t sheet) {
  return GETPROPERTY("Sheets(" + number(sheet) + ").Name");
}

std::int32_t MSEXCELCLASS::GETSHEETINDEX() {
  return readNumber("ActiveSheet.Index");
}

std::int32_t MSEXCELCLASS::GETSHEETINDEX(std::string_view name) {
  return readNumber("Sheets(" + quoted(name) + ").Index");
}

std::int32_t MSEXCELCLASS::GETSHEETCOUNT() {
  return readNumber("Sheets.Count");
}

// Whole rows and columns.

void MSEXCELCLASS::SELECTROW(std::int32_t row) {
  // The Select goes as a read so that its answer can be kept: GETPROPERTY pads it to 255
  // characters, so the cut leaves OBJECT exactly kObjectWidth (19) characters long before
  // INSERTROW asks lastSelectTaken().
  OBJECT = GETPROPERTY(rowForm(row) + ".Select").substr(0, kObjectWidth);
}

void MSEXCELCLASS::SELECTCOLUMN(std::string_view column) {
  OBJECT = GETPROPERTY(columnForm(column) + ".Select").substr(0, kObjectWidth);
}

void MSEXCELCLASS::SELECTCOLUMNBYNUMBER(std::int32_t column) {
  OBJECT = GETPROPERTY(columnForm(column) + ".Select").substr(0, kObjectWidth);
}

void MSEXCELCLASS::INSERTROW(std::int32_t row) {
  SELECTROW(row);
  // The new row goes in at the selected row with the existing cells shifted down; the column
  // inserts below shift to the right instead.
  if (lastSelectTaken()) SENDCOMMAND(std::string("Selection.Insert(") + kShiftDown + ")");
}

void MSEXCELCLASS::INSERTCOLUMN(std::string_view column) {
  SELECTCOLUMN(column);
  if (lastSelectTaken()) SENDCOMMAND(std::string("Selection.Insert(") + kShiftRight + ")");
}

void MSEXCELCLASS::INSERTCOLUMNBYNUMBER(std::int32_t column) {
  SELECTCOLUMNBYNUMBER(column);
  if (lastSelectTaken()) SENDCOMMAND(std::string("Selection.Insert(") + kShiftRight + ")");
}

void MSEXCELCLASS::AUTOFITCOLUMN() {
  SENDCOMMAND("Selection.Columns.AutoFit");
}

void MSEXCELCLASS::AUTOFITCOLUMN(std::string_view column) {
  // Addresses the column directly, so unlike AUTOFITCOLUMN() it neither needs nor changes a
  // selection.
  SENDCOMMAND(columnForm(column) + ".AutoFit");
}

void MSEXCELCLASS::AUTOFITCOLUMNBYNUMBER(std::int32_t column) {
  SENDCOMMAND(columnForm(column) + ".AutoFit");
}

void MSEXCELCLASS::AUTOFITROW() {
  SENDCOMMAND("Selection.Rows.AutoFit");
}

void MSEXCELCLASS::AUTOFITROW(std::int32_t row) {
  SENDCOMMAND(rowForm(row) + ".AutoFit");
}

void MSEXCELCLASS::SETROWHEIGHT(std::int32_t height) {
  SETPROPERTY("Selection.Rows.RowHeight", number(height));
}

void MSEXCELCLASS::SETROWHEIGHT(std::int32_t row, std::int32_t height) {
  SETPROPERTY(rowForm(row) + ".RowHeight", number(height));
}

std::int32_t MSEXCELCLASS::GETROWHEIGHT() {
  return readNumber("Selection.Rows.RowHeight");
}

std::int32_t MSEXCELCLASS::GETROWHEIGHT(std::int32_t row) {
  return readNumber(rowForm(row) + ".RowHeight");
}

std::int32_t MSEXCELCLASS::GETCOLUMNWIDTH() {
  return readNumber("Selection.Columns.ColumnWidth");
}

std::int32_t MSEXCELCLASS::GETCOLUMNWIDTH(std::string_view column) {
  return readNumber(columnForm(column) + ".ColumnWidth");
}

std::int32_t MSEXCELCLASS::GETCOLUMNWIDTHBYNUMBER(std::int32_t column) {
  return readNumber(columnForm(column) + ".ColumnWidth");
}

}  // namespace office
