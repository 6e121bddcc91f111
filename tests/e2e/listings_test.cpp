// orvex01 runs for the ingredient and nutrient listings (reports 3, 7, 13, 14 and their text
// twins 23, 27, 34) in one folder of tables; each workbook is read back whole by our reader and
// by openpyxl, each document by our own parse and by python-docx.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "reports/excel/listing_widths.h"
#include "reports/word/listing_lines.h"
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
using text::ansi;

// Shapes a text to `width` through text::fixed, the same way the expected names (25) and units (5)
// are built throughout.
std::string pad(const std::string& s, std::size_t width) {
  return text::fixed(s, width);
}
// A nutrient or ingredient without a record shows as blanks of the name width (25) and the unit
// width (5).
const std::string kBlankName(25, ' ');
const std::string kBlankUnit(5, ' ');

// Nutrient n sits in column n + 2, so nutrient 30 lands in column 32.
constexpr int kNutrients = 30;  // report 13's columns run from C to AF

// Texts a cell must show as they are: quotes, markup, a leading "=" and a tab.
const std::string kQuoted = ansi("Harina \"44\" <&>");
const std::string kFormulaLike = "=SUM(A1:A2)";
const std::string kTabbed = "Sal\tfina";
// "+5" must stay a text cell, not become the number 5.
const std::string kNumberLike = "+5";

// Names 1 and 2 pass through ansi for their accents, 3 and 4 are texts a sheet could take for a
// boolean or a number, and codes 5 and up read "Nutriente <code>".
std::string nutrientName(int code) {
  switch (code) {
    case 1:
      return ansi("Proteína bruta");
    case 2:
      return ansi("Energía");
    case 3:
      return "TRUE";
    case 4:
      return kNumberLike;
    default:
      return "Nutriente " + std::to_string(code);
  }
}
// Only nutrient 2 is in Mcal; every other code is in %.
std::string nutrientUnit(int code) {
  return code == 2 ? "Mcal" : "%";
}
double matrixValue(int ingredient, int nutrient) {
  return ingredient * 100 + nutrient + 0.25;
}

// Complex 1: ingredients 1 to 4 available, 5 not; tags 1, 2, 5 and 9 (no such ingredient);
// ingredient 1 holds nutrients 1 to 4 and 99 (missing), 2 holds nutrient 1, 3 holds every
// nutrient, 8 (missing) holds nutrient 1. Complex 2 has an ingredient and values of its own.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Planta Norte", "Agro Sur S.A.", 1000},
                 {2, "Planta Sur", "Agro Sur S.A.", 1000}};
  // Every expected listing below shows complex 1's header, and none shows complex 2's ingredient
  // 6.
  d.parameters.ultComplejo = 1;
  // Builds one ingredient. The fourth field is fixed at 88 for all of them, and the unit and
  // quantity are set after construction.
  const auto ingredient = [](std::int16_t complex, std::int16_t code, std::string name,
                             std::uint8_t tipo, const char* unidad, double disp, double precio,
                             bool disponible) {
    demo::Ingredient i{complex, code, std::move(name), 88, tipo, disponible, precio};
    i.unidad = unidad;
    i.disponibilidad = disp;
    return i;
  };
  // The units cover the cost listing's cases. Ingredients 1 and 4 with "K" are expected as "Kgs.",
  // while 2 ("k"), 3 ("T") and 5 (" ") are expected as "Tns.".
  d.ingredients = {ingredient(1, 1, ansi("Maíz molido"), 1, "K", 1500.25, 0.2, true),
                   ingredient(1, 2, kQuoted, 2, "k", 0, 0.41, true),
                   ingredient(1, 3, kFormulaLike, 7, "T", 123456, 12.5, true),
                   ingredient(1, 4, kTabbed, 3, "K", 10, 0.05, true),
                   ingredient(1, 5, "Cebada", 0, " ", 1, 0.16, false),
                   ingredient(2, 6, "Otro", 1, "K", 1, 1, true)};
  for (int code = 1; code <= kNutrients; ++code) {
    d.nutrients.push_back({std::int16_t(code), nutrientName(code), nutrientUnit(code)});
  }
  // Nutrient 99 has values but no nutrient record, so its name and unit are expected blank.
  for (int n : {1, 2, 3, 4, 99}) d.matrix.push_back({1, 1, std::int16_t(n), matrixValue(1, n)});
  d.matrix.push_back({1, 2, 1, matrixValue(2, 1)});
  for (int n = 1; n <= kNutrients; ++n) {
    d.matrix.push_back({1, 3, std::int16_t(n), matrixValue(3, n)});
  }
  // Ingredient 8 has a value for nutrient 1 but no ingredient record; the nutrient-sources
  // listings still show it, with a blank name.
  d.matrix.push_back({1, 8, 1, matrixValue(8, 1)});
  d.matrix.push_back({2, 6, 1, matrixValue(6, 1)});
  d.tags = {{1, 1}, {1, 2}, {1, 5}, {1, 9}, {2, 3}};
  return d;
}

using Value = std::variant<std::string, double>;
// One expected cell: its A1-style reference, a text or a number, and the number format ("" for
// every text cell here).
struct Cell {
  std::string ref;
  Value value;
  std::string format;
};

// The tables are written once for the whole suite. Each test writes its own velm.ini, runs orvex01
// and checks the single output it leaves.
class ListingsRun : public ::testing::Test {
 protected:
  // folder_ is static, so one TempFolder lives from the first test to the last and all tests share
  // its tables.
  static void SetUpTestSuite() {
    folder_ = new e2e::TempFolder("listings");
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // Removing both outputs after each test keeps produce's existence check from passing on a file
  // an earlier test left.
  void TearDown() override {
    fs::remove("Book1.xlsx");
    fs::remove("Document1.docx");
  }

  // velm.ini with the report number and `keys`, then the program; `output` must be left.
  void produce(int reporte, const std::vector<std::pair<std::string, std::string>>& keys,
               const std::string& output) {
    std::string error;
    ASSERT_TRUE(demo::writeVelmIni(".", reporte, keys, error)) << error;
    std::string out;
    // Runs with input from /dev/null and XDG_CONFIG_HOME pointing at config under the current
    // folder; a nonzero status or a missing output fails the test with the program's output.
    const int status = e2e::runCommand(
        "XDG_CONFIG_HOME=\"$PWD/config\" '" + std::string(ORVEX01_PATH) + "' </dev/null 2>&1",
        &out);
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(fs::exists(output)) << out;
  }

  // Copies the report's own width table into the (column letter, width) pairs that expectBook
  // takes.
  static std::vector<std::pair<std::string, double>> widthsOf(
      std::span<const reports::excel::ColumnWidth> widths) {
    return {widths.begin(), widths.end()};
  }

  // Every cell of the first sheet against `expected` (value, kind and number format), and the
  // widths given.
  void expectBook(const std::vector<Cell>& expected,
                  const std::vector<std::pair<std::string, double>>& widths,
                  const std::string& merge) {
    std::string why;
    const auto book = sheetread::readWorkbook("Book1.xlsx", &why);
    ASSERT_TRUE(book) << why;
    const sheetread::SheetData& sheet = book->sheets.front();
    // Indexes the non-empty cells by A1 name. Each expected cell is erased once matched, so
    // anything left over is reported as an extra cell.
    std::map<std::string, CellData> cells;
    for (const CellData& c : sheet.cells)
      if (c.kind != CellData::Kind::Empty) cells[e2e::cellName(c.row, c.col)] = c;
    for (const Cell& e : expected) {
      SCOPED_TRACE(e.ref);
      const auto it = cells.find(e.ref);
      ASSERT_NE(it, cells.end()) << "no cell";
      // A text cell must be stored as text with no formula; this is what tells "=SUM(A1:A2)"
      // written as text apart from a real formula.
      if (const auto* s = std::get_if<std::string>(&e.value)) {
        EXPECT_EQ(it->second.kind, CellData::Kind::Text);
        EXPECT_EQ(it->second.text, *s);
        EXPECT_EQ(it->second.formula, "");
      } else {
        EXPECT_EQ(it->second.kind, CellData::Kind::Number);
        EXPECT_NEAR(it->second.number, std::get<double>(e.value), 1e-9);
      }
      EXPECT_EQ(it->second.numberFormat, e.format);
      cells.erase(it);
    }
    for (const auto& [ref, c] : cells) ADD_FAILURE() << "unexpected cell " << ref;

    std::map<std::string, double> given;
    // The column letter comes from cellName at row 1 with the trailing "1" dropped: column 32
    // gives "AF1", hence "AF". Only the listed widths are checked, within 0.8.
    for (const auto& [column, width] : sheet.columnWidths)
      given[e2e::cellName(1, column).substr(0, e2e::cellName(1, column).size() - 1)] = width;
    for (const auto& [column, width] : widths) {
      SCOPED_TRACE(column);
      ASSERT_TRUE(given.count(column)) << "no width";
      EXPECT_NEAR(given.at(column), width, 0.8);
    }
    // There must be exactly one merge, the title's, from A1 across the listing.
    ASSERT_EQ(sheet.merges.size(), 1u);
    const sheetread::Range& m = sheet.merges.front();
    EXPECT_EQ(e2e::cellName(m.r1, m.c1) + ":" + e2e::cellName(m.r2, m.c2), merge);

    const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
    ORVEX_REQUIRE_READ(styled, why);
    ASSERT_TRUE(why.empty()) << why;
    for (const Cell& e : expected) {
      SCOPED_TRACE(e.ref);
      ASSERT_TRUE(styled->cells.count(e.ref));
      const e2e::StyledCell& c = styled->cells.at(e.ref);
      if (const auto* s = std::get_if<std::string>(&e.value)) {
        // Expected texts built with ansi are converted by text::toUtf8 before being compared with
        // openpyxl's values.
        EXPECT_EQ(c.value, text::toUtf8(*s));
        // The dump takes any text that starts with "=" for a formula; our reader above tells
        // a stored text from a formula.
        if (!s->starts_with("=")) {
          EXPECT_EQ(c.formula, "");
        }
      } else {
        // openpyxl's dump gives numbers as text, so they are parsed with stod before being
        // compared.
        EXPECT_NEAR(std::stod(c.value), std::get<double>(e.value), 1e-9);
        EXPECT_EQ(c.formula, "");
      }
    }
    for (const auto& [column, width] : widths) {
      SCOPED_TRACE(column);
      ASSERT_TRUE(styled->widths.count(column));
      EXPECT_NEAR(styled->widths.at(column), width, 0.8);
    }
    // Keeps openpyxl's active cell so the test can check it after this call.
    activeCell_ = styled->activeCell;
  }

  // Every body paragraph, by our parse and by python-docx; the header's title.
  void expectDocument(const std::vector<std::string>& lines, const std::string& title,
                      const std::vector<std::pair<std::size_t, std::string>>& formats) {
    // Each expected paragraph carries 0 as its first member, and both readers must give the same
    // list.
    std::vector<e2e::DocParagraph> expected;
    for (const std::string& l : lines) expected.push_back({0, l});
    EXPECT_EQ(e2e::readDocxOurselves("Document1.docx"), expected);
    std::string why;
    const auto doc = e2e::readDocxWithPythonDocx("Document1.docx", why);
    ORVEX_REQUIRE_READ(doc, why);
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_EQ(doc->paragraphs, expected);
    // The header must hold exactly one entry, and its first item must be the title.
    ASSERT_EQ(doc->header.size(), 1u);
    EXPECT_EQ(doc->header[0].at(0), title);
    // Formats are checked only at the listed paragraph indices, as the "font|size|…" strings the
    // reader gives.
    for (const auto& [paragraph, format] : formats) {
      ASSERT_LT(paragraph, doc->formats.size());
      EXPECT_EQ(doc->formats[paragraph], format) << "paragraph " << paragraph;
    }
  }

  std::string activeCell_;

 private:
  static inline e2e::TempFolder* folder_ = nullptr;
};

// The letters of a 1-based column: column(3) is "C" and column(32) is "AF".
std::string column(int number) {
  const std::string ref = e2e::cellName(1, number);
  return ref.substr(0, ref.size() - 1);
}

// Right-aligns within `width`: rjust("12", 4) is "  12".
std::string rjust(const std::string& s, std::size_t width) {
  return std::string(width - s.size(), ' ') + s;
}

// A line of the cost list: code, name, class, unit, availability, price.
std::string costLine(int code, const std::string& name, const std::string& label, const char* unit,
                     const char* disp, const char* price) {
  // With single spaces between fields, the line length is 4+1+25+1+15+1+4+1+13+1+13 = 79, the
  // length the cost document test checks.
  return rjust(std::to_string(code), 4) + " " + name + " " + pad(label, 15) + " " + unit + " " +
         rjust(disp, 13) + " " + rjust(price, 13);
}

// Header lines with the complex and company names padded to 25.
const std::string kComplejo = "Complejo: " + pad("Planta Norte", 25);
const std::string kEmpresa = "Empresa: " + pad("Agro Sur S.A.", 25);

// Padded names by ingredient code. Code 8, which has no record, and any other unlisted code give
// 25 blanks.
std::string name(int ingredient) {
  switch (ingredient) {
    case 1:
      return pad(ansi("Maíz molido"), 25);
    case 2:
      return pad(kQuoted, 25);
    case 3:
      return pad(kFormulaLike, 25);
    case 4:
      return pad(kTabbed, 25);
    case 5:
      return pad("Cebada", 25);
    default:
      return kBlankName;
  }
}

TEST_F(ListingsRun, IngredientNutrientWorkbook) {
  // Report 3 lists complex 1's tagged ingredients 1, 2 and 5 (tag 9 has no ingredient) at rows 6,
  // 10 and 13. Unavailable 5 is included, and a blank row follows each group of values.
  produce(3, {}, "Book1.xlsx");
  if (HasFatalFailure()) return;
  const char* code = "###0";
  const char* price = "$ ####,##0.000";
  const char* value = "##,###,###,##0.00";
  // Builds the four cells of nutrient n in column group p (A–D, E–H or I–L) of a row. Rows before
  // 10 hold ingredient 1's values, later ones hold ingredient 2's. Nutrient 99 keeps its code and
  // value but gets a blank name and unit.
  const auto nut = [&](int row, int p, int n) {
    const std::string r = std::to_string(row);
    const char* cols[][4] = {{"A", "B", "C", "D"}, {"E", "F", "G", "H"}, {"I", "J", "K", "L"}};
    const bool missing = n == 99;
    return std::vector<Cell>{{cols[p][0] + r, double(n), code},
                             {cols[p][1] + r, missing ? kBlankName : pad(nutrientName(n), 25), ""},
                             {cols[p][2] + r, matrixValue(row < 10 ? 1 : 2, n), value},
                             {cols[p][3] + r, missing ? kBlankUnit : pad(nutrientUnit(n), 5), ""}};
  };
  std::vector<Cell> cells = {
      {"A1", std::string("REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES"), ""},
      {"A3", kComplejo, ""},
      {"A4", kEmpresa, ""},
      {"A6", 1.0, code},
      {"B6", name(1), ""},
      {"F6", 0.2, price},
      {"A10", 2.0, code},
      {"B10", name(2), ""},
      {"F10", 0.41, price},
      {"A13", 5.0, code},
      {"B13", name(5), ""},
      {"F13", 0.16, price},
  };
  // Three nutrients fill a row, so ingredient 1's five need rows 7 and 8, while ingredient 2's
  // single one fits on row 11.
  for (const auto& [row, p, n] : std::vector<std::tuple<int, int, int>>{
           {7, 0, 1}, {7, 1, 2}, {7, 2, 3}, {8, 0, 4}, {8, 1, 99}, {11, 0, 1}}) {
    for (const Cell& c : nut(row, p, n)) cells.push_back(c);
  }
  // The merge spans the twelve columns of the three groups.
  expectBook(cells, widthsOf(reports::excel::kIngredientNutrientsWidths), "A1:L1");
  EXPECT_EQ(activeCell_, "A1");
}

TEST_F(ListingsRun, NutrientSourcesWorkbookForOneNutrient) {
  // Report 7 for nutrient 1: the nutrient heads row 6, then its sources by code, three per row in
  // column triples. Ingredient 4 holds no nutrient 1, and 8 appears with a blank name.
  produce(7, {{"selectnut", "1"}}, "Book1.xlsx");
  if (HasFatalFailure()) return;
  const char* code = "###0";
  const char* value = "##,###,###,##0.00";
  std::vector<Cell> cells = {
      {"A1", std::string("REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES"), ""},
      {"A3", kComplejo, ""},
      {"A4", kEmpresa, ""},
      {"A6", 1.0, code},
      {"B6", pad(nutrientName(1), 25), ""},
      {"C6", pad("%", 5), ""},
  };
  const struct {
    const char* cols[3];
    int row, ingredient;
  } entries[] = {{{"A", "B", "C"}, 7, 1},
                 {{"D", "E", "F"}, 7, 2},
                 {{"G", "H", "I"}, 7, 3},
                 {{"A", "B", "C"}, 8, 8}};
  for (const auto& e : entries) {
    const std::string r = std::to_string(e.row);
    cells.push_back({e.cols[0] + r, double(e.ingredient), code});
    cells.push_back({e.cols[1] + r, name(e.ingredient), ""});
    cells.push_back({e.cols[2] + r, matrixValue(e.ingredient, 1), value});
  }
  expectBook(cells, widthsOf(reports::excel::kNutrientSourcesWidths), "A1:I1");
}

TEST_F(ListingsRun, NutrientMatrixWorkbookPastColumnZ) {
  // Report 13 puts the nutrient names in row 4, the same row as the company line in A4. The widths
  // are 10 for A, 25 for B and 10 for each nutrient column.
  produce(13, {}, "Book1.xlsx");
  if (HasFatalFailure()) return;
  const char* value = "##,###,###,##0.0000";
  std::vector<Cell> cells = {
      {"A1", std::string("MATRIZ NUTRICIONAL"), ""},
      {"A3", kComplejo, ""},
      {"A4", kEmpresa, ""},
  };
  std::vector<std::pair<std::string, double>> widths = {{"A", 10}, {"B", 25}};
  for (int n = 1; n <= kNutrients; ++n) {
    cells.push_back({column(n + 2) + "4", pad(nutrientName(n), 25), ""});
    widths.push_back({column(n + 2), 10});
  }
  EXPECT_EQ(widths.back().first, "AF");
  // Available ingredients in name order: "=SUM..." sorts first; 5 is not available.
  const int order[] = {3, 2, 1, 4};
  // Each available ingredient gets a row from 5 on, but only its held nutrients get value cells;
  // ingredient 4 has a code and name and nothing more.
  for (int i = 0; i < 4; ++i) {
    const int row = 5 + i, ing = order[i];
    cells.push_back({"A" + std::to_string(row), double(ing), "#######0"});
    cells.push_back({"B" + std::to_string(row), name(ing), ""});
    const std::vector<int> held = ing == 1   ? std::vector<int>{1, 2, 3, 4}
                                  : ing == 2 ? std::vector<int>{1}
                                  : ing == 3 ? [] {
                                      std::vector<int> all;
                                      for (int n = 1; n <= kNutrients; ++n) all.push_back(n);
                                      return all;
                                    }()
                                             : std::vector<int>{};
    // Nutrient n goes in column n + 2: ingredient 3's nutrient 30 lands in AF with 330.25.
    for (int n : held) cells.push_back({e2e::cellName(row, n + 2), matrixValue(ing, n), value});
  }
  // The merge stays A1:H1 even though the values reach column AF.
  expectBook(cells, widths, "A1:H1");
  EXPECT_EQ(activeCell_, "A1");
}

TEST_F(ListingsRun, IngredientCostWorkbook) {
  // Labels are given for types 1, 2 and 7. Every ingredient, unavailable 5 included, is listed by
  // code from row 4, and 5 is on row 8.
  produce(14, {{"tipoing1", "Granos"}, {"tipoing2", "Proteicos vegetales"}, {"tipoing7", "No"}},
          "Book1.xlsx");
  if (HasFatalFailure()) return;
  const char* code = "###0";
  const char* avail = "##,####,##0";
  const char* price = "$ ####,##0.000";
  std::vector<Cell> cells = {
      {"A1", std::string("REPORTE DE INGREDIENTES Y COSTOS"), ""},
      {"A3", ansi("Cód."), ""},
      {"B3", std::string("Nombre"), ""},
      {"C3", std::string("Clase"), ""},
      {"D3", std::string("Unidad"), ""},
      {"E3", std::string("Disponibilidad"), ""},
      {"F3", std::string("Precio"), ""},
  };
  const struct {
    int ingredient;
    const char* label;  // nullptr: no cell
    const char* unit;
    double disp, price;
  } rows[] = {{1, "Granos", "Kgs.", 1500.25, 0.2},
              {2, "Proteicos vegetales", "Tns.", 0, 0.41},
              {3, nullptr, "Tns.", 123456, 12.5},
              {4, nullptr, "Kgs.", 10, 0.05},  // type 3 has an empty label: an empty text
              {5, nullptr, "Tns.", 1, 0.16}};
  int row = 4;
  for (const auto& r : rows) {
    const std::string n = std::to_string(row++);
    cells.push_back({"A" + n, double(r.ingredient), code});
    cells.push_back({"B" + n, name(r.ingredient), ""});
    if (r.label) cells.push_back({"C" + n, std::string(r.label), ""});
    cells.push_back({"D" + n, std::string(r.unit), ""});
    cells.push_back({"E" + n, r.disp, avail});
    cells.push_back({"F" + n, r.price, price});
  }
  // Only three widths are checked. The active cell is expected on A8, the last data row.
  expectBook(cells, {{"B", 40}, {"A", 7}, {"E", 13}}, "A1:F1");
  EXPECT_EQ(activeCell_, "A8");
}

TEST_F(ListingsRun, IngredientNutrientDocument) {
  // Report 23, the document form of report 3. Each ingredient line shows the code, the padded name
  // and the price; its nutrient entries follow two per line, then a blank line. The document ends
  // with three empty paragraphs.
  produce(23, {}, "Document1.docx");
  if (HasFatalFailure()) return;
  using reports::word::nutrientEntry;
  const auto entry = [](int ingredient, int n) {
    const bool missing = n == 99;
    return nutrientEntry({std::int16_t(n), missing ? kBlankName : pad(nutrientName(n), 25),
                          missing ? kBlankUnit : pad(nutrientUnit(n), 5),
                          matrixValue(ingredient, n)});
  };
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      "1 " + name(1) + "     $0.200",
      entry(1, 1) + entry(1, 2),
      entry(1, 3) + entry(1, 4),
      entry(1, 99),
      "",
      "2 " + name(2) + "     $0.410",
      entry(2, 1),
      "",
      "5 " + name(5) + "     $0.160",
      "",
      "",
      "",
  };
  // Two entries make 122 characters, so each nutrientEntry is 61 wide.
  EXPECT_EQ(lines[4].size(), 122u);
  expectDocument(lines, "REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES",
                 {{0, "Courier New|11|1|0"}, {3, "Courier New|10|1|0"}, {4, "Courier New|7|0|0"}});
}

TEST_F(ListingsRun, NutrientSourcesDocumentForOneNutrient) {
  // 65537 is 65536 + 1, so the low 16 bits are 1.
  produce(27, {{"selectnut", "65537"}}, "Document1.docx");  // the low 16 bits: nutrient 1
  if (HasFatalFailure()) return;
  using reports::word::ingredientEntry;
  // The source entries come two per line, in code order: 1 and 2, then 3 and the recordless 8.
  const auto entry = [](int ingredient) {
    return ingredientEntry(
        {std::int16_t(ingredient), name(ingredient), matrixValue(ingredient, 1)});
  };
  // The tab of ingredient 4's name would split nothing here (4 holds no nutrient 1), but the
  // quoted name of 2 stays as stored.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      "1 " + pad(nutrientName(1), 25) + " %    ",
      entry(1) + entry(2),
      entry(3) + entry(8),
      "",
      "",
  };
  expectDocument(lines, "REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES",
                 {{3, "Courier New|10|1|0"}, {4, "Courier New|7|0|0"}});
}

TEST_F(ListingsRun, IngredientCostDocument) {
  // Report 34 without a tipoing7, so ingredient 3 (type 7) gets a blank class. Labels are cut to
  // 15 ("Proteicos veget"), availability is rounded to whole units with thousands separators
  // (1500.25 gives "1,500"), and prices carry "$" and three decimals.
  produce(34, {{"tipoing1", "Granos"}, {"tipoing2", "Proteicos vegetales"}}, "Document1.docx");
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      ansi("Cód. Nombre                     Clase         Unidad  Disponiblilidad  Precio ."),
      costLine(1, name(1), "Granos", "Kgs.", "1,500", "$0.200"),
      costLine(2, name(2), "Proteicos veget", "Tns.", "0", "$0.410"),
      costLine(3, name(3), "", "Tns.", "123,456", "$12.500"),
      costLine(4, pad("Sal fina", 25), "", "Kgs.", "10", "$0.050"),  // the tab is a blank
      costLine(5, name(5), "", "Tns.", "1", "$0.160"),
      "",
  };
  // Every line from the column heading to ingredient 5 must be 79 characters. The i + 1 < size
  // bound leaves out the final empty paragraph.
  for (std::size_t i = 3; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 79u) << i;
  expectDocument(lines, "REPORTE DE INGREDIENTES Y COSTOS",
                 {{0, "Courier New|11|1|0"}, {3, "Courier New|10|1|1"}, {4, "Courier New|10|0|0"}});
}

}  // namespace
