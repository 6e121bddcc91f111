// orvex01 run for the solution workbook in a temporary data folder; the Book1.xlsx it leaves
// is read back by our reader, by openpyxl and by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"
#include "tools/data_set.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif
#ifndef ORVEX_E2E_DIR
#error "the build names the folder of the golden dumps"
#endif

namespace {

using sheetread::CellData;

// Pads or cuts to a fixed width via text::fixed, as the program lays out names in its text cells.
std::string pad(std::string s, std::size_t width) {
  return text::fixed(s, width);
}
// Converts a UTF-8 literal to the Windows-1252 bytes the workbook's text cells are compared
// against.
std::string ansi(const char* utf8) {
  return text::ansi(utf8);
}

// Builds a formula-ingredient line for complex 1. A line for another complex is built here and
// then has its complex changed, as for `other` below.
demo::FormulaIngredient line(std::int16_t formula, std::int16_t ingredient, double solucion,
                             double precio, double minSens, double maxSens, double minimo,
                             double maximo, double ahorroMax) {
  demo::FormulaIngredient l;
  l.complex = 1;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = solucion;
  l.precio = precio;
  l.minSens = minSens;
  l.maxSens = maxSens;
  l.minimo = minimo;
  l.maximo = maximo;
  l.ahorroMax = ahorroMax;
  return l;
}

// Builds a formula whose name is stored in Windows-1252. The three flags set selected, feasible
// and active.
demo::Formula formula(std::int16_t complex, std::int16_t code, const char* name, std::int16_t batch,
                      bool sel, bool feas, bool act) {
  demo::Formula f;
  f.complex = complex;
  f.code = code;
  f.name = ansi(name);
  f.batch = batch;
  f.selected = sel;
  f.feasible = feas;
  f.active = act;
  return f;
}

// Complex 1 has three reported formulas (10, 14, and 15 without ingredient lines) and three that
// are not (11 not selected, 12 not feasible, 13 not active); complex 2 has a formula 10 of its
// own; complex 3 has none selected.
demo::DataSet fixture(std::int16_t complex, std::uint8_t options) {
  // A data set covering three complexes; the one that is reported comes from `complex`.
  demo::DataSet d;
  d.complexes = {{1, "Planta Norte", "Agro Sur S.A.", 1000},
                 {2, "Planta Sur", "Agro Sur S.A.", 1000},
                 {3, ansi("Planta Vacía"), "Otra Empresa", 1000}};
  // ultComplejo picks the complex the run reports. fill sets every option to the same value: 1 for
  // all on, 0 for all off.
  d.parameters.ultComplejo = complex;
  d.parameters.options.fill(options);
  d.ingredients = {{1, 1, ansi("Maíz molido"), 88, 1, true, 0.2},
                   {1, 2, "Harina de soja", 89, 2, true, 0.41},
                   {1, 3, "Trigo", 88, 1, true, 0.15},
                   {1, 4, "Sorgo", 88, 1, true, 0.17},
                   {1, 5, "Cebada", 88, 1, /*disponible=*/false, 0.16},
                   {2, 1, "Otro", 88, 1, true, 0.3}};  // ingredient 6 is missing
  d.nutrients = {{1, ansi("Proteína bruta"), "%"}, {2, ansi("Energía"), "Mcal"}};
  d.formulas = {formula(1, 10, "Iniciador pollos", 1000, true, true, true),
                formula(1, 11, "No elegida", 1000, false, true, true),
                formula(1, 12, "No factible", 1000, true, false, true),
                formula(1, 13, "Inactiva", 1000, true, true, false),
                formula(1, 14, "Terminador", 500, true, true, true),
                formula(1, 15, "Sin ingredientes", 1000, true, true, true),
                formula(2, 10, "Otra planta", 1000, true, true, true),
                formula(3, 1, "Sin elegir", 1000, false, true, true)};
  // In formula 10, ingredients 1 and 2 have a positive solution and fill the ingredient table. 3
  // and 4, with zero and negative solutions, are expected as rejected (M7 = 3, M8 = 4). 5 is
  // unavailable and 6 is missing, so they appear in neither table.
  d.formulaIngredients = {
      line(10, 1, 62.5, 0.2, -0.015, 0.025, 10, 70, 0.5),
      line(10, 2, 37.5, 0.41, -0.02, 0.03, 0, 40, 0),
      line(10, 3, 0, 0.15, -0.012, 0, 0, 10, 0),
      line(10, 4, -2.5, 0.17, -0.004, 0, 0, 10, 0),
      line(10, 5, 5, 0.16, 0, 0, 0, 10, 0),
      line(10, 6, 3, 0.5, 0, 0, 0, 10, 0),
      line(11, 1, 100, 0.2, 0, 0, 0, 100, 0),
      line(14, 1, 100, 0.2, 0, 0, 0, 100, 0),
      // Formula 14's rejected table is longer than its ingredient table.
      line(14, 2, 0, 0.41, 0, 0, 0, 10, 0),
      line(14, 3, -1, 0.15, 0, 0, 0, 10, 0),
      line(14, 4, 0, 0.17, 0, 0, 0, 10, 0),
  };
  // A complex-2 line for formula 10. It must not show up in complex 1's formula 10.
  demo::FormulaIngredient other = line(10, 1, 100, 0.3, 0, 0, 0, 100, 0);
  other.complex = 2;
  d.formulaIngredients.push_back(other);
  // Nutrient lines of formula 10 with their value, minimum, maximum and cost. The expected X
  // column shows the cost negated: 0.75 gives -0.75. Nutrient 77 has no entry in d.nutrients.
  d.formulaNutrients = {{1, 10, 1, 20.25, 20, 22, 0.75},
                        {1, 10, 2, 3.05, 3, 0, 0},
                        {1, 10, 77, 1, 0.5, 2, 0},
                        {2, 10, 1, 9, 9, 9, 0}};
  return d;
}

class Report1Test : public ::testing::Test {
 protected:
  // Writes the data folder, runs orvex01 in it and reads Book1.xlsx back.
  void produce(std::int16_t complex, std::uint8_t options) {
    std::string error;
    // Writes the fixture tables and the ini into the current folder.
    ASSERT_TRUE(demo::writeTables(fixture(complex, options), error)) << error;
    ASSERT_TRUE(demo::writeVelmIni(".", 1, error)) << error;
    std::string out;
    // XDG_CONFIG_HOME points into the data folder, so the run reads its configuration from there.
    const int status = e2e::runCommand(
        "XDG_CONFIG_HOME=\"$PWD/config\" " + std::string(ORVEX01_PATH) + " 2>&1", &out);
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(std::filesystem::exists("Book1.xlsx")) << out;
    // The run's output must name the workbook it wrote.
    EXPECT_NE(out.find("Book1.xlsx"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("Book2.xlsx"));
    // Each call replaces ours with every cell of the new Book1.xlsx, keyed by ref.
    const auto cells = e2e::readWithOurReader("Book1.xlsx", error);
    ASSERT_TRUE(cells) << error;
    ours = *cells;
  }

  // Text cell: exact Windows-1252 bytes.
  void expectText(const std::string& ref, const std::string& text) {
    SCOPED_TRACE(ref);
    ASSERT_TRUE(ours.count(ref)) << "no cell";
    EXPECT_EQ(ours.at(ref).kind, CellData::Kind::Text);
    EXPECT_EQ(ours.at(ref).text, text);
  }
  // The formula defaults to none, so a plain value fails if the cell holds a formula.
  void expectNumber(const std::string& ref, double value, const std::string& formula = "") {
    SCOPED_TRACE(ref);
    ASSERT_TRUE(ours.count(ref)) << "no cell";
    EXPECT_EQ(ours.at(ref).kind, CellData::Kind::Number);
    EXPECT_NEAR(ours.at(ref).number, value, 1e-9);
    EXPECT_EQ(ours.at(ref).formula, formula);
  }
  // An absent cell and a cell read as Empty both count as empty.
  void expectEmpty(const std::string& ref) {
    SCOPED_TRACE(ref);
    EXPECT_TRUE(!ours.count(ref) || ours.at(ref).kind == CellData::Kind::Empty);
  }

  e2e::TempFolder folder{"report1"};
  std::map<std::string, CellData> ours;
};

// The widths kept in the demo workbook's golden dump: every solution workbook gives its columns
// those, whatever its data.
std::map<std::string, double> goldenWidths() {
  // ORVEX_E2E_DIR must be a string literal, since it is joined to the path by literal
  // concatenation. A file that cannot be opened yields an empty map.
  std::ifstream in(ORVEX_E2E_DIR "/golden/report1_demo.txt");
  std::map<std::string, double> widths;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, column;
    double width = 0;
    // Only tab-separated lines of the form width, column, number are kept; every other line of the
    // dump is skipped.
    if (std::getline(fields, kind, '\t') && kind == "width" && std::getline(fields, column, '\t') &&
        fields >> width) {
      widths[column] = width;
    }
  }
  return widths;
}

void expectWidths(const e2e::StyledBook& book) {
  // Read once per process. The non-empty check keeps a missing dump from turning into a comparison
  // against no widths.
  static const std::map<std::string, double> golden = goldenWidths();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(book.widths, golden);
}

TEST_F(Report1Test, AllOptionsOnGiveEveryTableOfTheFirstBlock) {
  produce(1, 1);
  const std::string company = pad("Agro Sur S.A.", 25);
  expectText("A1", "Complejo: " + pad("Planta Norte", 25));
  expectText("A2", "Empresa: " + company);
  // The ration code is right-aligned in four characters, then a space: "  10 ".
  expectText("A3", ansi("Ración: ") + "  10 " + pad("Iniciador pollos", 35));
  // The batch shows a thousands separator (1,000), and 500 is padded to "  500" in the second
  // block.
  expectText("E3", "Batch: 1,000 Kgs.");
  struct TextCase {
    const char* ref;
    std::string text;
  };
  const TextCase texts[] = {
      {"N5", "Ingredientes Rechazados"},
      {"M6", "Cod."},
      {"N6", "Nombre"},
      {"O6", "Costo/Kg."},
      {"P6", "$ Oport."},
      {"S5", "Especificaciones Nutricionales"},
      {"R6", "Cod."},
      {"S6", "Nombre"},
      {"T6", "Valor Actual"},
      {"V6", "Minimo"},
      {"W6", "Maximo"},
      {"X6", "Costo Req."},
      {"A6", "COD"},
      {"B6", "MATERIA PRIMA"},
      {"C6", "%"},
      {"D6", "KGS"},
      {"E6", "COSTO/KG"},
      {"F6", "COSTO/TN"},
      {"G6", "$ SOMBRA -"},
      {"H6", "$ SOMBRA +"},
      {"I6", "MINIMO"},
      {"J6", "MAXIMO"},
      {"K6", "COSTO LIM."},
      {"B7", pad(ansi("Maíz molido"), 25)},
      {"B8", pad("Harina de soja", 25)},
      {"N7", pad("Trigo", 25)},
      {"N8", pad("Sorgo", 25)},
      {"S7", pad(ansi("Proteína bruta"), 25)},
      {"U7", pad("%", 5)},
      {"S8", pad(ansi("Energía"), 25)},
      {"U8", "Mcal "},
      {"S9", std::string(25, ' ')},  // nutrient 77 is missing: blank name and unit
      {"U9", std::string(5, ' ')},
  };
  for (const TextCase& c : texts) expectText(c.ref, c.text);

  struct NumberCase {
    const char* ref;
    double value;
    const char* formula;
    const char* format;
  };
  // F is 10*C*E: 10 * 62.5 * 0.2 = 125, and 10 * 37.5 * 0.41 = 153.75, totalling 278.75 in F9. D
  // is the share of the 1000 kg batch: 62.5 % gives 625. K shows ahorroMax negated: 0.5 gives
  // -0.5.
  const NumberCase numbers[] = {
      {"A7", 1, "", "###0"},
      {"C7", 62.5, "", "##0.000"},
      {"D7", 625, "", "##0.000"},
      {"E7", 0.2, "", "$###,##0.0000"},
      {"F7", 125, "10*C7*E7", "$###,##0.0000"},
      {"G7", -0.015, "", "$###,##0.0000"},
      {"H7", 0.025, "", "$###,##0.0000"},
      {"I7", 10, "", "##0.000"},
      {"J7", 70, "", "##0.000"},
      {"K7", -0.5, "", "$###,###0.0000"},
      {"A8", 2, "", "###0"},
      {"C8", 37.5, "", "##0.000"},
      {"D8", 375, "", "##0.000"},
      {"F8", 153.75, "10*C8*E8", "$###,##0.0000"},
      {"E8", 0.41, "", "$###,##0.0000"},
      {"G8", -0.02, "", "$###,##0.0000"},
      {"H8", 0.03, "", "$###,##0.0000"},
      {"I8", 0, "", "##0.000"},
      {"J8", 40, "", "##0.000"},
      {"K8", 0, "", "$###,###0.0000"},
      {"F9", 278.75, "SUM(F7:F8)", ""},
      {"C9", 100, "SUM(C7:C8)", ""},
      {"D9", 1000, "SUM(D7:D8)", ""},
      {"M7", 3, "", "###0"},
      {"O7", 0.15, "", "$###,##0.0000"},
      {"P7", -0.012, "", "$###,##0.0000"},
      {"M8", 4, "", "###0"},
      {"O8", 0.17, "", "$###,##0.0000"},
      {"P8", -0.004, "", "$###,##0.0000"},
      {"R7", 1, "", "###0"},
      {"T7", 20.25, "", "###,##0.0000"},
      {"V7", 20, "", "###,###0.0000"},
      {"W7", 22, "", "###,###0.0000"},
      {"X7", -0.75, "", "$###,##0.0000"},
      {"R8", 2, "", "###0"},
      {"T8", 3.05, "", "###,##0.0000"},
      {"V8", 3, "", "###,###0.0000"},
      {"W8", 0, "", "###,###0.0000"},
      {"X8", 0, "", "$###,##0.0000"},
      {"R9", 77, "", "###0"},
      {"T9", 1, "", "###,##0.0000"},
      {"V9", 0.5, "", "###,###0.0000"},
      {"W9", 2, "", "###,###0.0000"},
      {"X9", 0, "", "$###,##0.0000"},
  };
  for (const NumberCase& c : numbers) expectNumber(c.ref, c.value, c.formula);
  // Not available, missing, inactive or out-of-range lines are in neither table.
  for (const char* ref : {"A10", "B10", "M9", "N9", "B11"}) expectEmpty(ref);

  // The second block starts 4 rows below the longest table's last row (the nutrients, row 9).
  expectText("A13", "Complejo: " + pad("Planta Norte", 25));
  // The ration line sits two rows below the complex line, as in the first block.
  expectText("A15", ansi("Ración: ") + "  14 " + pad("Terminador", 35));
  expectText("E15", "Batch:   500 Kgs.");
  expectText("B18", "MATERIA PRIMA");
  // Formula 14 is a 500 kg batch at 100 %, so 500 kg.
  expectNumber("D19", 500);
  // A one-row table still gets a SUM, over the range C19:C19.
  expectNumber("C20", 100, "SUM(C19:C19)");
  // The rejected rows here come in the order 2, 4, 3.
  expectNumber("M19", 2);
  expectNumber("M20", 4);
  expectNumber("M21", 3);
  // The third block starts 4 rows below the rejected table (row 21), the longest of its
  // predecessor's; without ingredient lines it has headings and no totals.
  expectText("A25", "Complejo: " + pad("Planta Norte", 25));
  expectText("A27", ansi("Ración: ") + "  15 " + pad("Sin ingredientes", 35));
  expectText("C30", "%");
  // Row 31 has no ingredient or totals cells, and rows 34 to 36 are empty, so no block follows the
  // third.
  for (const char* ref : {"A31", "C31", "F31", "D31", "A34", "A35", "A36"}) expectEmpty(ref);

  std::string why;
  const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
  ORVEX_REQUIRE_READ(styled, why);
  ASSERT_TRUE(why.empty()) << why;
  for (const NumberCase& c : numbers) {
    SCOPED_TRACE(c.ref);
    // An empty format or formula string, with a NUL first character, means that check is skipped.
    if (*c.format) {
      EXPECT_EQ(styled->cells.at(c.ref).numberFormat, c.format);
    }
    if (*c.formula) {
      EXPECT_EQ(styled->cells.at(c.ref).formula, "=" + std::string(c.formula));
    }
  }
  // openpyxl returns the cached value as text.
  EXPECT_EQ(styled->cells.at("F9").value, "278.75");
  // openpyxl returns UTF-8, so the expected Windows-1252 text is converted back before comparing.
  EXPECT_EQ(styled->cells.at("B7").value, text::toUtf8(pad(ansi("Maíz molido"), 25)));
  EXPECT_EQ(styled->cells.at("A3").value,
            text::toUtf8(ansi("Ración: ") + "  10 " + pad("Iniciador pollos", 35)));
  // The heading block and the totals are bold.
  for (const char* ref : {"A1", "A2", "A3", "E3", "C9", "D9", "F9"}) {
    SCOPED_TRACE(ref);
    EXPECT_TRUE(styled->cells.at(ref).bold);
  }
  // The column headings keep their own style (grey fill, white bold text, centred) under the
  // table's AutoFormat, which gives the same look to the row above them.
  for (const char* ref : {"A6", "B6", "C6", "F6", "K6", "A5", "F5", "K5"}) {
    SCOPED_TRACE(ref);
    const e2e::StyledCell& cell = styled->cells.at(ref);
    EXPECT_TRUE(cell.bold);
    // Grey fill and white font, given as RGB hex strings.
    EXPECT_EQ(cell.fill, "808080");
    EXPECT_EQ(cell.fontColour, "FFFFFF");
    EXPECT_EQ(cell.align, "center");
  }
  // The font size comes back as a string.
  EXPECT_EQ(styled->cells.at("C7").size, "12.0");
  for (const char* ref : {"A7", "C7", "D7", "F7", "K7"}) {
    EXPECT_EQ(styled->cells.at(ref).align, "center") << ref;
  }
  // Names in column B are not centred, unlike the code and figure columns.
  EXPECT_NE(styled->cells.at("B7").align, "center");
  expectWidths(*styled);
  EXPECT_EQ(styled->activeCell, "A1");
}

TEST_F(Report1Test, AllOptionsOffLeaveColumnsAToDAndNoSideTables) {
  // With every option 0 only columns A to D of the ingredient table are expected.
  produce(1, 0);
  for (const auto& [ref, text] : std::map<std::string, std::string>{
           {"A6", "COD"}, {"B6", "MATERIA PRIMA"}, {"C6", "%"}, {"D6", "KGS"}}) {
    expectText(ref, text);
  }
  expectNumber("A7", 1);
  expectNumber("C7", 62.5);
  expectNumber("C9", 100, "SUM(C7:C8)");
  // The F and D totals keep their SUM formulas, with zero cached, even though those columns stay
  // empty.
  expectNumber("F9", 0, "SUM(F7:F8)");
  expectNumber("D9", 0, "SUM(D7:D8)");
  for (const char* ref :
       {"D7", "E6", "E7", "F7", "G6", "K6", "K7", "N5", "M6", "M7", "N7", "S5", "R6", "R7", "S7"}) {
    expectEmpty(ref);
  }
  // Without side tables the next block starts 4 rows below the ingredient table (row 8).
  expectText("A12", "Complejo: " + pad("Planta Norte", 25));
  std::string why;
  const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
  ORVEX_REQUIRE_READ(styled, why);
  expectWidths(*styled);
}

TEST_F(Report1Test, AComplexWithoutSelectedFormulasGivesAnEmptyWorkbookWithWidths) {
  // Complex 3 has no selected formula, so no block is written, yet the widths must still match the
  // golden dump.
  produce(3, 1);
  for (const auto& [ref, cell] : ours) {
    EXPECT_EQ(cell.kind, CellData::Kind::Empty) << ref;
  }
  std::string why;
  const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
  ORVEX_REQUIRE_READ(styled, why);
  expectWidths(*styled);
  EXPECT_EQ(styled->activeCell, "A1");
}

// A workbook that cannot be written is reported, leaves no file behind and makes the run fail.
TEST_F(Report1Test, AFailedWriteIsReportedWithANonZeroStatus) {
  // A normal first run leaves the data folder and config in place. It is deleted after this step
  // so the failing run cannot leave an old file behind.
  produce(1, 1);
  // The failing run needs the folder the first run prepared; without it there is nothing to test.
  if (HasFatalFailure()) return;
  std::filesystem::remove("Book1.xlsx");
  std::string out;
  // Files may not grow: the tables are only read, the workbook cannot be written.
  const int status = e2e::runCommand(
      "bash -c \"(trap '' XFSZ; ulimit -f 0; XDG_CONFIG_HOME=\\\"$PWD/config\\\" exec " +
          std::string(ORVEX01_PATH) + " </dev/null) 2>&1\"",
      &out);
  EXPECT_NE(status, 0) << out;
  // The failure must be reported with this exact text.
  EXPECT_NE(out.find("Could not write workbook"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists("Book1.xlsx"));
  EXPECT_FALSE(std::filesystem::exists("Book2.xlsx"));
}

// Real office software opens the workbook: LibreOffice turns it into a PDF whose text holds
// the headings.
TEST_F(Report1Test, OfficeSoftwareOpensTheWorkbook) {
  // The tool check comes before the run, so nothing is produced when the tools are absent.
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"libreoffice", "pdftotext"}));
  produce(1, 1);
  // The profile inside the temporary folder keeps LibreOffice from using the user's own profile.
  const std::string profile = folder.path() + "/lo-profile";
  std::string out;
  const int status =
      e2e::runCommand("timeout 180 libreoffice --headless -env:UserInstallation=file://" + profile +
                          " --convert-to pdf --outdir " + folder.path() + " Book1.xlsx 2>&1",
                      &out);
  ASSERT_EQ(status, 0) << out;
  // The PDF is read by its bare name, in the same folder where the conversion was written.
  ASSERT_EQ(e2e::runCommand("pdftotext -layout Book1.pdf - 2>&1", &out), 0) << out;
  for (const char* heading : {"MATERIA PRIMA", "COSTO/KG", "Ingredientes Rechazados",
                              "Especificaciones", "Complejo: Planta Norte"}) {
    EXPECT_NE(out.find(heading), std::string::npos) << heading << "\n" << out;
  }
}

}  // namespace
