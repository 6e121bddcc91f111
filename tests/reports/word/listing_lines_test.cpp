/*
 * Checks the fixed-width text of listing lines: nutrient entries of 61 characters, ingredient
 * entries of 54, the heading line, and cost rows of 79 built from three pieces. Each case compares
 * both the exact string and its length, so any shift in a column shows. The cases cover blank
 * names, control bytes, cut labels and numbers with thousands separators.
 */
#include "reports/word/listing_lines.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"

namespace reports::word {
namespace {

using text::ansi;

// Returns a name as stored: converted to the single-byte code page and 25 characters wide.
std::string name25(std::string_view utf8) {
  return text::fixed(ansi(utf8), 25);
}

TEST(ListingLines, EntriesKeepTheirWidthsWhateverTheyHold) {
  const struct {
    const char* name;
    data::NutrientValue nutrient;
    std::string expected;
  } nutrients[] = {
      {"plain",
       {12, name25("Proteína"), "%    ", 18.5},
       "  12 " + name25("Proteína") + " %     " + "           18.500" + std::string(7, ' ')},
      {"missing nutrient",
       {7, std::string(25, ' '), std::string(5, ' '), 1234567.125},
       "   7 " + std::string(25, ' ') + " " + std::string(5, ' ') + " " + "    1,234,567.125" +
           std::string(7, ' ')},
      {"control bytes stay on the line",
       {3, text::fixed("Ca\r\nP\t", 25), "mg\r  ", -0.5},
       "   3 " + text::fixed("Ca  P ", 25) + " mg    " + "           -0.500" + std::string(7, ' ')},
  };
  // A nutrient entry is laid out as follows: code right-aligned in 4 plus a blank (5), name (25),
  // blank, unit (5), blank, value in 17 with three decimals and separators, then 7 blanks, for 61
  // in all. For example, 1234567.125 becomes "1,234,567.125".
  for (const auto& c : nutrients) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nutrientEntry(c.nutrient), c.expected);
    // CR, LF and tab inside name or unit come out as blanks, so each entry keeps its width.
    EXPECT_EQ(nutrientEntry(c.nutrient).size(), 61u);
  }
  const struct {
    const char* name;
    data::IngredientValue ingredient;
    std::string expected;
  } ingredients[] = {
      {"plain",
       {5, name25("Maíz"), 8.5},
       "   5 " + name25("Maíz") + " " + "            8.500" + std::string(6, ' ')},
      {"missing ingredient",
       {88, std::string(25, ' '), 0},
       "  88 " + std::string(25, ' ') + " " + "            0.000" + std::string(6, ' ')},
  };
  // An ingredient entry is laid out as: code in 5, name (25), blank, value (17), then 6 blanks,
  // for 54 in all.
  for (const auto& c : ingredients) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ingredientEntry(c.ingredient), c.expected);
    EXPECT_EQ(ingredientEntry(c.ingredient).size(), 54u);
  }
}

TEST(ListingLines, HeadingLineStartsWithTheCodeWithoutBlanks) {
  // The code has no padding. A blank separates code, name and the third argument, which is why 5
  // blanks before "$0.200" become 6.
  EXPECT_EQ(headingLine(7, name25("Maíz"), "     $0.200"), "7 " + name25("Maíz") + "      $0.200");
  // A short name is still widened to 25, and quotes and "=" pass through unchanged.
  EXPECT_EQ(headingLine(1234, "A\"<&=", "%"), "1234 " + text::fixed("A\"<&=", 25) + " %");
}

TEST(ListingLines, CostRowsAreSeventyNineCharacters) {
  const auto row = [](std::optional<std::string> label, bool kilos, double disp, double precio) {
    data::IngredientCost r;
    r.code = 42;
    r.name = name25("Harina de soja");
    r.label = std::move(label);
    r.kilos = kilos;
    r.disponibilidad = disp;
    r.precio = precio;
    return r;
  };
  const struct {
    const char* name;
    data::IngredientCost row;
    std::string expected;
  } cases[] = {
      {"short label, kilograms", row("Ab", true, 1500.25, 0.2),
       "  42 " + name25("Harina de soja") + " Ab" + std::string(13, ' ') + " Kgs. " +
           "        1,500" + " " + "       $0.200"},
      {"long label cut, tonnes", row("Proteicos vegetales", false, 0, 12.3456),
       "  42 " + name25("Harina de soja") + " Proteicos veget" + " Tns. " + std::string(12, ' ') +
           "0" + " " + "      $12.346"},
      {"no label", row(std::nullopt, false, 123456789, 1234.5),
       "  42 " + name25("Harina de soja") + " " + std::string(15, ' ') + " Tns. " +
           "  123,456,789" + " " + "   $1,234.500"},
      {"empty label", row("", true, 1, 1),
       "  42 " + name25("Harina de soja") + " " + std::string(15, ' ') + " Kgs. " +
           std::string(12, ' ') + "1" + " " + "       $1.000"},
  };
  // A cost row is laid out as: code (5), name (25), blank, label cut or padded to 15, " Kgs. " or
  // " Tns. ", availability in 13 without decimals, blank, then price in 13 with "$" and three
  // decimals. For example, 12.3456 becomes "$12.346" and 1500.25 becomes "1,500".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = costRowStart(c.row) + std::string(costUnit(c.row)) + costRowEnd(c.row);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(line.size(), 79u);
  }
  // The heading is as wide as a row and begins with "Cód. " in the single-byte code page.
  EXPECT_EQ(costHeading().size(), 79u);
  EXPECT_EQ(costHeading().substr(0, 5), ansi("Cód. "));
}

}  // namespace
}  // namespace reports::word
