// The shortcuts of the model's write path give what the general path gives: remembered style
// edits, styles worked out once per place by AutoFormat, and figures read without a full
// conversion.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/sheet/autoformat.h"
#include "platform/sheet/entry.h"
#include "platform/sheet/model.h"
#include "platform/text/number.h"

namespace sheet {
namespace {

using Member = StyleEdit::Member;

// Edits that differ in one thing only (member, value or text), applied in changing orders to
// styles made by earlier edits, more of them than are remembered: each answer is the style
// the edit makes, never one remembered for another edit or another style.
TEST(StyleEdits, AnswerTheStyleTheEditMakes) {
  const std::vector<StyleEdit> edits = {
      {Member::NumberFormat, 0, "0.00"},
      {Member::NumberFormat, 0, "0.000"},
      {Member::NumberFormat, 0, "#.##"},
      {Member::FontName, 0, "0.00"},
      {Member::FontSize, 12, {}},
      {Member::FontSize, 14, {}},
      {Member::Bold, 1, {}},
      {Member::Bold, 0, {}},
      {Member::Italic, 1, {}},
      {Member::Underline, 2, {}},
      {Member::FontColor, 3, {}},
      {Member::FillColor, 3, {}},
      {Member::HAlign, -4108, {}},
      {Member::HAlign, -4152, {}},
      {Member::VAlign, -4160, {}},
      {Member::Wrap, 1, {}},
      {Member::Locked, 0, {}},
      {Member::Locked, 1, {}},
  };
  StyleTable table;
  std::mt19937 random(7);
  std::vector<std::uint32_t> styles{0};
  for (int step = 0; step < 2000; ++step) {
    const std::uint32_t from = styles[random() % styles.size()];
    const StyleEdit& edit = edits[random() % edits.size()];
    Style want = table.get(from);
    edit.apply(want);
    const std::uint32_t got = table.edited(from, edit);
    ASSERT_EQ(table.get(got), want) << step;
    if (styles.size() < 40) styles.push_back(got);
  }
  // The table still keeps each style once.
  for (std::uint32_t i = 0; i < table.size(); ++i) EXPECT_EQ(table.intern(table.get(i)), i);
}

// Every cell of an area takes its part of the preset by where it stands: heading, banded body
// row, last row, first and last column.
TEST(AutoFormatPlaces, EachCellTakesItsPartOfThePreset) {
  struct Want {
    int format;
    // Per row of a 5 x 3 area: fill of each cell, then "LTBR" lines ('-' for none) per cell.
    std::vector<std::vector<int>> fills;
    std::vector<std::vector<std::string>> lines;
  };
  const std::vector<Want> wants = {
      {8,
       {{13, 13, 13}, {19, 19, 19}, {19, 19, 19}, {19, 19, 19}, {19, 19, 19}},
       {{"LT--", "-T--", "-T-R"},
        {"L---", "----", "---R"},
        {"L---", "----", "---R"},
        {"L---", "----", "---R"},
        {"L-B-", "--B-", "--BR"}}},
      {11,
       {{16, 16, 16}, {35, 35, 35}, {0, 0, 0}, {35, 35, 35}, {0, 0, 0}},
       {{"--B-", "--B-", "--B-"},
        {"----", "----", "----"},
        {"----", "----", "----"},
        {"----", "----", "----"},
        {"--B-", "--B-", "--B-"}}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.format);
    Workbook book("Book1");
    Worksheet& ws = *book.sheet(0);
    // A bold cell and a filled one keep what they were given.
    ws.restyle(Area::cell(3, 2), StyleEdit{Member::Bold, 1, {}});
    ws.restyle(Area::cell(4, 3), StyleEdit{Member::FillColor, 5, {}});
    ASSERT_TRUE(applyAutoFormat(ws, Area{1, 1, 5, 3}, w.format, AutoFormatParts{}));
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
        const Style& s = ws.style(r, c);
        const int fill = r == 4 && c == 3 ? 5 : w.fills[r - 1][c - 1];
        EXPECT_EQ(s.fillColor, fill);
        std::string lines;
        const BorderSide sides[] = {kLeft, kTop, kBottom, kRight};
        for (int i = 0; i < 4; ++i)
          lines += s.borders[sides[i]].line == kLineNone ? '-' : "LTBR"[i];
        EXPECT_EQ(lines, w.lines[r - 1][c - 1]);
        EXPECT_EQ(s.bold, r == 1 || (r == 3 && c == 2));
        EXPECT_EQ(s.halign, r == 1 ? HAlign::Center : HAlign::General);
      }
    }
  }
}

// Formulas typed down columns, some in a shape entered just before and some only looking like
// one (another cell, lower case, a range whose corners come out reversed, a reference that
// would leave the sheet): each cell holds what parsing the typed text gives.
TEST(TypedFormulas, TakeAKnownShapeOnlyWhenTheyReadAsIt) {
  struct Typed {
    int row, col;
    std::string body;
  };
  const std::vector<Typed> typed = {
      {5, 6, "10*C5*E5"},     {6, 6, "10*C6*E6"},     {7, 6, "10*C6*E7"},
      {8, 6, "10*c8*e8"},     {9, 6, "10*C9*E9"},     {10, 2, "SUM($A$5:A10)"},
      {3, 2, "SUM($A$5:A3)"}, {4, 2, "SUM($A$5:A4)"}, {2, 3, "$A$1+B2"},
      {3, 3, "$A$1+B3"},      {4, 3, "$A$1+B3"},      {2, 2, "A1*2"},
      {1, 2, "A*2"},          {1, 1, "XFD1048576+1"}, {3, 4, "SUM(C1:C2)"},
      {4, 4, "SUM(C2:C3)"},   {5, 4, "SUM(C3:C4) "},  {6, 4, "SUM(C4:C5)"},
      {1, 16384, "A1+XFD2"},  {1, 16383, "1+XFC2"},   {2, 16384, "XFC2+XFD3"},
  };

  Workbook book("Book1");
  Worksheet& ws = *book.sheet(0);
  Workbook refBook("Book2");
  Worksheet& ref = *refBook.sheet(0);
  for (int r = 1; r <= 12; ++r) {
    for (int c : {1, 3, 5}) {
      ws.setValue(r, c, CellValue::ofNumber(r * 10 + c));
      ref.setValue(r, c, CellValue::ofNumber(r * 10 + c));
    }
  }
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.body);
    const auto a1 = formula::canonical(t.body);
    ASSERT_TRUE(a1);
    ASSERT_TRUE(enterTyped(ws, t.row, t.col, "=" + t.body, Notation::A1));
    ref.setFormula(t.row, t.col, *a1);
    EXPECT_EQ(formulaText(ws, t.row, t.col, Notation::A1), "=" + *a1);
  }
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.body);
    EXPECT_EQ(ws.value(t.row, t.col), ref.value(t.row, t.col));
  }
}

double fullConversion(std::string_view s) {
  double d = 0;
  std::string digits(s);
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  std::from_chars(digits.data(), digits.data() + digits.size(), d);
  return d;
}

// A figure typed as text reads as the nearest double, as a full conversion reads it, however
// many digits and decimals it has.
TEST(TypedFigures, ReadAsTheNearestDouble) {
  const std::vector<std::string> texts = {"0",
                                          "7",
                                          "0.1",
                                          "0.3",
                                          "1.5",
                                          "12.3456789",
                                          "000123.450",
                                          "9007199254740993",
                                          "123456789012345",
                                          "1234567890123456",
                                          "0.000000000000000000001",
                                          "0.0000000000000000000001234",
                                          "99999999999999.9",
                                          "8.5e3",
                                          ".25",
                                          "1e22",
                                          "0.1234567890123456789"};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const auto d = plainNumber(t);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, fullConversion(t));
    ASSERT_TRUE(plainNumber("-" + t));
    EXPECT_EQ(*plainNumber("-" + t), -fullConversion(t));
  }
  for (const char* bad : {"1.2.3", "1..2", "1x", "--1", "", " "}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(plainNumber(bad));
  }
  // The figures this program writes, of every size.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-25, 25);
  for (int i = 0; i < 20000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    const std::string t = text::numberText(v);
    const auto d = plainNumber(t);
    ASSERT_TRUE(d) << t;
    EXPECT_EQ(*d, fullConversion(t)) << t;
  }
}

}  // namespace
}  // namespace sheet

namespace sheet {
namespace {

// The length of a figure's shown text, worked out without the text, is the text's length:
// figures of few and of many digits, tiny and huge, whole and not, and any bit pattern.
TEST(ShownFigures, LengthIsTheLengthOfTheText) {
  std::vector<double> values = {0.1,
                                0.1 + 0.2,
                                -5.5,
                                1e15,
                                1e15 - 1,
                                123456789012345.0,
                                1234567890123456.0,
                                9.99999999999999e14,
                                99999999999999.99,
                                0.000123,
                                1.5e-10,
                                -1e-300,
                                1e300,
                                5e-324,
                                9007199254740993.0,
                                0.5,
                                100,
                                -0.0,
                                std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> exponent(-30, 30), digits(1, 17);
  for (int i = 0; i < 20000; ++i) {
    std::string t =
        std::to_string(random() % 100000000000000000ull).substr(0, std::size_t(digits(random)));
    t += "e" + std::to_string(exponent(random));
    values.push_back(std::strtod(t.c_str(), nullptr));
    const std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
  }
  for (double v : values) {
    const CellValue c = CellValue::ofNumber(v);
    ASSERT_EQ(displayLength(c), displayText(c).size()) << displayText(c);
    ASSERT_LE(displayText(c).size(), displayLengthLimit(c)) << displayText(c);
  }
}

// AutoFormat makes each column as wide as its longest shown value, whatever comes before or
// after it in the column: figures, texts and formulas.
TEST(ShownFigures, AutoFormatWidensEachColumnToItsLongestValue) {
  const std::vector<std::vector<std::string>> columns = {
      {"1", "12.3456789012345", "0.5", "-12.3456789012345", "7"},
      {"0.0123456789012345", "0.123456789012345", "=B1*1000000", "99999999999999"},
      {"-0.000000123456789012345", "0.00000123456789012345", "1e20", "x"},
      {"Heading of some length", "123456789012345", "-0.1234"},
  };
  Workbook book("Book1");
  Worksheet& ws = *book.sheet(0);
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (std::size_t r = 0; r < columns[c].size(); ++r)
      ASSERT_TRUE(enterTyped(ws, int(r) + 1, int(c) + 1, columns[c][r], Notation::A1));
  ASSERT_TRUE(applyAutoFormat(ws, Area{1, 1, 5, 4}, 11, AutoFormatParts{}));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::size_t longest = 0;
    for (std::size_t r = 0; r < columns[c].size(); ++r)
      longest = std::max(longest, displayText(ws.value(int(r) + 1, int(c) + 1)).size());
    EXPECT_DOUBLE_EQ(ws.columnWidth(int(c) + 1), double(longest) + 1.43) << c;
  }
}

}  // namespace
}  // namespace sheet
