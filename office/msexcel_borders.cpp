/*
 * Sets and reads the borders, vertical alignment and wrapping of cells, and merges ranges with
 * centring. The setters end in SETPROPERTY or SENDCOMMAND of the base class. The getters read a
 * property with readNumber and keep its low 8 bits. Borders and merging act on the selection, so
 * their range forms select first and go on only when lastSelectTaken() reports the select as
 * accepted. Alignment and wrapping address the range or cell directly and leave the selection
 * alone.
 */
#include "office/excel_forms.h"
#include "office/msexcel.h"

namespace office {

using namespace excel_forms;

namespace {

// The four edges of an outline: left, top, bottom, right.
constexpr std::int32_t kOutline[] = {7, 8, 9, 10};

}  // namespace

// Borders.

void MSEXCELCLASS::SETBORDER(std::int32_t border, std::int32_t lineStyle, std::int32_t weight,
                             std::int32_t colorIndex) {
  // For border 7 the item is ".Borders(7)"; under the prefix, each property below goes to that
  // edge of the selection.
  const std::string item = ".Borders(" + number(border) + ")";
  WITH("Selection");
  SETPROPERTY(item + ".LineStyle", number(lineStyle));
  SETPROPERTY(item + ".Weight", number(weight));
  SETPROPERTY(item + ".ColorIndex", number(colorIndex));
  ENDWITH();
}

void MSEXCELCLASS::SETBORDER(std::string_view range, std::int32_t border, std::int32_t lineStyle,
                             std::int32_t weight, std::int32_t colorIndex) {
  SELECT(range);
  // After a refused select nothing is drawn; otherwise the border would land on the previous
  // selection.
  if (lastSelectTaken()) SETBORDER(border, lineStyle, weight, colorIndex);
}

void MSEXCELCLASS::SETBORDERS(std::int32_t lineStyle, std::int32_t weight,
                              std::int32_t colorIndex) {
  // The edges go in kOutline order, each as a full SETBORDER with its own WITH and ENDWITH.
  for (const std::int32_t border : kOutline) SETBORDER(border, lineStyle, weight, colorIndex);
}

void MSEXCELCLASS::SETBORDERS(std::string_view range, std::int32_t lineStyle, std::int32_t weight,
                              std::int32_t colorIndex) {
  SELECT(range);
  if (lastSelectTaken()) SETBORDERS(lineStyle, weight, colorIndex);
}

// Vertical alignment.

void MSEXCELCLASS::SETVALIGNMENT(std::uint8_t alignment) {
  SETPROPERTY("Selection.VerticalAlignment", number(alignment));
}

void MSEXCELCLASS::SETVALIGNMENT(std::string_view range, std::uint8_t alignment) {
  // No select is needed, because the property is set on the addressed range itself.
  SETPROPERTY(rangeForm(range) + ".VerticalAlignment", number(alignment));
}

void MSEXCELCLASS::SETVALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment) {
  // For row 3, column 2 this builds "Cells(3,2).VerticalAlignment" in the form's own buffer.
  SETPROPERTY(cellForm(row, column, ".VerticalAlignment"), number(alignment));
}

std::uint8_t MSEXCELCLASS::GETVALIGNMENT() {
  // Only the low 8 bits are kept: a read of -4108 comes back as 244.
  return static_cast<std::uint8_t>(readNumber("Selection.VerticalAlignment"));
}

std::uint8_t MSEXCELCLASS::GETVALIGNMENT(std::string_view cell) {
  return static_cast<std::uint8_t>(readNumber(rangeForm(cell) + ".VerticalAlignment"));
}

std::uint8_t MSEXCELCLASS::GETVALIGNMENT(std::int32_t row, std::int32_t column) {
  return static_cast<std::uint8_t>(readNumber(cellForm(row, column, ".VerticalAlignment")));
}

// Wrapping.

void MSEXCELCLASS::SETWRAPTEXT(std::uint8_t wrapText) {
  SETPROPERTY("Selection.WrapText", number(wrapText));
}

void MSEXCELCLASS::SETWRAPTEXT(std::string_view range, std::uint8_t wrapText) {
  SETPROPERTY(rangeForm(range) + ".WrapText", number(wrapText));
}

void MSEXCELCLASS::SETWRAPTEXT(std::int32_t row, std::int32_t column, std::uint8_t wrapText) {
  SETPROPERTY(cellForm(row, column, ".WrapText"), number(wrapText));
}

std::uint8_t MSEXCELCLASS::GETWRAPTEXT() {
  return static_cast<std::uint8_t>(readNumber("Selection.WrapText"));
}

std::uint8_t MSEXCELCLASS::GETWRAPTEXT(std::string_view cell) {
  return static_cast<std::uint8_t>(readNumber(rangeForm(cell) + ".WrapText"));
}

std::uint8_t MSEXCELCLASS::GETWRAPTEXT(std::int32_t row, std::int32_t column) {
  return static_cast<std::uint8_t>(readNumber(cellForm(row, column, ".WrapText")));
}

// Merging with centring: centred first, so the merged area shows its text in the middle.

void MSEXCELCLASS::COMBINEANDCENTER(std::string_view range) {
  SELECT(range);
  // Returning here keeps both the alignment and the merge off the previous selection.
  if (!lastSelectTaken()) return;
  SETPROPERTY("Selection.HorizontalAlignment", "-4108");
  SENDCOMMAND("Selection.Merge");
}

}  // namespace office
