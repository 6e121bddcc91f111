// The listing workbooks' automation calls, in order, against the spreadsheet server in this
// process; and the nutrient matrix past column ZZ read back from the file.
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/catalogue.h"
#include "reports/excel/listing_widths.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/excel/workbook_fixture.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

using text::ansi;
using text::fixed;
using Calls = std::vector<std::string>;

// What MSEXCELCLASS sends for each operation the listings use.
void add(Calls& to, const Calls& calls) {
  to.insert(to.end(), calls.begin(), calls.end());
}
// Each cell write is a pair of calls: select the cell by row and column, then write the text
// through FormulaR1C1. A test's expected list must hold both calls, in that order.
Calls cell(int r, int c, const std::string& contents) {
  return {"read Cells(" + std::to_string(r) + "," + std::to_string(c) + ").Select",
          "write ActiveCell.FormulaR1C1 := " + contents};
}
// Same pair of calls, but the cell is selected by an A1-style reference such as "A3".
Calls cell(const std::string& ref, const std::string& contents) {
  return {"read Range(\"" + ref + "\").Select", "write ActiveCell.FormulaR1C1 := " + contents};
}
// A number is written as text through numberText. Its NumberFormat is set after the value, so the
// expected order is select, value, format.
Calls number(int r, int c, double v, const std::string& format) {
  Calls out = cell(r, c, text::numberText(v));
  out.push_back("write Selection.NumberFormat := " + format);
  return out;
}
// Selects the range, then calls AutoFormat with the format number and six flags of 1.
Calls autoFormat(const std::string& range, int format) {
  return {"read Range(\"" + range + "\").Select",
          "read Selection.AutoFormat(" + std::to_string(format) + ",1,1,1,1,1,1)"};
}
// Widths are written in the order given. A list that holds the same columns in another order does
// not compare equal.
Calls widths(const std::vector<std::pair<std::string, int>>& columns) {
  Calls out;
  for (const auto& [column, width] : columns)
    out.push_back("write Columns(\"" + column + "\").ColumnWidth := " + std::to_string(width));
  return out;
}
// Builds a pair from each ColumnWidth element, so the span overload gives the same calls as the
// pair list.
Calls widths(std::span<const reports::excel::ColumnWidth> columns) {
  return widths(std::vector<std::pair<std::string, int>>(columns.begin(), columns.end()));
}
std::string bold() {
  return "write Selection.Font.Bold := 1";
}

// The heading rows carry the padded name, the same as the globals that start() sets. So "Norte"
// takes 25 characters after the label.
const std::string kComplejo = "Complejo: " + fixed("Norte", 25);
const std::string kEmpresa = "Empresa: " + fixed("Agro", 25);

// Complex 1: ingredient 1 tagged with nutrients 1, 2, 3 and 99 (missing from NUTRIENTES);
// ingredient 2 tagged without nutrients; ingredient 3 untagged and not available.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  // The fifth field is the ingredient type: 2, 9 and 1, as the cost listing's row comments show.
  // The sixth is availability, so ingredient 3 is left out of the listings that show only
  // available ingredients.
  d.ingredients = {{1, 1, ansi("Maíz"), 88, 2, true, 0.25},
                   {1, 2, "=A1+1", 88, 9, true, 1.5},
                   {1, 3, "Avena", 88, 1, false, 0.125}};
  // Ingredient 2's unit is "k". The cost listing shows it as "Tns.", and the other two ingredients
  // as "Kgs.".
  d.ingredients[1].unidad = "k";
  d.ingredients[0].disponibilidad = 1234.5;
  // The name "TRUE" is expected with a leading apostrophe and "Mcal" without one. Each unit "%" is
  // expected with one.
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, "TRUE", "Mcal"}, {3, "Calcio", "%"}};
  // Each entry is complex, ingredient, nutrient and value. Nutrient 99 has no NUTRIENTES row, and
  // ingredient 3 holds nutrient 2 although it is untagged and not available.
  d.matrix = {{1, 1, 1, 18.5}, {1, 1, 2, 3.25}, {1, 1, 3, 0}, {1, 1, 99, 7}, {1, 3, 2, 1}};
  d.tags = {{1, 1}, {1, 2}};
  return d;
}

class ListingWorkbookTest : public testing::WorkbookFixture {
 protected:
  void SetUp() override {
    std::string error;
    // The tables must be on disk before start(), which sets up the fixture that run() then uses.
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
    start();
  }
  // The spreadsheet for complex "Norte" of "Agro".
  void start() {
    WorkbookFixture::start();
    // The globals are set after the base start(). The heading cells in kComplejo and kEmpresa are
    // built from these padded values.
    globals.auxComplejo = fixed("Norte", 25);
    globals.auxEmpresa = fixed("Agro", 25);
  }
};

TEST_F(ListingWorkbookTest, IngredientNutrientWorkbookCallByCall) {
  Calls expected = {"read Workbooks.Add"};
  add(expected, cell(1, 1, "REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES"));
  add(expected, cell("A3", kComplejo));
  add(expected, cell("A4", kEmpresa));
  // Bold is applied to the selected title range before the merge.
  add(expected, {"read Range(\"A1:L1\").Select", bold(), "write Range(\"A1:L1\").MergeCells := 1"});
  add(expected, number(6, 1, 1, "###0"));
  add(expected, cell(6, 2, fixed(ansi("Maíz"), 25)));
  add(expected, number(6, 6, 0.25, "$ ####,##0.000"));
  const struct {
    int row, column, code;
    std::string name, unit;
    double value;
  } nutrients[] = {{7, 1, 1, fixed(ansi("Proteína"), 25), "'" + fixed("%", 5), 18.5},
                   {7, 5, 2, "'" + fixed("TRUE", 25), fixed("Mcal", 5), 3.25},
                   {7, 9, 3, fixed("Calcio", 25), "'" + fixed("%", 5), 0},
                   {8, 1, 99, "'" + fixed("", 25), "'" + fixed("", 5), 7}};
  // Within a nutrient, the code, name (column + 1) and unit (column + 3) are written first. The
  // value (column + 2) is written last.
  for (const auto& n : nutrients) {
    add(expected, number(n.row, n.column, n.code, "###0"));
    add(expected, cell(n.row, n.column + 1, n.name));
    add(expected, cell(n.row, n.column + 3, n.unit));
    add(expected, number(n.row, n.column + 2, n.value, "##,###,###,##0.00"));
  }
  // The format range covers the ingredient row 6 and both of its nutrient rows, 7 and 8.
  add(expected, autoFormat("A6:L8", 2));
  // The untagged ingredient 3 is left out; 2 has no nutrient row.
  add(expected, number(10, 1, 2, "###0"));
  add(expected, cell(10, 2, "'" + fixed("=A1+1", 25)));
  add(expected, number(10, 6, 1.5, "$ ####,##0.000"));
  // The range reaches row 11, one past the ingredient, although ingredient 2 has no nutrient row.
  add(expected, autoFormat("A10:L11", 2));
  add(expected, widths(kIngredientNutrientsWidths));
  expected.push_back("read Cells(1,1).Select");
  // Routine 3 must run without a display call.
  EXPECT_EQ(run(3), expected);
  EXPECT_EQ(displays, 0);
}

TEST_F(ListingWorkbookTest, NutrientSourcesWorkbookCallByCall) {
  const struct {
    const char* selectnut;
    std::vector<int> nutrients;
  } cases[] = {{"2", {2}}, {"0", {1, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selectnut);
    std::string error;
    ASSERT_TRUE(demo::writeVelmIni(".", 7, {{"selectnut", c.selectnut}}, error)) << error;
    Calls expected = {"read Workbooks.Add"};
    add(expected, cell(1, 1, "REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES"));
    add(expected, cell("A3", kComplejo));
    add(expected, cell("A4", kEmpresa));
    add(expected,
        {"read Range(\"A1:I1\").Select", bold(), "write Range(\"A1:I1\").MergeCells := 1"});
    int row = 4;
    for (int n : c.nutrients) {
      // Each nutrient block starts two rows below the last. With "0", nutrient 1 takes rows 6–7,
      // nutrient 2 rows 9–10 and nutrient 3 rows 12–13.
      row += 2;
      const int first = row;
      const std::string name = n == 1   ? fixed(ansi("Proteína"), 25)
                               : n == 2 ? "'" + fixed("TRUE", 25)
                                        : fixed("Calcio", 25);
      add(expected, number(row, 1, n, "###0"));
      add(expected, cell(row, 2, name));
      add(expected, cell(row, 3, n == 2 ? fixed("Mcal", 5) : "'" + fixed("%", 5)));
      ++row;
      // Ingredient 3 holds nutrient 2 although it is not available: the listing shows it.
      const std::vector<std::pair<int, double>> held =
          n == 1   ? std::vector<std::pair<int, double>>{{1, 18.5}}
          : n == 2 ? std::vector<std::pair<int, double>>{{1, 3.25}, {3, 1}}
                   : std::vector<std::pair<int, double>>{{1, 0}};
      int p = 0;
      for (const auto& [ingredient, value] : held) {
        ++p;
        // Each ingredient takes three columns. For p = 1 they are columns 1–3, and for p = 2
        // columns 4–6, which is where ingredient 3 lands under nutrient 2.
        add(expected, number(row, 3 * p - 2, ingredient, "###0"));
        add(expected, cell(row, 3 * p - 1, fixed(ingredient == 1 ? ansi("Maíz") : "Avena", 25)));
        add(expected, number(row, 3 * p, value, "##,###,###,##0.00"));
      }
      // The format range runs from the nutrient's heading row to its ingredient row.
      add(expected, autoFormat("A" + std::to_string(first) + ":I" + std::to_string(row), 2));
    }
    add(expected, widths(kNutrientSourcesWidths));
    expected.push_back("read Cells(1,1).Select");
    EXPECT_EQ(run(7), expected);
    // Restarting gives the next case a new server, so its workbook and calls start from nothing.
    stop();
    start();
  }
}

TEST_F(ListingWorkbookTest, NutrientMatrixWorkbookCallByCall) {
  Calls expected = {"read Workbooks.Add"};
  add(expected, cell(1, 1, "MATRIZ NUTRICIONAL"));
  add(expected, cell("A3", kComplejo));
  add(expected, cell("A4", kEmpresa));
  // AutoFormat comes before the bold call, so the bold applies to the A1:L4 selection. Only A1:H1
  // is then merged.
  add(expected, autoFormat("A1:L4", 2));
  add(expected, {bold(), "write Range(\"A1:H1\").MergeCells := 1"});
  // Row 4 holds only the nutrient names, from column 3, with no codes.
  add(expected, cell(4, 3, fixed(ansi("Proteína"), 25)));
  add(expected, cell(4, 4, "'" + fixed("TRUE", 25)));
  add(expected, cell(4, 5, fixed("Calcio", 25)));
  // Available ingredients in name order: "=A1+1" sorts before "Maíz"; Avena is not available.
  add(expected, number(5, 1, 2, "#######0"));
  add(expected, cell(5, 2, "'" + fixed("=A1+1", 25)));
  add(expected, number(6, 1, 1, "#######0"));
  add(expected, cell(6, 2, fixed(ansi("Maíz"), 25)));
  // Columns 3–5 follow the order of the row 4 headings: nutrients 1, 2 and 3.
  add(expected, number(6, 3, 18.5, "##,###,###,##0.0000"));
  add(expected, number(6, 4, 3.25, "##,###,###,##0.0000"));
  add(expected, number(6, 5, 0, "##,###,###,##0.0000"));
  // The range ends at BZ, although only columns A–E hold data here.
  add(expected, autoFormat("A4:BZ6", 2));
  add(expected, widths({{"A", 10}, {"B", 25}}));
  // Nutrient columns get their widths by column number, not by letter.
  for (int c : {3, 4, 5})
    expected.push_back("write Columns(" + std::to_string(c) + ").ColumnWidth := 10");
  expected.push_back("read Cells(1,1).Select");
  EXPECT_EQ(run(13), expected);
}

TEST_F(ListingWorkbookTest, IngredientCostWorkbookCallByCall) {
  std::string error;
  // Type 1 (Avena) gets the label "=Granos", expected with a leading apostrophe. Ingredient 2 is
  // type 9, and the expected calls hold no label for it.
  ASSERT_TRUE(demo::writeVelmIni(".", 14, {{"tipoing1", "=Granos"}, {"tipoing9", "Nunca"}}, error));
  Calls expected = {"read Workbooks.Add"};
  add(expected, cell(1, 1, "REPORTE DE INGREDIENTES Y COSTOS"));
  expected.push_back("write Range(\"A1:F1\").MergeCells := 1");
  add(expected, cell("A3", ansi("Cód.")));
  add(expected, cell("B3", "Nombre"));
  add(expected, cell("C3", "Clase"));
  add(expected, cell("D3", "Unidad"));
  add(expected, cell("E3", "Disponibilidad"));
  add(expected, cell("F3", "Precio"));
  const struct {
    int code;
    std::string name;
    const char* label;  // nullptr: no call
    const char* unit;
    double disp, price;
  } rows[] = {{1, fixed(ansi("Maíz"), 25), "", "Kgs.", 1234.5, 0.25},  // type 2: no label given
              {2, "'" + fixed("=A1+1", 25), nullptr, "Tns.", 0, 1.5},  // type 9, unit "k"
              {3, fixed("Avena", 25), "'=Granos", "Kgs.", 0, 0.125}};
  int row = 3;
  for (const auto& r : rows) {
    ++row;
    add(expected, number(row, 1, r.code, "###0"));
    add(expected, cell(row, 2, r.name));
    if (r.label) add(expected, cell(row, 3, r.label));
    add(expected, cell(row, 4, r.unit));
    add(expected, number(row, 5, r.disp, "##,####,##0"));
    add(expected, number(row, 6, r.price, "$ ####,##0.000"));
  }
  // Format 8 covers the title row through the last ingredient row, 6.
  add(expected, autoFormat("A1:F6", 8));
  add(expected, widths({{"B", 40}, {"A", 7}, {"E", 13}}));
  // The cost listing ends with row 6 selected, the last data row, not A1.
  expected.push_back("read Cells(6,1).Select");
  EXPECT_EQ(run(14), expected);
}

// Past Z and past ZZ the columns keep their nutrients, values and widths.
TEST_F(ListingWorkbookTest, NutrientMatrixPastColumnZZ) {
  // The fixture's server is stopped so that this test can register its own factory and keep a
  // pointer to the server it creates.
  stop();
  demo::DataSet d = fixture();
  d.nutrients.clear();
  d.matrix.clear();
  // Nutrients 1–705 fill columns 3–707. Column 703 is AAA, the first past ZZ, so 707 is AAE.
  constexpr int kCount = 705;  // the last column is AAE (707)
  for (int n = 1; n <= kCount; ++n) {
    d.nutrients.push_back({std::int16_t(n), "N" + std::to_string(n), "%"});
    // Each value is n + 0.5, so column c must hold c − 2 + 0.5. For example, column 28 (AB) holds
    // nutrient 26 with 26.5.
    d.matrix.push_back({1, 1, std::int16_t(n), n + 0.5});
  }
  std::string error;
  ASSERT_TRUE(demo::writeTables(d, error)) << error;
  tables::dctInit();
  sheet::ExcelServer* server = nullptr;
  // The factory stores a raw pointer before the unique_ptr is handed over. The server must stay
  // alive until the workbook is saved.
  ole::registerServer("Excel.Application", [&server] {
    auto s = std::make_unique<sheet::ExcelServer>();
    server = s.get();
    return s;
  });
  excel.INIT(&window, 2, 1, 1, 1);
  run(13);
  ASSERT_NE(server, nullptr);
  // The active workbook is written to xlsx and read back with a separate reader, so the checks see
  // the file, not the automation calls.
  ASSERT_TRUE(sheet::writeXlsx(*server->state()->active, "matrix.xlsx", nullptr));
  const auto book = sheetread::readWorkbook("matrix.xlsx", &error);
  ASSERT_TRUE(book) << error;
  const sheetread::SheetData& sheet = book->sheets.front();
  std::map<std::pair<int, int>, sheetread::CellData> cells;
  for (const auto& c : sheet.cells) cells[{c.row, c.col}] = c;
  // The columns checked are C (the first), AB (the first past Z), AAA (the first past ZZ) and AAE
  // (the last).
  for (int column : {3, 28, 703, 707}) {
    SCOPED_TRACE(column);
    ASSERT_TRUE(cells.count({4, column}));
    EXPECT_EQ(cells.at({4, column}).text, fixed("N" + std::to_string(column - 2), 25));
    ASSERT_TRUE(cells.count({6, column}));  // row 5 is "=A1+1", without values
    EXPECT_EQ(cells.at({6, column}).number, column - 2 + 0.5);
  }
  // Nothing is written past the last nutrient's column.
  EXPECT_FALSE(cells.count({4, 708}));
  std::map<int, double> given(sheet.columnWidths.begin(), sheet.columnWidths.end());
  for (int column = 3; column <= kCount + 2; ++column) {
    ASSERT_TRUE(given.count(column)) << column;
    // The tolerance of 0.8 accepts any stored width within 0.8 of the 10 that the routine sets.
    EXPECT_NEAR(given.at(column), 10, 0.8) << column;
  }
}

}  // namespace
}  // namespace reports::excel
