// orvex01 run for the ingredient usage, nutrient participation, sensitivity and price
// analysis reports, workbook and document, in a temporary data folder; the file each run leaves
// is read back by our reader and by an independent one (openpyxl, python-docx), and LibreOffice
// lays one workbook and one document out.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/docx_read.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"
#include "tools/data_set.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

namespace fs = std::filesystem;
using sheetread::CellData;

// These helpers build expected text the way the program writes it. ansi turns a UTF-8 literal into
// Windows-1252 bytes, pad applies text::fixed for a fixed width, pic formats a number with a
// picture such as N8.4, and blanks gives n spaces.
std::string ansi(const char* utf8) {
  return text::ansi(utf8);
}
std::string pad(const std::string& s, std::size_t width) {
  return text::fixed(s, width);
}
std::string pic(double value, const char* picture) {
  return runtime::format(value, picture);
}
std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// Names with accents are kept in UTF-8 here and converted with ansi wherever a cell or line is
// expected.
const char* const kComplex = "Granja La Peña";
const char* const kCompany = "Nutrición Animal S.A.";

// Complex 1: formula 1 without a base dry matter, formula 2 on dry matter, formula 3 inactive.
// Ingredient 2 is counted in tonnes and has no dry-matter figure, 3 is not available, 4 is
// outside every solution.
demo::DataSet fixture() {
  // Every row built in the fixture belongs to complex 1.
  demo::DataSet d;
  d.complexes = {{1, ansi(kComplex), ansi(kCompany), 1000}};
  const auto ingredient = [](std::int16_t code, const char* name, double matSeca, bool disponible,
                             double precio, const char* unidad) {
    demo::Ingredient i;
    i.complex = 1;
    i.code = code;
    i.name = ansi(name);
    i.matSeca = matSeca;
    i.disponible = disponible;
    i.precio = precio;
    i.unidad = unidad;
    return i;
  };
  // Harina de soja has matSeca 0 and unit T, Sal común is the unavailable ingredient, and Avena
  // has no inclusion in any solution.
  d.ingredients = {ingredient(1, "Maíz amarillo", 88, true, 0.2, "K"),
                   ingredient(2, "Harina de soja", 0, true, 0.45, "T"),
                   ingredient(3, "Sal común", 99, false, 0.1, "K"),
                   ingredient(4, "Avena", 87, true, 0.15, "K")};
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, ansi("Energía"), "Mcal"}};
  const auto formula = [](std::int16_t code, const char* name, std::int16_t batch, double base,
                          double produccion, bool active) {
    demo::Formula f;
    f.complex = 1;
    f.code = code;
    f.name = ansi(name);
    f.batch = batch;
    f.base = base;
    f.produccion = produccion;
    f.active = active;
    return f;
  };
  // Only formula 2 has a base (88), so only it is reported on dry matter; formula 3 is inactive.
  d.formulas = {formula(1, "Ración ponedoras", 1000, 0, 40, true),
                formula(2, "Ración pollos", 500, 88, 25, true),
                formula(3, "Inactiva", 1000, 0, 10, false)};
  // Figures in the order: solucion, sinRedondeos, precio, minimo, maximo, ilimitado, limLin,
  // ahorroLin, pesosLin, limFlex, ahorroFlex, pesosFlex, ahorroMax, pesosMax, minSens,
  // inclusionMin, maxSens, inclusionMax.
  const auto line = [](std::int16_t formula, std::int16_t ing, std::array<double, 18> v) {
    demo::FormulaIngredient l;
    l.complex = 1;
    l.formula = formula;
    l.ingredient = ing;
    l.solucion = v[0];
    l.sinRedondeos = v[1];
    l.precio = v[2];
    l.minimo = v[3];
    l.maximo = v[4];
    l.ilimitado = v[5];
    l.limLin = v[6];
    l.ahorroLin = v[7];
    l.pesosLin = v[8];
    l.limFlex = v[9];
    l.ahorroFlex = v[10];
    l.pesosFlex = v[11];
    l.ahorroMax = v[12];
    l.pesosMax = v[13];
    l.minSens = v[14];
    l.inclusionMin = v[15];
    l.maxSens = v[16];
    l.inclusionMax = v[17];
    return l;
  };
  // Formula 1's rounded solutions are 60 and 40 and its unrounded ones 60.1 and 39.9; ingredients
  // 3 and 4 have solution 0. Formula 2 has 70 and 30 rounded, 70.2 and 29.8 unrounded.
  d.formulaIngredients = {
      line(1, 1,
           {60, 60.1, 0.2, 10, 70, 5, 9, 0.5, 12.5, 8, 0.25, 6.25, 1.5, 37.5, 0.15, 55, 0.25, 65}),
      line(1, 2,
           {40, 39.9, 0.45, 0, 50, 45, 41, -0.75, -18.75, 42, -0.5, -12.5, -2, -50, 0.4, 35, 0.5,
            45}),
      line(1, 3, {0, 0, 0.1, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}),
      line(1, 4, {0, 0, 0.15, 0, 10, 3, 0, 0, 0, 0, 0, 0, 0.75, 0, 0.1, 0, 0.12, 2.5}),
      line(2, 1, {70, 70.2, 0.2, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      line(2, 2, {30, 29.8, 0.45, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
      line(3, 1, {50, 50, 0.2, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})};
  // Matrix rows are complex, ingredient, nutrient and content, as the participation tests read
  // them. Maize has 8.5 protein and 3.3 energy, soya 44 and 2.2, and Avena 11 protein.
  d.matrix = {{1, 1, 1, 8.5}, {1, 2, 1, 44}, {1, 1, 2, 3.3}, {1, 2, 2, 2.2}, {1, 4, 1, 11}};
  // The 22.7, 22 and 0.5 of this initializer reappear as cells A16, D16 and K16 of the sensitivity
  // workbook. The fields set below fill the cells from F16 to K17.
  demo::FormulaNutrient protein{1, 1, 1, 22.7, 22, 24, 0.5};
  protein.ilimitado = 21;
  protein.limLin = 22.5;
  protein.ahorroLin = 0.125;
  protein.pesosLin = 3.125;
  protein.limFlex = 22.25;
  protein.ahorroFlex = 0.0625;
  protein.pesosFlex = 1.5625;
  protein.pesosMax = 12.5;
  // Formula 1 has protein 22.7 and energy 2.86, and formula 2 has 19.15 and 2.97. Participation
  // divides each contribution by these levels.
  d.formulaNutrients = {
      protein, {1, 1, 2, 2.86, 2.8, 0, 0}, {1, 2, 1, 19.15, 18, 20, 0}, {1, 2, 2, 2.97, 2.8, 0, 0}};
  return d;
}

// The figures the reports compute from the fixture.
const double kUsageMaizPollos = 70.2 * 10 * 25 * 100 / 88;
// Soya has no dry-matter figure, so 100 is used. 29.8 × 10 × 25 = 7,450 kg, and dividing by 1000
// because its unit is tonnes gives 7.45.
const double kUsageSojaPollos = 29.8 * 10 * 25 * 100 / 100 / 1000;  // no dry matter: 100

// Each test writes the fixture tables and the velm.ini for one report number into a subfolder of a
// fresh temporary folder, and runs orvex01 there.
class FormulaReportsRun : public ::testing::Test {
 protected:
  // The tables and velm.ini in the subfolder `sub`, then the program; the file it left.
  std::string produce(int reporte, const std::string& sub = "run") {
    const fs::path dir = fs::path(folder.path()) / sub;
    fs::create_directories(dir);
    // The tables, velm.ini and the program all work on the current folder. So the current folder
    // is switched to the subfolder and switched back once the program has ended.
    fs::current_path(dir);
    std::string error;
    // EXPECT is used rather than ASSERT because the helper returns a path; the tests stop on
    // HasFailure() right after calling it.
    EXPECT_TRUE(demo::writeTables(fixture(), error)) << error;
    EXPECT_TRUE(demo::writeVelmIni(".", reporte, error)) << error;
    std::string out;
    // Standard input is /dev/null so the program cannot wait on the keyboard. stderr is merged
    // into out for the failure messages, and XDG_CONFIG_HOME points into the run folder.
    const int status = e2e::runCommand(
        "XDG_CONFIG_HOME=\"$PWD/config\" " + std::string(ORVEX01_PATH) + " </dev/null 2>&1", &out);
    fs::current_path(folder.path());
    EXPECT_EQ(status, 0) << out;
    // Report numbers below 20 make a workbook, and 20 and above make a document. The program must
    // name its file in its output, and a Book2 or Document2 would mean a second file from the same
    // run.
    const std::string name = reporte < 20 ? "Book1.xlsx" : "Document1.docx";
    EXPECT_NE(out.find(name), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(dir / name)) << out;
    EXPECT_FALSE(fs::exists(dir / (reporte < 20 ? "Book2.xlsx" : "Document2.docx")));
    return (dir / name).string();
  }

  e2e::TempFolder folder{"formula-reports"};
};

// --- Workbooks ------------------------------------------------------------------------------

struct TextCell {
  const char* ref;
  std::string text;  // Windows-1252
};
struct NumberCell {
  const char* ref;
  double value;
  const char* format;
  // An empty formula means the cell must have none. A formula is given without its leading equals
  // sign.
  const char* formula = "";
};

// Every listed cell as our reader and openpyxl find it, the widths, the cursor on A1; what
// openpyxl read, when it could.
std::optional<e2e::StyledBook> expectWorkbook(const std::string& path,
                                              const std::vector<TextCell>& texts,
                                              const std::vector<NumberCell>& numbers,
                                              const std::vector<const char*>& empty,
                                              const std::map<std::string, double>& widths) {
  std::string why;
  // why is shared by both readers.
  const auto ours = e2e::readWithOurReader(path, why);
  EXPECT_TRUE(ours) << why;
  if (!ours) return std::nullopt;
  for (const TextCell& c : texts) {
    SCOPED_TRACE(c.ref);
    // A missing cell is reported and skipped, so at() is never reached for it.
    if (!ours->count(c.ref)) {
      ADD_FAILURE() << "no cell";
      continue;
    }
    EXPECT_EQ(ours->at(c.ref).kind, CellData::Kind::Text);
    EXPECT_EQ(ours->at(c.ref).text, c.text);
  }
  for (const NumberCell& c : numbers) {
    SCOPED_TRACE(c.ref);
    if (!ours->count(c.ref)) {
      ADD_FAILURE() << "no cell";
      continue;
    }
    EXPECT_EQ(ours->at(c.ref).kind, CellData::Kind::Number);
    EXPECT_NEAR(ours->at(c.ref).number, c.value, 1e-9);
    EXPECT_EQ(ours->at(c.ref).formula, c.formula);
  }
  for (const char* ref : empty) {
    // An expected-empty reference passes whether the reader has no entry for it or an Empty one.
    EXPECT_TRUE(!ours->count(ref) || ours->at(ref).kind == CellData::Kind::Empty) << ref;
  }

  const auto styled = e2e::readWithOpenpyxl(path, why);
  if (!styled) {
    // The independent reading is skipped only when office tools are not required and why reports a
    // missing tool; any other failure fails the test.
    if (test_support::officeToolsRequired() || !test_support::isMissingTool(why))
      ADD_FAILURE() << why;
    else
      std::cerr << "skipping the independent reading: " << why << '\n';
    return std::nullopt;
  }
  // If openpyxl returned a result but also set why, that counts as a failed reading, and callers
  // get nothing to check styles against.
  EXPECT_TRUE(why.empty()) << why;
  if (!why.empty()) return std::nullopt;
  for (const NumberCell& c : numbers) {
    SCOPED_TRACE(c.ref);
    // at() throws if openpyxl lacks a cell that our reader found, and GoogleTest reports the
    // exception as a failure.
    EXPECT_EQ(styled->cells.at(c.ref).numberFormat, c.format);
    if (*c.formula) {
      // openpyxl gives the formula with its equals sign, so one is added to the expectation.
      EXPECT_EQ(styled->cells.at(c.ref).formula, "=" + std::string(c.formula));
    }
  }
  for (const TextCell& c : texts) {
    EXPECT_EQ(styled->cells.at(c.ref).value, text::toUtf8(c.text)) << c.ref;
  }
  for (const auto& [column, width] : widths) {
    EXPECT_TRUE(styled->widths.count(column)) << column;
    if (styled->widths.count(column)) {
      // A width may differ from the expected one by up to 0.8.
      EXPECT_NEAR(styled->widths.at(column), width, 0.8) << column;
    }
  }
  // The saved cursor must sit on A1.
  EXPECT_EQ(styled->activeCell, "A1");
  return styled;
}

// The first row of each AutoFormat range takes the preset's heading look; the rows above it keep
// none.
void expectRangeHeads(const std::optional<e2e::StyledBook>& styled,
                      const std::vector<const char*>& heads,
                      const std::vector<const char*>& plain) {
  // Without an openpyxl reading there is nothing to check. An ASSERT here ends only this helper,
  // not the test.
  if (!styled) return;
  for (const char* ref : heads) {
    ASSERT_TRUE(styled->cells.count(ref)) << ref;
    EXPECT_TRUE(styled->cells.at(ref).bold) << ref;
    // Any non-empty fill passes for a heading cell.
    EXPECT_NE(styled->cells.at(ref).fill, "") << ref;
  }
  for (const char* ref : plain) {
    ASSERT_TRUE(styled->cells.count(ref)) << ref;
    EXPECT_EQ(styled->cells.at(ref).fill, "") << ref;
  }
}

// The complex and company names are padded to 25 columns after their label.
std::string complexCell() {
  return "Complejo: " + pad(ansi(kComplex), 25);
}
std::string companyCell() {
  return "Empresa: " + pad(ansi(kCompany), 25);
}
std::string rationCell(int code, const char* name) {
  // The formula code uses picture N4 and the name is padded to 35.
  return ansi("Ración: ") + pic(code, "N4") + " " + pad(ansi(name), 35);
}

// Report 2 gives a block per ingredient: its code and price, then one row per formula with
// inclusion, production, consumption and unit, then a SUM of the consumptions.
TEST_F(FormulaReportsRun, IngredientUsageWorkbook) {
  const std::string path = produce(2);
  if (HasFailure()) return;
  const std::string ponedoras = pad(ansi("Ración ponedoras"), 35);
  const std::string pollos = pad(ansi("Ración pollos"), 35);
  const std::vector<TextCell> texts = {
      {"A1", "REPORTE DE USO DE INGREDIENTES"},
      {"A3", complexCell()},
      {"A4", companyCell()},
      {"B6", pad(ansi("Maíz amarillo"), 25)},
      {"A7", ansi("Cód.")},
      {"B7", ansi("Ración")},
      {"C7", "%/Tn."},
      {"D7", ansi("Producción (Tn)")},
      {"E7", "Consumo"},
      {"B8", ponedoras},
      {"F8", "K"},
      {"B9", pollos},
      {"F9", "K"},
      {"B12", pad("Harina de soja", 25)},
      {"A13", ansi("Cód.")},
      {"F14", "T"},
      {"F15", "T"},
  };
  // E8 uses the rounded 60 (60 × 10 × 40 = 24,000), while E9, on dry matter, uses 70.2. E14 is 40
  // × 10 × 40 / 1000 = 16 tonnes. F10 is empty because the total row carries no unit, and A17 on
  // is empty because there is no third block.
  const std::vector<NumberCell> numbers = {
      {"A6", 1, "###0"},
      {"C6", 0.2, "$ ###,###0.000"},
      {"A8", 1, "###0"},
      {"C8", 60, "###0.0000"},
      {"D8", 40, "#####0.00"},
      {"E8", 24000, "###,###,##0.00"},
      {"A9", 2, "###0"},
      {"C9", 70, "###0.0000"},
      {"D9", 25, "#####0.00"},
      {"E9", kUsageMaizPollos, "###,###,##0.00"},
      {"E10", 24000 + kUsageMaizPollos, "General", "SUM(E8:E9)"},
      {"A12", 2, "###0"},
      {"C12", 0.45, "$ ###,###0.000"},
      {"E14", 16, "###,###,##0.00"},
      {"E15", kUsageSojaPollos, "###,###,##0.00"},
      {"E16", 16 + kUsageSojaPollos, "General", "SUM(E14:E15)"},
  };
  // Ingredients 3 and 4 are used by no active formula with an inclusion: no block.
  const auto styled =
      expectWorkbook(path, texts, numbers, {"A2", "A5", "A11", "A17", "A18", "A19", "F10"},
                     {{"A", 6}, {"B", 30}, {"C", 16}, {"D", 16}, {"E", 16}, {"F", 3}});
  // A7 and E7 lie on the first block's heading row and A13 on the second's. The ingredient title
  // rows above them keep no fill.
  expectRangeHeads(styled, {"A7", "E7", "A13"}, {"A6", "B6", "A12"});
  if (styled) {
    EXPECT_TRUE(styled->cells.at("A1").bold);
    // Only the title is merged, across the used columns A to F.
    EXPECT_EQ(styled->merges, std::vector<std::string>{"A1:F1"});
  }
}

// Report 4 lists, per active formula and nutrient, each ingredient's inclusion, code, name,
// contribution and content.
TEST_F(FormulaReportsRun, NutrientParticipationWorkbook) {
  const std::string path = produce(4);
  if (HasFailure()) return;
  const std::string maiz = pad(ansi("Maíz amarillo"), 25);
  const std::string soja = pad("Harina de soja", 25);
  const std::vector<TextCell> texts = {
      {"A1", complexCell()},
      {"A2", companyCell()},
      {"A3", rationCell(1, "Ración ponedoras")},
      {"D3", "Batch: 1,000 Kgs."},
      {"G3", ansi("Producción: ") + "   40 Tn."},
      {"A5", "Nutriente    1 " + pad(ansi("Proteína"), 25)},
      {"F5", "%    "},
      {"A6", ansi("% Kg./Ración")},
      {"C6", "Ingredientes"},
      {"D6", ansi("Contribución %")},
      {"E6", "Aporte/Kg."},
      {"C7", maiz},
      {"F7", "%    "},
      {"C8", soja},
      {"A11", "Nutriente    2 " + pad(ansi("Energía"), 25)},
      {"F11", "Mcal "},
      {"F13", "Mcal "},
      {"A16", complexCell()},
      {"A18", rationCell(2, "Ración pollos")},
      {"D18", "Batch:   500 Kgs."},
      {"G18", ansi("Producción: ") + "   25 Tn."},
  };
  // A contribution is inclusion × content / the formula's nutrient level. D7 is 60 × 8.5 / 22.7 ≈
  // 22.467, and D8 is 40 × 44 / 22.7 ≈ 77.53.
  const std::vector<NumberCell> numbers = {
      {"E5", 22.7, "##,###,##0.0000"},
      {"A7", 60, "##0.000"},
      {"B7", 1, "###0"},
      {"D7", 60 * 8.5 / 22.7, "##0.000"},
      {"E7", 8.5, "##,###,##0.00"},
      {"A8", 40, "##0.000"},
      {"B8", 2, "###0"},
      {"D8", 40 * 44 / 22.7, "##0.000"},
      {"E8", 44, "##,###,##0.00"},
      {"E11", 2.86, "##,###,##0.0000"},
      {"D13", 60 * 3.3 / 2.86, "##0.000"},
      {"D14", 40 * 2.2 / 2.86, "##0.000"},
      // On dry matter: the unrounded inclusion and the content over the dry matter, 100
      // for an ingredient without a figure.
      {"D22", 70.2 * (8.5 * 100 / 88) / 19.15, "##0.000"},
      {"D23", 29.8 * 44 / 19.15, "##0.000"},
  };
  // Rows 6 and 12 are the range headings; the nutrient title rows 5 and 11 above them have no
  // fill.
  expectRangeHeads(
      expectWorkbook(path, texts, numbers, {"A4", "A9", "A10", "A15", "B6", "F6", "B12"},
                     {{"A", 12}, {"B", 6}, {"C", 25}, {"D", 14}, {"E", 14}, {"F", 6}}),
      {"A6", "E6", "A12"}, {"A5", "E5", "A11"});
}

// Report 5 gives each ingredient and nutrient two rows. The first holds the limits and savings,
// and the second the weighted figures.
TEST_F(FormulaReportsRun, SensitivityWorkbook) {
  const std::string path = produce(5);
  if (HasFailure()) return;
  // Sal común gets no rows: Avena follows soya directly at row 11.
  const std::vector<TextCell> texts = {
      {"A1", complexCell()},
      {"A2", companyCell()},
      {"A3", rationCell(1, "Ración ponedoras")},
      {"E3", "Batch: 1,000 Kgs."},
      {"H3", ansi("Producción: ") + "   40 Tn."},
      {"C5", "Ingredientes"},
      {"A6", ansi("Solución")},
      {"B6", "Cod."},
      {"C6", "Nombre"},
      {"D6", "Lim. Sensible"},
      {"F6", "Relaj. Lineal %"},
      {"G6", "Relaj. Lineal $"},
      {"H6", "Unidad de Relaj. %"},
      {"I6", "Unidad de Relaj. $"},
      {"J6", ansi("Sin Límites %")},
      {"K6", ansi("Sin Límites $")},
      {"C7", pad(ansi("Maíz amarillo"), 25)},
      {"E7", "Min"},
      {"E9", "Max"},
      {"C11", pad("Avena", 25)},
      {"E11", "Max"},
      {"C14", "Nutrientes"},
      {"A15", ansi("Solución")},
      {"K15", ansi("Sin Límites $")},
      {"C16", pad(ansi("Proteína"), 25)},
      {"E16", "Min"},
      {"A21", complexCell()},
  };
  const char* level = "##0.0000";
  const char* money = "$###,##0.00";
  const char* nutLevel = "###,##0.0000";
  const std::vector<NumberCell> numbers = {
      {"A7", 60, level},      {"B7", 1, "###0"},        {"D7", 10, level},
      {"F7", 9, level},       {"G7", 0.5, money},       {"H7", 8, level},
      {"I7", 0.25, money},    {"J7", 5, level},         {"K7", 1.5, money},
      {"G8", 12.5, money},    {"I8", 6.25, money},      {"K8", 37.5, money},
      {"A9", 40, level},      {"D9", 50, level},        {"K9", -2, money},
      {"G10", -18.75, money}, {"I10", -12.5, money},    {"K10", -50, money},
      {"A11", 0, level},      {"B11", 4, "###0"},       {"D11", 10, level},
      {"J11", 3, level},      {"K11", 0.75, money},     {"A16", 22.7, nutLevel},
      {"B16", 1, "###0"},     {"D16", 22, nutLevel},    {"F16", 22.5, nutLevel},
      {"G16", 0.125, money},  {"H16", 22.25, nutLevel}, {"I16", 0.0625, money},
      {"J16", 21, nutLevel},  {"K16", 0.5, money},      {"G17", 3.125, money},
      {"I17", 1.5625, money}, {"K17", 12.5, money},
  };
  // E6 has no heading, and the first four cells of each second row stay empty. A12 and A17 begin
  // second rows. Row 13 and rows 18 to 20 stay empty before the next section and before formula
  // 2's block at row 21.
  const auto styled =
      expectWorkbook(path, texts, numbers,
                     {"E6", "A8", "B8", "C8", "D8", "A12", "A13", "A17", "A18", "A19", "A20"},
                     {{"A", 12},
                      {"B", 6},
                      {"C", 25},
                      {"D", 12},
                      {"E", 4},
                      {"F", 14},
                      {"G", 14},
                      {"H", 14},
                      {"I", 14},
                      {"J", 14},
                      {"K", 14}});
  // The section titles Ingredientes and Nutrientes head their ranges; the heading lines above them
  // keep no fill.
  expectRangeHeads(styled, {"C5", "C14"}, {"A3", "A1"});
}

// Report 6 lists, per formula, each available ingredient's current price and inclusion, then a
// lower price with its inclusion and a higher price with its inclusion.
TEST_F(FormulaReportsRun, PriceAnalysisWorkbook) {
  const std::string path = produce(6);
  if (HasFailure()) return;
  const std::vector<TextCell> texts = {
      {"A1", complexCell()},
      {"A2", companyCell()},
      {"A3", rationCell(1, "Ración ponedoras")},
      {"D3", "Batch: 1,000 Kgs."},
      {"G3", ansi("Producción: ") + "   40 Tn."},
      {"B5", "Ingredientes"},
      {"A6", "Cod."},
      {"B6", "Nombre"},
      {"C6", "Precio Actual"},
      {"D6", "% Actual"},
      {"E6", "Precio -"},
      {"F6", "% -"},
      {"G6", "Precio +"},
      {"H6", "% +"},
      {"B7", pad(ansi("Maíz amarillo"), 25)},
      {"B8", pad("Harina de soja", 25)},
      {"B9", pad("Avena", 25)},
      {"A13", complexCell()},
      {"A15", rationCell(2, "Ración pollos")},
      {"D15", "Batch:   500 Kgs."},
      {"B17", "Ingredientes"},
  };
  const char* price = "$###,##0.0000";
  const char* percent = "##0.0000";
  // Columns E to H come from minSens, inclusionMin, maxSens and inclusionMax. Avena is listed with
  // inclusion 0 although it is in no solution. Formula 2's rows start at 19, maize then soya.
  const std::vector<NumberCell> numbers = {
      {"A7", 1, "###0"},    {"C7", 0.2, price},  {"D7", 60, percent},  {"E7", 0.15, price},
      {"F7", 55, percent},  {"G7", 0.25, price}, {"H7", 65, percent},  {"A8", 2, "###0"},
      {"C8", 0.45, price},  {"D8", 40, percent}, {"E8", 0.4, price},   {"F8", 35, percent},
      {"G8", 0.5, price},   {"H8", 45, percent}, {"A9", 4, "###0"},    {"C9", 0.15, price},
      {"D9", 0, percent},   {"E9", 0.1, price},  {"F9", 0, percent},   {"G9", 0.12, price},
      {"H9", 2.5, percent}, {"A19", 1, "###0"},  {"D20", 30, percent},
  };
  // Ingredient 3 is not available: never listed.
  expectRangeHeads(
      expectWorkbook(
          path, texts, numbers, {"A4", "A10", "B10", "A11", "A12", "A21"},
          {{"A", 6}, {"B", 25}, {"C", 14}, {"D", 14}, {"E", 14}, {"F", 14}, {"G", 14}, {"H", 14}}),
      {"B5", "B17"}, {"A3", "D3"});
}

// --- Documents ------------------------------------------------------------------------------

struct Line {
  std::string text;    // Windows-1252
  std::string format;  // "size|bold|underline" of Courier New, "" for an empty line
  int breaks = 0;
};

// The document as our reader and python-docx find it: every paragraph with its text, page
// breaks and run format, the title in the header, the footer and the page set-up.
void expectDocument(const std::string& path, const char* title, const std::vector<Line>& lines) {
  // Expected paragraphs come from the lines. The run format is checked only against python-docx,
  // and only where a line gives one.
  std::vector<e2e::DocParagraph> expected;
  for (const Line& l : lines) expected.push_back({l.breaks, l.text});
  const std::vector<e2e::DocParagraph> ours = e2e::readDocxOurselves(path);
  ASSERT_EQ(ours.size(), expected.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    // Texts are compared in UTF-8 so that a mismatch prints readable accents.
    EXPECT_EQ(text::toUtf8(ours[i].text), text::toUtf8(expected[i].text)) << "paragraph " << i;
    EXPECT_EQ(ours[i].breaks, expected[i].breaks) << "paragraph " << i;
  }

  std::string why;
  const auto read = e2e::readDocxWithPythonDocx(path, why);
  ORVEX_REQUIRE_READ(read, why);
  // A failed reading returns an empty dump with why set, so why must be empty here.
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_EQ(read->paragraphs.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("paragraph " + std::to_string(i));
    EXPECT_EQ(read->paragraphs[i].text, lines[i].text);
    EXPECT_EQ(read->paragraphs[i].breaks, lines[i].breaks);
    if (!lines[i].format.empty()) {
      EXPECT_EQ(read->formats[i], "Courier New|" + lines[i].format);
    }
  }
  // The page is A4 portrait in points (595.3 × 841.9) with orientation 0, followed by the top,
  // bottom, left and right margins.
  EXPECT_EQ(read->page,
            (std::vector<std::string>{"595.3", "841.9", "0", "100", "100", "40", "25"}));
  // The header holds the report title and the footer a fixed text; each starts with text, font and
  // size.
  EXPECT_EQ(read->header, (std::vector<std::vector<std::string>>{
                              {title, "Time New Roman", "16", "1", "1", "000080", "1"}}));
  EXPECT_EQ(read->footer,
            (std::vector<std::vector<std::string>>{
                {"KELT Velmorinda", "Time New Roman", "9", "0", "0", "FF0000", "1"}}));
}

// Every formula block opens with complex, company, ration and batch lines in the given format,
// then an empty paragraph. The batch uses picture N5, which gives for example 1,000.
std::vector<Line> formulaHeading(int code, const char* name, int batch, const char* size) {
  return {{complexCell(), size},
          {companyCell(), size},
          {rationCell(code, name), size},
          {"Batch: " + pic(batch, "N5") + " Kgs.", size},
          {"", ""}};
}

void append(std::vector<Line>& to, const std::vector<Line>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// Report 22 is the document counterpart of report 2.
TEST_F(FormulaReportsRun, IngredientUsageDocument) {
  const std::string path = produce(22);
  if (HasFailure()) return;
  const std::string heading = ansi("Cód. Ración") + blanks(32) + "%/Tn.  Prod.(Tn.)      Consumo .";
  // ansi makes each accented letter one byte, so size counts columns: the heading is 75 wide.
  ASSERT_EQ(heading.size(), 75u);
  // Row: code N4, name padded to 35, rounded inclusion N8.4, production N9.2 and consumption
  // N13.2, separated by spaces, then the unit. Rows are 10 point, not bold.
  const auto row = [](int formula, const char* name, double sol, double prod, double consumo,
                      const char* unit) {
    return Line{pic(formula, "N4") + " " + pad(ansi(name), 35) + " " + pic(sol, "N8.4") + " " +
                    pic(prod, "N9.2") + " " + pic(consumo, "N13.2") + " " + unit,
                "10|0|0"};
  };
  // A row reaches consumption after 4 + 1 + 35 + 1 + 8 + 1 + 9 + 1 = 60 columns, so the label is
  // padded to 60 to put the total under that column.
  const auto total = [](double value, const char* unit) {
    return Line{pad("     TOTAL:", 60) + pic(value, "N13.2") + " " + unit, "10|1|0"};
  };
  // Ingredient titles carry the code without padding, headings are bold and underlined, and the
  // report ends with two empty paragraphs.
  const std::vector<Line> lines = {
      {complexCell(), "11|1|0"},
      {companyCell(), "11|1|0"},
      {"", ""},
      {"1 " + pad(ansi("Maíz amarillo"), 25), "10|1|0"},
      {heading, "10|1|1"},
      row(1, "Ración ponedoras", 60, 40, 24000, "K"),
      row(2, "Ración pollos", 70, 25, kUsageMaizPollos, "K"),
      total(24000 + kUsageMaizPollos, "K"),
      {"", ""},
      {"2 " + pad("Harina de soja", 25), "10|1|0"},
      {heading, "10|1|1"},
      row(1, "Ración ponedoras", 40, 40, 16, "T"),
      row(2, "Ración pollos", 30, 25, kUsageSojaPollos, "T"),
      total(16 + kUsageSojaPollos, "T"),
      {"", ""},
      {"", ""},
  };
  // The columns as printed.
  EXPECT_EQ(lines[5].text, ansi("   1 Ración ponedoras                     60.0000     40.00     "
                                "24,000.00 K"));
  // 11 + 49 = 60 columns, then 24,000 + 19,943.18 = 43,943.18 right-aligned in 13.
  EXPECT_EQ(lines[7].text, "     TOTAL:" + blanks(49) + "    43,943.18 K");
  expectDocument(path, "REPORTE DE USO DE INGREDIENTES", lines);
}

// Report 24 is the document counterpart of report 4.
TEST_F(FormulaReportsRun, NutrientParticipationDocument) {
  const std::string path = produce(24);
  if (HasFailure()) return;
  const std::string heading =
      ansi("%/Ración  Cod. Ingrediente                Contribución %    Aporte/Kg.   .");
  // A nutrient line is 11 + 4 + 1 + 25 + 1 + 15 + 1 + 5 + 1 = 64 columns, as checked below on
  // lines[5].
  const auto nutrient = [](int code, const char* name, double sol, const char* unit) {
    return Line{"Nutriente: " + pic(code, "N4") + " " + pad(ansi(name), 25) + " " +
                    pic(sol, "N15.4") + " " + pad(unit, 5) + " ",
                "9|1|0"};
  };
  // Rows are 8 point: inclusion N8.4, code N4, name 25, five blanks, contribution N7.3, content
  // N15.4 and unit.
  const auto row = [](double sol, int code, const char* name, double contribution, double valor,
                      const char* unit) {
    return Line{pic(sol, "N8.4") + "  " + pic(code, "N4") + " " + pad(ansi(name), 25) + blanks(5) +
                    pic(contribution, "N7.3") + " " + pic(valor, "N15.4") + " " + pad(unit, 5),
                "8|0|0"};
  };
  std::vector<Line> lines = formulaHeading(1, "Ración ponedoras", 1000, "10|1|0");
  // After each formula an empty paragraph carrying a page break ends the page; the last formula is
  // followed by one more empty paragraph.
  append(lines, {nutrient(1, "Proteína", 22.7, "%"),
                 {heading, "8|1|1"},
                 row(60, 1, "Maíz amarillo", 60 * 8.5 / 22.7, 8.5, "%"),
                 row(40, 2, "Harina de soja", 40 * 44 / 22.7, 44, "%"),
                 {"", ""},
                 nutrient(2, "Energía", 2.86, "Mcal"),
                 {heading, "8|1|1"},
                 row(60, 1, "Maíz amarillo", 60 * 3.3 / 2.86, 3.3, "Mcal"),
                 row(40, 2, "Harina de soja", 40 * 2.2 / 2.86, 2.2, "Mcal"),
                 {"", ""},
                 {"", "", 1}});
  append(lines, formulaHeading(2, "Ración pollos", 500, "10|1|0"));
  // Formula 2 prints the rounded inclusions 70 and 30 but divides the unrounded ones. Maize's
  // content is scaled by 100/88, and soya's is kept because it has no dry-matter figure.
  append(lines, {nutrient(1, "Proteína", 19.15, "%"),
                 {heading, "8|1|1"},
                 row(70, 1, "Maíz amarillo", 70.2 * (8.5 * 100 / 88) / 19.15, 8.5, "%"),
                 row(30, 2, "Harina de soja", 29.8 * 44 / 19.15, 44, "%"),
                 {"", ""},
                 nutrient(2, "Energía", 2.97, "Mcal"),
                 {heading, "8|1|1"},
                 row(70, 1, "Maíz amarillo", 70.2 * (3.3 * 100 / 88) / 2.97, 3.3, "Mcal"),
                 row(30, 2, "Harina de soja", 29.8 * 2.2 / 2.97, 2.2, "Mcal"),
                 {"", ""},
                 {"", "", 1},
                 {"", ""}});
  ASSERT_EQ(lines[5].text.size(), 64u);
  // 60 × 8.5 / 22.7 = 22.4669… prints as 22.467.
  EXPECT_EQ(lines[7].text, ansi(" 60.0000     1 Maíz amarillo") + blanks(18) + "22.467" +
                               blanks(10) + "8.5000 %    ");
  expectDocument(path, "ANALISIS DE PARTICIPACION NUTRICIONAL", lines);
}

// Report 25 is the document counterpart of report 5.
TEST_F(FormulaReportsRun, SensitivityDocument) {
  const std::string path = produce(25);
  if (HasFailure()) return;
  const char* money = "N$-11.2";
  // Each ingredient takes two lines of 109 columns. The first line's money figures start at 4 + 1
  // + 25 + 1 + 8 + 8 + 8 + 1 = 56, then at 77 and 98, and the second line places its three figures
  // at the same columns.
  const auto ingredient = [&](int code, const char* name, double limit, bool atMinimum,
                              std::array<double, 9> f) {
    return std::vector<Line>{
        {pic(code, "N4") + " " + pad(ansi(name), 25) + " " + pic(limit, "N8.4") +
             ansi(atMinimum ? " Mínimo " : " Máximo ") + pic(f[0], "N8.4") + " " +
             pic(f[1], money) + " " + pic(f[2], "N8.4") + " " + pic(f[3], money) + " " +
             pic(f[4], "N8.4") + " " + pic(f[5], money),
         "7|0|0"},
        {blanks(56) + pic(f[6], money) + blanks(10) + pic(f[7], money) + blanks(10) +
             pic(f[8], money),
         "7|0|0"}};
  };
  // Nutrient lines use N_11.4 levels, so their money columns fall at 59, 83 and 107 on both lines.
  const auto nutrient = [&](int code, const char* name, double limit, bool atMinimum,
                            std::array<double, 9> f) {
    return std::vector<Line>{
        {pic(code, "N4") + " " + pad(ansi(name), 25) + pic(limit, "N_11.4") +
             ansi(atMinimum ? " Mín. " : " Máx. ") + pic(f[0], "N_11.4") + " " + pic(f[1], money) +
             " " + pic(f[2], "N_11.4") + " " + pic(f[3], money) + " " + pic(f[4], "N_11.4") + " " +
             pic(f[5], money),
         "7|0|0"},
        {blanks(59) + pic(f[6], money) + blanks(13) + pic(f[7], money) + blanks(13) +
             pic(f[8], money),
         "7|0|0"}};
  };
  const std::string ingredientHeading = ansi(
      "Cod. Nombre                      Lim.Sensible   R.Lin.%  R.Lineal $   Ud.R.%  Ud.Relaj.$  "
      "S/Lím.%     S/Lím.$");
  const std::string nutrientHeading = ansi(
      "Cod. Nombre                     Lim.Sensible    Rel.Lineal   Rel.Lin.$   Ud.Realaj. "
      "Ud.Relaj.$   S/Límites     S/Lím.$");
  // Both sections are written even when a formula has no rows for them. They end with an empty
  // paragraph carrying a page break.
  const auto sections = [&](std::vector<Line>& lines, const std::vector<Line>& ingredients,
                            const std::vector<Line>& nutrients) {
    lines.push_back({"Ingredientes", "9|1|0"});
    lines.push_back({ingredientHeading, "7|0|1"});
    append(lines, ingredients);
    // Bold was switched off for the headings and stays off.
    lines.push_back({"Nutrientes", "9|0|0"});
    lines.push_back({nutrientHeading, "7|0|1"});
    append(lines, nutrients);
    lines.push_back({"", "", 1});
  };
  std::vector<Line> lines = formulaHeading(1, "Ración ponedoras", 1000, "10|1|0");
  std::vector<Line> ingredients =
      ingredient(1, "Maíz amarillo", 10, true, {9, 0.5, 8, 0.25, 5, 1.5, 12.5, 6.25, 37.5});
  append(ingredients, ingredient(2, "Harina de soja", 50, false,
                                 {41, -0.75, 42, -0.5, 45, -2, -18.75, -12.5, -50}));
  append(ingredients, ingredient(4, "Avena", 10, false, {0, 0, 0, 0, 3, 0.75, 0, 0, 0}));
  sections(lines, ingredients,
           nutrient(1, "Proteína", 22, true,
                    {22.5, 0.125, 22.25, 0.0625, 21, 0.5, 3.125, 1.5625, 12.5}));
  append(lines, formulaHeading(2, "Ración pollos", 500, "10|1|0"));
  // Formula 2's lines and nutrients carry no sensitivity figures, so its sections hold only titles
  // and headings.
  sections(lines, {}, {});
  lines.push_back({"", ""});
  // lines[6] is the ingredient heading and lines[7] maize's first line.
  ASSERT_EQ(lines[6].text.size(), 109u);
  ASSERT_EQ(lines[7].text.size(), 109u);
  EXPECT_EQ(lines[7].text, ansi("   1 Maíz amarillo") + blanks(14) +
                               ansi("10.0000 Mínimo   9.0000       $0.50   8.0000       $0.25   "
                                    "5.0000       $1.50"));
  expectDocument(path, "ANALISIS DE SENSIBILIDAD", lines);
}

// Report 26 is the document counterpart of report 6.
TEST_F(FormulaReportsRun, PriceAnalysisDocument) {
  const std::string path = produce(26);
  if (HasFailure()) return;
  const std::string heading =
      "Cod. Ingrediente                 Precio Actual   % Actual      Precio -   % -         "
      "Precio +   % +  .";
  // Prices are 13 wide with four decimals, for example $0.2000.
  const char* price = "N$-13.4";
  const auto row = [&](int code, const char* name, std::array<double, 6> f) {
    return Line{pic(code, "N4") + " " + pad(ansi(name), 25) + " " + pic(f[0], price) + blanks(5) +
                    pic(f[1], "N8.4") + " " + pic(f[2], price) + " " + pic(f[3], "N8.4") + " " +
                    pic(f[4], price) + " " + pic(f[5], "N8.4"),
                "8|0|0"};
  };
  // The production line goes before the heading block's trailing empty paragraph, and the column
  // heading comes after it.
  const auto head = [&](int code, const char* name, int batch, double produccion) {
    std::vector<Line> lines = formulaHeading(code, name, batch, "10|1|0");
    lines.insert(lines.end() - 1,
                 {ansi("Producción: ") + pic(produccion, "N5") + " Tn.", "10|1|0"});
    lines.push_back({heading, "8|1|1"});
    return lines;
  };
  std::vector<Line> lines = head(1, "Ración ponedoras", 1000, 40);
  append(lines, {row(1, "Maíz amarillo", {0.2, 60, 0.15, 55, 0.25, 65}),
                 row(2, "Harina de soja", {0.45, 40, 0.4, 35, 0.5, 45}),
                 row(4, "Avena", {0.15, 0, 0.1, 0, 0.12, 2.5}),
                 {"", ""},
                 {"", ""}});
  append(lines, head(2, "Ración pollos", 500, 25));
  append(lines, {row(1, "Maíz amarillo", {0.2, 70, 0, 0, 0, 0}),
                 row(2, "Harina de soja", {0.45, 30, 0, 0, 0, 0}),
                 {"", ""},
                 {"", ""},
                 {"", ""}});
  // Maize's 13-letter name plus 12 pad spaces, one separator and the price's 6 leading spaces give
  // the 19 blanks.
  ASSERT_EQ(heading.size(), 103u);
  EXPECT_EQ(lines[7].text,
            ansi("   1 Maíz amarillo") + blanks(19) +
                "$0.2000      60.0000       $0.1500  55.0000       $0.2500  65.0000");
  expectDocument(path, "ANALISIS DE PRECIOS", lines);
}

// LibreOffice opens a workbook and a document of these reports (one conversion for both) and
// pdftotext finds their headings.
TEST_F(FormulaReportsRun, OfficeSoftwareLaysOutAWorkbookAndADocument) {
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice", "pdftotext"}));
  // Both files keep the names Book1.xlsx and Document1.docx, so each run needs its own subfolder.
  const std::string book = produce(5, "book");
  const std::string document = produce(24, "document");
  if (HasFailure()) return;
  std::string out;
  // One soffice call converts both files into the temporary folder, with a profile kept there and
  // a 300-second limit; the PDFs are named after the inputs.
  const int status =
      e2e::runCommand("timeout 300 soffice --headless -env:UserInstallation=file://" +
                          folder.path() + "/lo-profile --convert-to pdf --outdir " + folder.path() +
                          " '" + book + "' '" + document + "' 2>&1",
                      &out);
  ASSERT_EQ(status, 0) << out;
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"Book1.pdf",
       {"Ingredientes", "Nutrientes", "Lim. Sensible", "Sin Límites %", "Maíz amarillo",
        "Complejo: Granja La Peña"}},
      {"Document1.pdf",
       {"ANALISIS DE PARTICIPACION NUTRICIONAL", "KELT Velmorinda", "Nutriente:", "Proteína",
        "Contribución %", "Aporte/Kg.", "Harina de soja"}}};
  for (const auto& [pdf, headings] : expected) {
    SCOPED_TRACE(pdf);
    // pdftotext -layout writes the text to standard output ("-"), which is captured in out.
    ASSERT_EQ(e2e::runCommand("pdftotext -layout '" + folder.path() + "/" + pdf + "' - 2>&1", &out),
              0)
        << out;
    for (const std::string& heading : headings) {
      EXPECT_NE(out.find(heading), std::string::npos) << heading << "\n" << out;
    }
  }
}

}  // namespace
