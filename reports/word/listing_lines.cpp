/*
 * Builds the fixed-width pieces of the ingredient and nutrient listings: names, units and class
 * labels go through field, and numbers through their pictures, so each piece has a known width.
 */
#include "reports/word/listing_lines.h"

#include "platform/text/cp1252.h"
#include "reports/word/conventions.h"

namespace reports::word {

namespace {

constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kUnitWidth = 5;
constexpr std::size_t kClassWidth = 15;

// A table text at its field width, on one line whatever it holds.
std::string field(std::string_view stored, std::size_t width) {
  // The text is fixed to its width first; tableText only swaps control bytes for blanks, so the
  // width holds.
  return tableText(text::fixed(stored, width));
}

}  // namespace

void openingLinesWithGap(office::MSWORDCLASS& word, std::string_view auxComplejo,
                         std::string_view auxEmpresa) {
  word.SENDTEXT("Complejo: " + tableText(auxComplejo) + std::string(kLineEnd));
  word.SENDTEXT("Empresa: " + tableText(auxEmpresa) + std::string(kLineEnd) +
                std::string(kLineEnd));
}

std::string headingLine(double code, std::string_view name, std::string_view rest) {
  return trimmed(code, "N4") + " " + field(name, kNameWidth) + " " + std::string(rest);
}

std::string nutrientEntry(const data::NutrientValue& n) {
  // 4 + 1 + 25 + 1 + 5 + 1 + 17 + 7 blanks makes the 61 characters.
  return pictured(n.code, "N4") + " " + field(n.name, kNameWidth) + " " +
         field(n.unit, kUnitWidth) + " " + pictured(n.valor, "N17.3") + std::string(7, ' ');
}

std::string ingredientEntry(const data::IngredientValue& i) {
  // 4 + 1 + 25 + 1 + 17 + 6 blanks makes the 54 characters.
  return pictured(i.code, "N4") + " " + field(i.name, kNameWidth) + " " +
         pictured(i.valor, "N17.3") + std::string(6, ' ');
}

std::string costHeading() {
  return text::ansi(
      "Cód. Nombre                     Clase         Unidad  Disponiblilidad  Precio .");
}

std::string costRowStart(const data::IngredientCost& row) {
  // A type without a label shows blanks; a long label is cut to the column.
  const std::string auxClase =
      row.label ? field(*row.label, kClassWidth) : std::string(kClassWidth, ' ');
  // 4 + 1 + 25 + 1 + 15 + 1 gives 47 characters; with the 5 of the unit and the 13 + 1 + 13 of
  // costRowEnd, the row comes to 79.
  return pictured(row.code, "N4") + " " + field(row.name, kNameWidth) + " " + auxClase + " ";
}

std::string_view costUnit(const data::IngredientCost& row) {
  return row.kilos ? "Kgs. " : "Tns. ";
}

std::string costRowEnd(const data::IngredientCost& row) {
  return pictured(row.disponibilidad, "N13") + " " + pictured(row.precio, "N$13.3");
}

}  // namespace reports::word
