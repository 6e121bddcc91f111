#pragma once
// The texts of the nutrient matrix workbook: column letters, nutrient formulas turned into cell
// formulas of one ingredient column, and the strict reading of cell texts for the imports.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reports::data {

// The sheet's letters of column `column` (1 is A): A..Z, AA..ZZ, AAA... Empty below 1.
std::string columnLetters(std::int32_t column);

// A nutrient formula ("N3*0.5+N10") as the formula of the ingredient in column `column`: each
// reference to nutrient k becomes the cell of that nutrient's row (k + 4) in that column
// ("D7*0.5+D14" in D). A reference is an "N" or "n" followed by digits and not standing right
// after a letter, digit, "_" or ".", so function names such as MIN stay as they are. The text
// is taken whole, without trailing blanks.
std::string matrixFormula(std::string_view formula, std::string_view column);

// A cell's text read strictly: the whole text, blanks around it aside, is one decimal number
// (a "," counting as the decimal point); nullopt for an empty text, any other text, or a value
// that is not finite.
std::optional<double> cellValue(std::string_view text);

// A cell's text as a record code.
struct CellCode {
  enum class Kind {
    None,     // empty, not a number, or 0: no code at all
    Refused,  // a number that is no code (fraction, or outside 1..32767)
    Code,
  };
  Kind kind = Kind::None;
  std::int16_t code = 0;
};
CellCode cellCode(std::string_view text);

}  // namespace reports::data
