/*
 * Checks, byte for byte, the fixed-width text lines the solution report is built from: the
 * ingredient, rejected, nutrient, totals, ration, batch and dry-matter lines, their headings, and
 * two text helpers. Expected texts are cp1252 bytes made with ansi(), so a width counts bytes and
 * an accented letter takes one. Each builder turns a row or a few figures into one string, and the
 * tests compare the whole string and, where columns must line up, its length.
 */
#include <gtest/gtest.h>

#include "platform/runtime/date.h"
#include "platform/text/cp1252.h"
#include "reports/word/conventions.h"
#include "reports/word/solution_lines.h"

namespace reports::word {
namespace {

using text::ansi;

// Converted to cp1252, "Maíz amarillo" is 13 bytes, and text::fixed pads it with spaces to the 25
// bytes of a name column.
std::string name25(std::string_view utf8) {
  return text::fixed(ansi(utf8), 25);
}

// A shared row whose price, sensitivities and limit cost are all nonzero, so every money column
// prints; kilos and costoTn are left unset here and given per case.
data::IngredientRow ingredient() {
  data::IngredientRow r;
  r.code = 12;
  r.name = name25("Maíz amarillo");
  r.solucion = 52.5;
  r.precio = 0.25;
  r.minSens = -0.5;
  r.maxSens = 0.75;
  r.minimo = 1.5;
  r.maximo = 60;
  r.limitCost = -0.125;
  return r;
}

TEST(SolutionLines, IngredientLineFieldByField) {
  data::IngredientRow full = ingredient();
  full.kilos = 1050;
  full.costoTn = 131.25;
  data::IngredientRow blanked = ingredient();
  blanked.precio = blanked.minSens = blanked.maxSens = 0;
  data::IngredientRow bigger = ingredient();
  bigger.solucion = 100;
  bigger.limitCost = 12345.5;
  bigger.kilos = 500;
  bigger.costoTn = 250;
  struct Case {
    const char* name;
    data::IngredientRow row;
    std::string expected;
  };
  // Column widths, read off these lines: percent 7, kilos 9, code 5 plus a space, name 25, price
  // 11 with four decimals, then cost per ton, both sensitivities and limit cost at 13 each, with
  // minimum 7 and maximum 8 before the last; they sum to 125. Zero money columns turn to spaces,
  // and money over a thousand is grouped, so 12345.5 prints as $12,345.500.
  const Case cases[] = {
      {"every field", full,
       " 52.500 1050.000   12 " + name25("Maíz amarillo") +
           "    $0.2500     $131.250      -$0.500       $0.750  1.500  60.000      -$0.125"},
      {"options off: kilograms, prices and shadow prices blank", blanked,
       " 52.500            12 " + name25("Maíz amarillo") + std::string(11, ' ') + " " +
           std::string(12, ' ') + " " + std::string(12, ' ') + " " + std::string(12, ' ') +
           "  1.500  60.000      -$0.125"},
      {"a hundred per cent, grouped saving", bigger,
       "100.000  500.000   12 " + name25("Maíz amarillo") +
           "    $0.2500     $250.000      -$0.500       $0.750  1.500  60.000  $12,345.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = ingredientLine(c.row);
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(line.size(), 125u);
  }
}

TEST(SolutionLines, HeadingsHaveTheirWidths) {
  struct Case {
    bool kilos, precios, sombra;
    std::string expected;
  };
  // A disabled group of columns becomes spaces of the same width, so the joined heading is 125
  // bytes in both cases and lines up over ingredientLine.
  const Case cases[] = {
      {true, true, true,
       "   %      Kgs.   Cod. Nombre                     Costo/Kg.    Costo/Tn.   $ Sombra -   $ "
       "Sombra +" +
           ansi("   Mín.    Máx.   Costo Lím.")},
      {false, false, false,
       "   %          " + std::string("   Cod. Nombre                     ") +
           std::string(48, ' ') + ansi("   Mín.    Máx.   Costo Lím.")},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& piece : ingredientHeading(c.kilos, c.precios, c.sombra))
      joined += piece;
    EXPECT_EQ(joined, c.expected);
    EXPECT_EQ(joined.size(), 125u);
  }
  EXPECT_EQ(rejectedHeading().size(), 57u);
  EXPECT_EQ(nutrientHeading().size(), 87u);
  // "Mínimo" is six bytes in cp1252, starting at byte 53.
  EXPECT_EQ(nutrientHeading().substr(53, 6), ansi("Mínimo"));
}

TEST(SolutionLines, HeadingTotalsRejectedAndNutrientLines) {
  data::IngredientRow rejected = ingredient();
  rejected.code = 4;
  rejected.name = name25("Harina de pescado");
  rejected.precio = 0;
  data::NutrientRow protein{1, name25("Proteína"), "%    ", 18.5, 18, 22, 0};
  data::NutrientRow missing{99, std::string(25, ' '), std::string(5, ' '), 12345.5, 0, 0, -2.5};
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // rationLine drops the padding of its 35-byte name and prints the day as dd/mm/yyyy; totalsLine
  // leaves zero kilograms and cost blank but still prints a zero percentage as 0.000.
  const Case cases[] = {
      {"ration",
       rationLine(5, text::fixed(ansi("Ración única"), 35), runtime::dayNumber(2024, 3, 7)),
       ansi("Ración:    5 Ración única 07/03/2024")},
      {"batch", batchLine(2000), "Batch: 2,000 Kgs."},
      {"totals", totalsLine(100, 2000, 262.5),
       "100.000 2000.000    TOTALES" + std::string(31, ' ') + "     $262.500"},
      {"totals, kilograms and cost blank", totalsLine(0, 0, 0),
       "  0.000             TOTALES" + std::string(31, ' ') + std::string(13, ' ')},
      {"rejected", rejectedLine(rejected),
       "   4 " + name25("Harina de pescado") + "      $0.0000      -$0.5000"},
      {"nutrient", nutrientLine(protein),
       "   1 " + name25("Proteína") + " %          18.5000      18.0000      22.0000" +
           std::string(13, ' ')},
      {"nutrient missing from its table", nutrientLine(missing),
       "  99" + std::string(33, ' ') + " 12,345.5000" + std::string(26, ' ') + "      -$2.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.line, c.expected);
  }
  // The rejected line is 57 bytes, the width of rejectedHeading; the nutrient line is 88, one more
  // than nutrientHeading.
  EXPECT_EQ(rejectedLine(rejected).size(), 57u);
  EXPECT_EQ(nutrientLine(protein).size(), 88u);
  EXPECT_EQ(totalsLine(100, 2000, 262.5).size(), 71u);
}

TEST(SolutionLines, DryMatterLineLeavesUnknownFiguresBlank) {
  const std::string blank8(8, ' ');
  struct Case {
    const char* name;
    std::optional<double> average;
    std::optional<double> kilosPerDryKilo;
    double base;
    std::optional<double> adjusted;
    std::string expected;
  };
  // Worked case: 88.5 / 87.25 = 1.01432…, printed as "1.014" in an 8-byte field after two spaces.
  // An absent figure leaves its place blank: no average prints a bare "%", no ratio leaves eight
  // spaces, no adjusted cost ends the line after "= ". The adjusted cost is not grouped, unlike
  // the money columns elsewhere.
  const Case cases[] = {
      {"worked out", 87.25, 88.5 / 87.25, 88.5, 266.07,
       "Materia Seca Inicial: 87.25%     1.014 kilos = 1 Kilo en Materia Seca 88.50%   COSTO "
       "AJUSTADO = $266.070"},
      {"no kilograms", std::nullopt, std::nullopt, 88.5, std::nullopt,
       "Materia Seca Inicial: %  " + blank8 +
           " kilos = 1 Kilo en Materia Seca 88.50%   COSTO AJUSTADO = "},
      {"no dry matter", 0.0, std::nullopt, 88.5, std::nullopt,
       "Materia Seca Inicial: 0.00%  " + blank8 +
           " kilos = 1 Kilo en Materia Seca 88.50%   COSTO AJUSTADO = "},
      {"large cost", 90.0, 1.0, 90, 1234567.5,
       "Materia Seca Inicial: 90.00%     1.000 kilos = 1 Kilo en Materia Seca 90.00%   COSTO "
       "AJUSTADO = $1234567.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::DryMatterTotals totals;
    totals.average = c.average;
    totals.kilosPerDryKilo = c.kilosPerDryKilo;
    totals.adjustedCost = c.adjusted;
    EXPECT_EQ(dryMatterLine(totals, c.base), c.expected);
  }
}

TEST(SolutionLines, TableTextsLoseTheirControlBytes) {
  // The literal is split so that \x01 ends before the c; written together, \x01c would be read as
  // a single hex escape. \r, \x01 and \n become spaces, while \x7f and \xf1 are kept.
  EXPECT_EQ(tableText(std::string("a\rb\x01"
                                  "c\x7f\xf1\n",
                                  8)),
            "a b c\x7f\xf1 ");
  // The length constructor is needed to build a string of NUL bytes; each NUL comes out as a
  // space.
  EXPECT_EQ(tableText(std::string(3, '\0')), "   ");
  // A zero under the first format gives an empty text; -3.5 under the second gives "-3.50" with no
  // padding.
  EXPECT_EQ(trimmed(0, "N$12.3B"), "");
  EXPECT_EQ(trimmed(-3.5, "N7.2"), "-3.50");
}

}  // namespace
}  // namespace reports::word
