/*
 * Tests the text helpers used between the nutrient matrix and a spreadsheet. columnLetters spells
 * column numbers as letters. matrixFormula rewrites nutrient references N<k> into cells of a
 * column. cellValue parses a cell's text as a number. cellCode sorts a cell into a code, no code,
 * or a refused code. All four are plain functions and the tests touch no files.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/data/matrix_text.h"

namespace reports::data {
namespace {

// The letters count on like digits with no zero: 26 is Z, 27 is AA, 702 (26 + 26 x 26) is ZZ and
// 703 is AAA; zero and negatives give nothing.
TEST(ColumnLetters, CountsOnPastTheTwoLetterColumns) {
  const struct {
    int column;
    const char* letters;
  } cases[] = {{1, "A"},       {3, "C"},   {26, "Z"},   {27, "AA"},   {29, "AC"},
               {52, "AZ"},     {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {728, "AAZ"},
               {16384, "XFD"}, {0, ""},    {-3, ""}};
  for (const auto& c : cases) EXPECT_EQ(columnLetters(c.column), c.letters) << c.column;
}

// Nutrient k goes to row k + 4, so N3 becomes D7 and N0 becomes B4. N1048572 reaches row 1048576
// and is rewritten, while N1048573 would go past it and is kept as written. Lower-case n counts,
// and trailing blanks are dropped.
TEST(MatrixFormula, TurnsNutrientReferencesIntoCellsOfTheColumn) {
  // Long enough to show that a formula of 50 characters or more is not cut short.
  const std::string sixty = "N1+N2+N3+N4+N5+N6+N7+N8+N9+N10+N11+N12+N13+N14+N15+N16+N1";
  ASSERT_GE(sixty.size(), 50u);
  const struct {
    const char* formula;
    const char* column;
    std::string expected;
  } cases[] = {
      {"N3*0.5+N10", "D", "D7*0.5+D14"},
      {"n12", "C", "C16"},
      {"MIN(N1,N2)", "D", "MIN(D5,D6)"},
      {"MIN(N1)", "D", "MIN(D5)"},
      {"N3*0.5+N10          ", "AC", "AC7*0.5+AC14"},  // trailing blanks of the field
      {"N0", "B", "B4"},
      {"(N1+N2)/2", "AAA", "(AAA5+AAA6)/2"},
      {"SIN(N1)", "C", "SIN(C5)"},          // an N right before "(" is no reference
      {"LN(N2)", "C", "LN(C6)"},            // N after a letter is part of a name
      {"X_N1+A.N2+N", "C", "X_N1+A.N2+N"},  // after "_" or ".", or no digit: kept
      {"2N1", "C", "2N1"},                  // after a digit: part of a number
      {"N99999999999999999999", "C", "N99999999999999999999"},  // no such row
      {"N1048572", "C", "C1048576"},
      {"N1048573", "C", "N1048573"},
      {"", "C", ""},
      {"   ", "C", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matrixFormula(c.formula, c.column), c.expected) << c.formula;
  }
  // A long formula is kept whole.
  const std::string expected = "C5+C6+C7+C8+C9+C10+C11+C12+C13+C14+C15+C16+C17+C18+C19+C20+C5";
  EXPECT_EQ(matrixFormula(sixty, "C"), expected);
}

// Either a comma or a dot is taken as the decimal mark, with spaces around, a sign and an
// exponent. Text with a thousands separator, an inner space, a doubled sign, hex, inf, nan or a
// value that overflows gives no value.
TEST(CellValue, ReadsOnlyAWholeNumber) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},
      {"12.5", 12.5},
      {"12,5", 12.5},
      {"  -0,75 ", -0.75},
      {"+3", 3},
      {"1E-05", 1e-05},
      {"2.5e3", 2500},
      {".5", 0.5},
      {"0", 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1,234.5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"-", std::nullopt},
      {"#DIV/0!", std::nullopt},
      {"0x10", std::nullopt},
      {"GetPropertyFailed", std::nullopt},
      {"1 2", std::nullopt},
      {"++1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cellValue(c.text), c.value) << '"' << c.text << '"';
}

// Blank, zero and non-numeric text mean no code. A negative, fractional or over-32767 number is
// refused. "12.0" is a code because it is whole.
TEST(CellCode, TellsNoCodeFromARefusedOne) {
  using K = CellCode::Kind;
  const struct {
    const char* text;
    K kind;
    std::int16_t code;
  } cases[] = {
      {"7", K::Code, 7},        {"32767", K::Code, 32767}, {"12.0", K::Code, 12},
      {"", K::None, 0},         {"0", K::None, 0},         {"abc", K::None, 0},
      {"70000", K::Refused, 0}, {"32768", K::Refused, 0},  {"-5", K::Refused, 0},
      {"12.5", K::Refused, 0},  {"1e9", K::Refused, 0},
  };
  for (const auto& c : cases) {
    const CellCode got = cellCode(c.text);
    EXPECT_EQ(got.kind, c.kind) << c.text;
    EXPECT_EQ(got.code, c.code) << c.text;
  }
}

}  // namespace
}  // namespace reports::data
