#include "platform/sheet/entry.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace sheet {

bool enterTyped(Worksheet& ws, int row, int col, std::string_view input, Notation notation) {
  if (input.empty()) {
    ws.clearContent(row, col);
    return true;
  }
  if (input.front() == '=') {
    const std::string_view body = input.substr(1);
    if (body.find_first_not_of(' ') == std::string_view::npos) return false;
    // A report enters the same formula down a column: once canonical, it needs no parsing.
    if (notation == Notation::A1 && ws.setKnownFormula(row, col, body)) return true;
    const auto a1 =
        notation == Notation::R1C1 ? formula::fromR1C1(body, row, col) : formula::canonical(body);
    if (!a1) return false;
    ws.setFormula(row, col, *a1);
    return true;
  }
  if (input.front() == '\'') {
    ws.setValue(row, col, CellValue::ofText(std::string(input.substr(1))));
    return true;
  }
  if (const auto d = plainNumber(input)) {
    ws.setValue(row, col, CellValue::ofNumber(*d == 0 ? 0.0 : *d));
    return true;
  }
  // Only texts of the truth words' lengths are upper-cased, and only those starting as every
  // error text does are looked up: most texts entered are names.
  if (input.size() == 4 || input.size() == 5) {
    const std::string up = text::upper(input);
    if (up == "TRUE" || up == "FALSE") {
      ws.setValue(row, col, CellValue::ofBoolean(up == "TRUE"));
      return true;
    }
  }
  if (const auto e = input.front() == '#' ? errorFromText(input) : std::nullopt) {
    ws.setValue(row, col, CellValue::ofError(*e));
    return true;
  }
  ws.setValue(row, col, CellValue::ofText(std::string(input)));
  return true;
}

std::string formulaText(const Worksheet& ws, int row, int col, Notation notation) {
  const CellRef c = ws.find(row, col);
  if (!c) return {};
  if (c.isFormula()) {
    const std::string a1 = c.formulaBody();
    return std::string("=").append(notation == Notation::R1C1 ? formula::toR1C1(a1, row, col) : a1);
  }
  return displayText(c.value());
}

}  // namespace sheet
