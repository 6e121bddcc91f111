// The nutrient matrix workbook and its two imports, driven through the spreadsheet server with
// the calling thread's table objects over a data folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "office/msexcel.h"
#include "platform/classlib/error_class.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "platform/ui/screen.h"
#include "platform/ui/stop.h"
#include "reports/excel/nutrient_matrix_transfers.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/data/matrix_fixture.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

using matrix_test::IngredientTuple;
using matrix_test::NutrientTuple;
using matrix_test::ValueTuple;

// The complex defaults to 1, so only the complex 2 record has to name its complex.
demo::MatrixValue content(std::int16_t ingredient, std::int16_t nutrient, double valor,
                          std::int16_t complex = 1) {
  demo::MatrixValue v;
  v.complex = complex;
  v.ingredient = ingredient;
  v.nutrient = nutrient;
  v.valor = valor;
  return v;
}

// Complex 1: ingredients 3 and 7. Nutrient 3 is computed from 1 and 2 (its stored values are
// stale); ingredient 7's nutrient 2 is computed by a formula of its own. ING_NUT also holds a
// record for nutrient 0 and one for nutrient 350, past the listed codes.
demo::DataSet matrixData() {
  demo::DataSet d;
  // Complex 2 has its own ingredient 3. Its record must come through each import unchanged, since
  // every call here targets complex 1.
  d.complexes = {{1, "Norte", "Agro", 1000}, {2, "Sur", "Agro", 1000}};
  d.ingredients = {{1, 3, text::ansi("Maíz"), 88, 1, true, 0.25},
                   {1, 7, "Soja", 89, 2, true, 0.41},
                   {2, 3, "Otro", 88, 1, true, 2}};
  d.nutrients = {
      {1, text::ansi("Proteína"), "%"}, {2, "Grasa", "%"}, {3, "Suma", "%"}, {350, "Lejano", "%"}};
  // Nutrient 3 is defined as N1 + N2, so the export writes a sum of the cells above. Its stored
  // 999 values are never shown.
  d.nutrientFormulas = {{3, "N1+N2"}};
  // Only complex 1's ingredient 7 has this formula for nutrient 2: 44 × 0.05 = 2.2.
  d.contentFormulas = {{1, 7, 2, "n1*0.05"}};
  // The nutrient 0 record would land on the price row (row 4) if it were exported like the others.
  // Nutrient 350 lands on row 354.
  d.matrix = {content(3, 1, 20), content(3, 2, 5),     content(3, 3, 999),
              content(3, 0, 55), content(3, 350, 3.5), content(7, 1, 44),
              content(7, 2, 1),  content(7, 3, 999),   content(3, 1, 9, 2)};
  return d;
}

class NutrientMatrixTransfersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The tables are written before dctInit, so the table objects open this test's files.
    ASSERT_TRUE(demo::writeTables(matrixData(), error)) << error;
    sink = std::make_shared<classlib::RecordingSink>();
    // The recording sink and screen collect the messages and stop-box answers that the tests
    // check.
    classlib::globalErrors().setSink(sink);
    screen = std::make_shared<ui::RecordingScreen>();
    ui::setScreen(screen);
    tables::dctInit();
    sheet::registerExcelServer();
    startExcel();
  }
  void TearDown() override {
    // Controls are released before the servers shut down, in the reverse order of setup.
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
    ui::setScreen(nullptr);
    classlib::globalErrors().setSink(nullptr);
    // The global error status is reset so that the next test starts with no error left over.
    classlib::globalErrors().status() = classlib::ErrorStatusClass();
  }
  void startExcel() {
    excel = std::make_unique<office::MSEXCELCLASS>();
    excel->INIT(&window, 2, 1, 1, 1);
  }
  // A new spreadsheet application, as the next run of the program gets.
  void restartExcel() {
    // Releasing the controls and shutting down the servers drops the open workbook. The import
    // then has to open the saved file, and Workbooks.Count reads 0.
    ole::releaseControls(&window);
    ole::shutdownServers();
    startExcel();
  }
  data::ReportTables matrixTables() const { return data::reportTables(); }
  std::string read(const std::string& expression) {
    return std::string(text::clip(excel->GETPROPERTY(expression)));
  }
  std::string cell(int row, int column, const char* member = "Value") {
    return read("Cells(" + std::to_string(row) + "," + std::to_string(column) + ")." + member);
  }
  void saveAs(const std::string& name) {
    excel->SENDCOMMAND("ActiveWorkbook.SaveAs(\"" + name + "\")");
    // The save must have produced the file, or every later step would read nothing.
    ASSERT_TRUE(std::filesystem::exists(name)) << name;
  }
  // The server writes only .xlsx; the import picks the format by content, so an .xlsx under
  // the fixed .xls name stands for a workbook saved in the old format.
  void saveAsXlsNamed(const std::string& name) {
    // For "matrizcl.xls" this saves "matrizcl.xlsx" and renames it back to the .xls name.
    saveAs(name + "x");
    std::filesystem::rename(name + "x", name);
  }
  void planilla(const std::string& name) {
    // The file is written in binary with CRLF line ends. It holds report 92 and the workbook name
    // that import92 reads.
    std::ofstream("velm.ini", std::ios::binary | std::ios::trunc)
        << "[parametros]\r\nreporte=92\r\nplanilla=" << name << "\r\n";
  }
  void exportMatrix() { exportNutrientMatrix(*excel, matrixTables(), 1); }
  // import92 takes the workbook name from velm.ini. import93 uses the fixed name matrizcl.xls,
  // which the missing-file test finds in its message.
  bool import92() { return importNutrientMatrix(*excel, matrixTables(), 1, "velm.ini"); }
  bool import93() { return importMatrixWorkbook(*excel, matrixTables(), 1); }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    // Each message is shown as "caption: text", so a test can compare the final summary line
    // whole.
    for (const auto& m : sink->messages()) out.push_back(m.caption + ": " + m.text);
    return out;
  }
  std::vector<int> messageIds() const {
    std::vector<int> ids;
    for (const auto& m : sink->messages()) ids.push_back(m.id);
    return ids;
  }

  classlib_test::TempFolder folder;
  int window = 0;
  std::unique_ptr<office::MSEXCELCLASS> excel;
  std::shared_ptr<classlib::RecordingSink> sink;
  std::shared_ptr<ui::RecordingScreen> screen;
};

TEST_F(NutrientMatrixTransfersTest, ExportWritesCodesNamesColumnsAndLiveFormulas) {
  exportMatrix();
  EXPECT_EQ(cell(1, 1), "MATRIZ NUTRICIONAL");
  EXPECT_EQ(cell(5, 1), "1");
  // Column A is expected to hold code 300 on row 304 although no nutrient 300 exists. Each code's
  // row is the code plus 4.
  EXPECT_EQ(cell(304, 1), "300");
  EXPECT_EQ(cell(5, 1, "NumberFormat"), "##0");
  EXPECT_EQ(cell(304, 1, "Font.Bold"), "-1");
  EXPECT_EQ(excel->GETPROPERTY("Cells(5,2).Value").substr(0, 26),
            text::fixed(text::ansi("Proteína"), 26));
  // Code 5 has no nutrient, so its name cell stays empty.
  EXPECT_EQ(cell(9, 2), "");  // no nutrient 5
  // Ingredient columns in code order: C is 3, D is 7.
  EXPECT_EQ(cell(2, 3), "3");
  EXPECT_EQ(cell(2, 3, "NumberFormat"), "#######0");
  EXPECT_EQ(cell(3, 3), text::ansi("Maíz"));
  // Nutrient 0 would fall on row 4. The price is kept there instead.
  EXPECT_EQ(cell(4, 3), "0.25");  // the nutrient-0 record does not overwrite the price
  EXPECT_EQ(cell(4, 3, "NumberFormat"), "$##,###,##0.0000");
  EXPECT_EQ(cell(4, 3, "Font.Bold"), "-1");
  EXPECT_EQ(cell(2, 4), "7");
  EXPECT_EQ(cell(5, 3), "20");
  EXPECT_EQ(cell(5, 3, "NumberFormat"), "##,###,###,##0.0000");
  // N1 + N2 becomes references to the rows of codes 1 and 2 in the ingredient's column: 20 + 5 =
  // 25.
  EXPECT_EQ(cell(7, 3, "Formula"), "=C5+C6");
  EXPECT_EQ(cell(7, 3), "25");
  EXPECT_EQ(cell(7, 3, "NumberFormat"), "##,###,###,##0.0000");
  EXPECT_EQ(cell(6, 4, "Formula"), "=D5*0.05");
  EXPECT_EQ(cell(6, 4), "2.2");
  // Ingredient 7's sum uses the computed 2.2: 44 + 2.2 = 46.2, which the read-back test expects to
  // be stored.
  EXPECT_EQ(cell(7, 4, "Formula"), "=D5+D6");
  EXPECT_EQ(cell(354, 3), "3.5");
  EXPECT_EQ(cell(2, 5), "");
  EXPECT_EQ(read("Columns(\"A\").ColumnWidth"), "10");
  EXPECT_EQ(read("Columns(\"B\").ColumnWidth"), "20");
  EXPECT_EQ(read("Columns(\"C:D\").ColumnWidth"), "10");
  // The routine leaves A1 selected.
  EXPECT_EQ(read("ActiveCell.Row") + "," + read("ActiveCell.Column"), "1,1");
  EXPECT_TRUE(sink->messages().empty());
}

TEST_F(NutrientMatrixTransfersTest, ExportedWorkbookReadBackStoresTheComputedValuesOnly) {
  exportMatrix();
  saveAs("matriz.xlsx");
  // The restart forces the import to read the saved file rather than the live workbook.
  restartExcel();
  const auto nutrients = matrix_test::nutrients();
  const auto ingredients = matrix_test::ingredients();
  planilla("matriz.xlsx");
  EXPECT_TRUE(import92());
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "Nutrient matrix import: Records added: 0, changed: 11, refused: 0."});
  // The import leaves the nutrient and ingredient tables exactly as they were.
  EXPECT_EQ(matrix_test::nutrients(), nutrients);
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  // Nutrient 3 comes back as the computed 25 and 46.2, not 999. Only the values are stored, not
  // the formulas. Complex 2's record is unchanged.
  const std::vector<ValueTuple> expected = {{1, 3, -0, 55}, {1, 3, 1, 20},    {1, 3, 2, 5},
                                            {1, 3, 3, 25},  {1, 3, 350, 3.5}, {1, 7, 1, 44},
                                            {1, 7, 2, 2.2}, {1, 7, 3, 46.2},  {2, 3, 1, 9}};
  const auto got = matrix_test::values();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(expected[i])) << i;
    EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(expected[i]), 1e-9) << i;
  }
}

TEST_F(NutrientMatrixTransfersTest, EditedWorkbookGivesExactlyTheExpectedTables) {
  exportMatrix();
  office::MSEXCELCLASS& x = *excel;
  // Row 9 is code 5, so "Calcio" creates nutrient 5 with an empty unit.
  x.ASSIGN(9, 2, "Calcio");  // new nutrient 5
  x.ASSIGN(10, 2, "grasa");  // nutrient 6 named like nutrient 2: refused
  x.ASSIGN(3, 3, "");        // blank name: kept
  // "12,5" is read as 12.5. Nutrient 3 keeps 999 because its sum runs over the "abc" cell.
  x.ASSIGN(5, 3, "12,5");    // decimal comma
  x.ASSIGN(6, 3, "abc");     // no number: warned, kept; the sum over it fails too
  x.ASSIGN(4, 4, "");        // empty price: kept
  // Column E has a code outside the accepted range, so its value 1 in row 5 is never stored.
  x.ASSIGN(2, 5, "70000");   // no code: the column is skipped
  x.ASSIGN(5, 5, "1");
  // Ingredient 9 is added with price 0.5 and value 7 for nutrient 1. Its fourth number is expected
  // to be 0 where the others have 88 or 89.
  x.ASSIGN(2, 6, "9");  // a new ingredient
  x.ASSIGN(3, 6, "Nuevo");
  x.ASSIGN(4, 6, "0,5");
  x.ASSIGN(5, 6, "7");
  x.ASSIGN(9, 6, "1.25");  // the new nutrient's value
  x.ASSIGN(10, 6, "3");    // nutrient 6 does not exist: warned
  saveAs("editada.xlsx");
  restartExcel();
  planilla("editada.xlsx");
  EXPECT_TRUE(import92());
  // One message with id 15 comes first, followed by five with id 0. The last of these is the
  // summary line.
  EXPECT_EQ(messageIds(), (std::vector<int>{15, 0, 0, 0, 0, 0}))
      << ::testing::PrintToString(shown());
  EXPECT_EQ(shown().back(), "Nutrient matrix import: Records added: 4, changed: 9, refused: 5.");
  const std::vector<NutrientTuple> nutrients = {{1, text::ansi("Proteína"), "%", 0},
                                                {2, "Grasa", "%", 0},
                                                {3, "Suma", "%", 0},
                                                {5, "Calcio", "", 0},
                                                {350, "Lejano", "%", 0}};
  EXPECT_EQ(matrix_test::nutrients(), nutrients);
  // Maíz keeps its name despite the blank cell, and Soja keeps 0.41 despite the empty price.
  const std::vector<IngredientTuple> ingredients = {{1, 3, text::ansi("Maíz"), "K", 1, 1, 88, 0.25},
                                                    {1, 7, "Soja", "K", 2, 1, 89, 0.41},
                                                    {1, 9, "Nuevo", "K", 1, 1, 0, 0.5},
                                                    {2, 3, "Otro", "K", 1, 1, 88, 2}};
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  const std::vector<ValueTuple> values = {{1, 3, 0, 55},   {1, 3, 1, 12.5},  {1, 3, 2, 5},
                                          {1, 3, 3, 999},  {1, 3, 350, 3.5}, {1, 7, 1, 44},
                                          {1, 7, 2, 2.2},  {1, 7, 3, 46.2},  {1, 9, 1, 7},
                                          {1, 9, 5, 1.25}, {2, 3, 1, 9}};
  const auto got = matrix_test::values();
  ASSERT_EQ(got.size(), values.size()) << ::testing::PrintToString(got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::get<1>(got[i]), std::get<1>(values[i])) << i;
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(values[i])) << i;
    EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(values[i]), 1e-9) << i;
  }
}

TEST_F(NutrientMatrixTransfersTest, AMissingWorkbookLeavesEveryTableAsItWas) {
  // The snapshot of the table files is taken before any import. A failed import must leave every
  // byte unchanged.
  const auto before = matrix_test::tableFiles();
  // Both a missing file and an empty name must fail with exactly one message and no workbook left
  // open.
  for (const char* name : {"nada.xlsx", ""}) {
    sink->clear();
    planilla(name);
    EXPECT_FALSE(import92()) << name;
    ASSERT_EQ(sink->messages().size(), 1u) << name;
    EXPECT_EQ(read("Workbooks.Count"), "0") << name;
  }
  sink->clear();
  // import93 fails the same way when matrizcl.xls is missing, and its message names the file.
  EXPECT_FALSE(import93());
  ASSERT_EQ(sink->messages().size(), 1u);
  EXPECT_NE(sink->messages()[0].text.find("matrizcl.xls"), std::string::npos);
  // No stop box is shown when the workbook cannot be opened.
  EXPECT_TRUE(screen->log().empty());
  // The tables are closed so that the file snapshot compares what is on disk.
  tables::dctKill();
  EXPECT_EQ(matrix_test::tableFiles(), before);
}

// matrizcl.xls in its own layout: codes across row 1, names row 2, ingredients from row 4.
void writeMatrizcl(office::MSEXCELCLASS& x) {
  x.CREATEFILE();
  x.ASSIGN(1, 2, "1");  // an existing nutrient: its name stays
  x.ASSIGN(2, 2, "Otro nombre");
  x.ASSIGN(1, 3, "5");  // a new one
  // The name is expected cut to 25 characters: "Calcio total del grano en".
  x.ASSIGN(2, 3, "Calcio total del grano entero");
  // Code 0 creates no nutrient, and its values (such as 3 in D4) are not stored.
  x.ASSIGN(1, 4, "0");                 // no nutrient
  x.ASSIGN(1, 5, "-3");                // refused
  x.ASSIGN(1, 6, "70000");             // refused
  // The new ingredient is expected as code 2004, "MAÍZ x", with ingredient 3's 88 and 0.25. Code
  // 2006 follows for Cebada on row 6. Each expected code is 2000 plus the row.
  x.ASSIGN(4, 1, text::ansi("MAÍZ"));  // named like ingredient 3
  x.ASSIGN(4, 2, "8.5");
  x.ASSIGN(4, 3, "0,75");
  x.ASSIGN(4, 4, "3");
  x.ASSIGN(4, 5, "2");
  x.ASSIGN(4, 6, "4");
  x.ASSIGN(6, 1, "Cebada");  // row 5 has no name: skipped
  x.ASSIGN(5, 2, "6");
  // The 0 for nutrient 1 on Cebada's row is not among the stored values. Only 1.5 for nutrient 5
  // is.
  x.ASSIGN(6, 2, "0");
  x.ASSIGN(6, 3, "1.5");
}

TEST_F(NutrientMatrixTransfersTest, MatrixWorkbookAddsNutrientsThenNewIngredientsOnce) {
  writeMatrizcl(*excel);
  saveAsXlsNamed("matrizcl.xls");
  restartExcel();
  const std::vector<IngredientTuple> before = matrix_test::ingredients();
  EXPECT_TRUE(import93());
  // Exactly one stop box appears, and the recording screen answers it with Ignore.
  EXPECT_EQ(screen->log(), std::vector<std::string>{"stop  -> Ignore"});
  EXPECT_EQ(messageIds(), (std::vector<int>{0, 0, 0})) << ::testing::PrintToString(shown());
  EXPECT_EQ(shown().back(), "Matrix workbook import: Records added: 6, changed: 0, refused: 2.");
  const std::vector<NutrientTuple> nutrients = {{1, text::ansi("Proteína"), "%", 0},
                                                {2, "Grasa", "%", 0},
                                                {3, "Suma", "%", 0},
                                                {5, "Calcio total del grano en", "", 1},
                                                {350, "Lejano", "%", 0}};
  EXPECT_EQ(matrix_test::nutrients(), nutrients);
  std::vector<IngredientTuple> ingredients = before;
  ingredients.insert(ingredients.begin() + 2, {{1, 2004, text::ansi("MAÍZ x"), "K", 1, 1, 88, 0.25},
                                               {1, 2006, "Cebada", "K", 1, 1, 0, 0}});
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  auto values = matrix_test::values();
  const std::vector<ValueTuple> added = {{1, 2004, 1, 8.5}, {1, 2004, 5, 0.75}, {1, 2006, 5, 1.5}};
  for (const ValueTuple& v : added) {
    EXPECT_NE(std::find(values.begin(), values.end(), v), values.end())
        << ::testing::PrintToString(v);
  }
  // Apart from the three new values, the value table holds exactly the records it started with.
  EXPECT_EQ(values.size(), matrixData().matrix.size() + added.size());

  // A second run adds nothing: each new ingredient is refused, and so are its values.
  sink->clear();
  restartExcel();
  const auto files = matrix_test::tableFiles();
  EXPECT_TRUE(import93());
  // On the second run, both new ingredients are refused with id 15 messages, and no table changes.
  EXPECT_EQ(messageIds(), (std::vector<int>{0, 0, 15, 15, 0})) << ::testing::PrintToString(shown());
  EXPECT_EQ(shown().back(), "Matrix workbook import: Records added: 0, changed: 0, refused: 4.");
  EXPECT_EQ(matrix_test::values(), values);
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
}

TEST_F(NutrientMatrixTransfersTest, AbortInTheStopBoxKeepsTheNutrientsOnly) {
  writeMatrizcl(*excel);
  saveAsXlsNamed("matrizcl.xls");
  restartExcel();
  const auto ingredients = matrix_test::ingredients();
  const auto values = matrix_test::values();
  // Answering Abort makes the import throw ProgramAbort out of the stop box.
  screen->answerStop(ui::StopAnswer::Abort);
  EXPECT_THROW(import93(), ui::ProgramAbort);
  tables::dctKill();
  EXPECT_EQ(screen->log(), std::vector<std::string>{"stop  -> Abort"});
  // The stop box comes after the nutrients are written and before any ingredient, so nutrient 5
  // stays while the ingredients and values are unchanged.
  EXPECT_EQ(matrix_test::nutrients().size(), 5u);
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  EXPECT_EQ(matrix_test::values(), values);
}

}  // namespace
}  // namespace reports::excel
