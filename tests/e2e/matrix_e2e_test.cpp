// orvex01 runs for the nutrient matrix workbook and its two imports in a temporary data folder:
// the workbook report 91 leaves, read back by our reader and openpyxl, then read into the tables
// by report 92; report 93 on the matrix workbook LibreOffice wrote as .xls and as .xlsx.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/reports/data/matrix_fixture.h"
#include "tests/support/office_tools.h"
#include "tools/data_set.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif
#ifndef MATRIX_DATA_DIR
#error "the build names the folder of the matrix workbooks"
#endif

namespace {

using matrix_test::IngredientTuple;
using matrix_test::NutrientTuple;
using matrix_test::ValueTuple;
using sheetread::CellData;

std::string ansi(const char* utf8) {
  return text::ansi(utf8);
}

demo::MatrixValue content(std::int16_t ingredient, std::int16_t nutrient, double valor) {
  demo::MatrixValue v;
  v.complex = 1;
  v.ingredient = ingredient;
  v.nutrient = nutrient;
  v.valor = valor;
  return v;
}

// Complex 1 (the last one worked on) with ingredients 3 and 7; nutrient 3 is computed from 1 and
// 2, ingredient 7's nutrient 2 from a formula of its own; one record has nutrient code 0.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.parameters.ultComplejo = 1;
  d.ingredients = {{1, 3, ansi("Maíz"), 88, 1, true, 0.25}, {1, 7, "Soja", 89, 2, true, 0.41}};
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, "Grasa", "%"}, {3, "Suma", "%"}};
  d.nutrientFormulas = {{3, "N1+N2"}};
  d.contentFormulas = {{1, 7, 2, "N1*0.05"}};
  d.matrix = {content(3, 1, 20), content(3, 2, 5),  content(3, 3, 999),
              content(3, 0, 55), content(7, 1, 44), content(7, 2, 1)};
  return d;
}

class MatrixE2eTest : public ::testing::Test {
 protected:
  void writeData() {
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
  }
  // One run of orvex01 for `reporte`, with no terminal to answer the "Stop" box.
  int run(int reporte, const std::string& planilla, std::string& out) {
    std::ofstream("velm.ini", std::ios::binary | std::ios::trunc)
        << "[parametros]\r\nreporte=" << reporte << "\r\nplanilla=" << planilla << "\r\n";
    return e2e::runCommand(
        "XDG_CONFIG_HOME=\"$PWD/config\" " + std::string(ORVEX01_PATH) + " </dev/null 2>&1", &out);
  }

  e2e::TempFolder folder{"matrix"};
};

TEST_F(MatrixE2eTest, ExportedMatrixReadsBackAndImportsItsComputedValues) {
  writeData();
  std::string out;
  ASSERT_EQ(run(91, "", out), 0) << out;
  std::string why;
  const auto ours = e2e::readWithOurReader("Book1.xlsx", why);
  ASSERT_TRUE(ours) << why;
  const auto text = [&](const char* ref) {
    return ours->count(ref) ? ours->at(ref).text : std::string("(none)");
  };
  for (const char* ref : {"A1", "A5", "B5", "C2", "C3", "C4", "C5", "C7", "D2", "D6"}) {
    ASSERT_TRUE(ours->count(ref)) << ref << " missing\n" << out;
  }
  const auto number = [&](const char* ref) {
    return ours->count(ref) && ours->at(ref).kind == CellData::Kind::Number ? ours->at(ref).number
                                                                            : -12345.0;
  };
  EXPECT_EQ(text("A1"), "MATRIZ NUTRICIONAL");
  EXPECT_EQ(number("A5"), 1);
  EXPECT_EQ(number("A304"), 300);
  EXPECT_EQ(text("B5"), text::fixed(ansi("Proteína"), 25));
  EXPECT_FALSE(ours->count("B8"));
  EXPECT_EQ(number("C2"), 3);
  EXPECT_EQ(text("C3"), text::fixed(ansi("Maíz"), 25));
  EXPECT_EQ(number("C4"), 0.25);  // not overwritten by the nutrient-0 record
  EXPECT_EQ(number("C5"), 20);
  EXPECT_EQ(number("C7"), 25);
  EXPECT_EQ(ours->at("C7").formula, "C5+C6");
  EXPECT_EQ(number("D2"), 7);
  EXPECT_NEAR(number("D6"), 2.2, 1e-12);
  EXPECT_EQ(ours->at("D6").formula, "D5*0.05");

  const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
  ORVEX_REQUIRE_READ(styled, why);
  {
    ASSERT_TRUE(why.empty()) << why;
    for (const char* ref : {"A5", "B5", "C2", "C4", "C5", "C7"}) {
      ASSERT_TRUE(styled->cells.count(ref)) << ref << " missing for openpyxl";
    }
    EXPECT_EQ(styled->cells.at("A5").numberFormat, "##0");
    EXPECT_TRUE(styled->cells.at("A5").bold);
    EXPECT_EQ(styled->cells.at("C2").numberFormat, "#######0");
    EXPECT_EQ(styled->cells.at("C4").numberFormat, "$##,###,##0.0000");
    EXPECT_TRUE(styled->cells.at("C4").bold);
    EXPECT_FALSE(styled->cells.at("C5").bold);
    EXPECT_EQ(styled->cells.at("C7").numberFormat, "##,###,###,##0.0000");
    EXPECT_EQ(styled->cells.at("C7").formula, "=C5+C6");
    EXPECT_EQ(styled->cells.at("C7").value, "25");
    EXPECT_EQ(styled->cells.at("B5").value, text::toUtf8(text::fixed(ansi("Proteína"), 25)));
    for (const auto& [column, width] :
         {std::pair{"A", 10.0}, {"B", 20.0}, {"C", 10.0}, {"D", 10.0}}) {
      ASSERT_TRUE(styled->widths.count(column)) << column;
      EXPECT_NEAR(styled->widths.at(column), width, 0.8) << column;
    }
    EXPECT_EQ(styled->activeCell, "A1");
  }

  // The workbook read back leaves the tables as they were, but for the computed contents,
  // which are now stored as computed.
  const auto nutrients = matrix_test::nutrients();
  const auto ingredients = matrix_test::ingredients();
  ASSERT_EQ(run(92, "Book1.xlsx", out), 0) << out;
  EXPECT_EQ(matrix_test::nutrients(), nutrients);
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  const std::vector<ValueTuple> expected = {{1, 3, 0, 55}, {1, 3, 1, 20}, {1, 3, 2, 5},
                                            {1, 3, 3, 25}, {1, 7, 1, 44}, {1, 7, 2, 2.2}};
  const auto got = matrix_test::values();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::get<1>(got[i]), std::get<1>(expected[i])) << i;
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(expected[i])) << i;
    EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(expected[i]), 1e-9) << i;
  }
  EXPECT_FALSE(std::filesystem::exists("Book2.xlsx")) << out;
}

TEST_F(MatrixE2eTest, MatrixWorkbookOfLibreOfficeAsXlsAndXlsx) {
  for (const char* source : {"matrizcl.xls", "matrizcl.xlsx"}) {
    SCOPED_TRACE(source);
    e2e::TempFolder sub{"matrizcl"};
    writeData();
    const auto before = matrix_test::ingredients();
    std::filesystem::copy_file(std::string(MATRIX_DATA_DIR) + "/" + source, "matrizcl.xls");
    std::string out;
    ASSERT_EQ(run(93, "", out), 0) << out;
    EXPECT_NE(out.find("taken as Ignore"), std::string::npos) << out;
    EXPECT_NE(out.find("\"abc\""), std::string::npos) << out;
    const std::vector<NutrientTuple> nutrients = {{1, ansi("Proteína"), "%", 0},
                                                  {2, "Grasa", "%", 0},
                                                  {3, "Suma", "%", 0},
                                                  {5, "Calcio total del grano en", "", 1},
                                                  {6, ansi("Fósforo"), "", 1}};
    EXPECT_EQ(matrix_test::nutrients(), nutrients);
    std::vector<IngredientTuple> ingredients = before;
    ingredients.push_back({1, 2004, ansi("MAÍZ x"), "K", 1, 1, 88, 0.25});
    ingredients.push_back({1, 2006, "Cebada", "K", 1, 1, 0, 0});
    EXPECT_EQ(matrix_test::ingredients(), ingredients);
    std::vector<ValueTuple> values = matrix_test::values();
    const std::vector<ValueTuple> added = {
        {1, 2004, 1, 8.5}, {1, 2004, 5, 0.75}, {1, 2004, 6, 2.125}, {1, 2006, 5, 1.5}};
    for (const ValueTuple& v : added) {
      EXPECT_NE(std::find(values.begin(), values.end(), v), values.end())
          << ::testing::PrintToString(v);
    }
    EXPECT_EQ(values.size(), fixture().matrix.size() + added.size());

    EXPECT_NE(out.find("Matrix workbook import: Records added: "), std::string::npos) << out;

    // Run again: the ingredients are refused as duplicates and no value is attached; the
    // messages say which row of the workbook each refusal is about.
    ASSERT_EQ(run(93, "", out), 0) << out;
    EXPECT_NE(out.find("(cell A4, ingredient 2004): "), std::string::npos) << out;
    EXPECT_NE(out.find("Matrix workbook import: Records added: 0, changed: 0, refused: "),
              std::string::npos)
        << out;
    EXPECT_EQ(matrix_test::ingredients(), ingredients);
    EXPECT_EQ(matrix_test::values(), values);
  }
}

TEST_F(MatrixE2eTest, MissingWorkbooksLeaveEveryTableFileAsItWas) {
  writeData();
  const auto before = matrix_test::tableFiles();
  std::string out;
  // A failed import ends like any failed run, so a script cannot take it for a done one.
  EXPECT_EQ(run(92, "nada.xlsx", out), 1) << out;
  EXPECT_NE(out.find("nada.xlsx"), std::string::npos) << out;
  EXPECT_EQ(run(93, "", out), 1) << out;
  EXPECT_NE(out.find("matrizcl.xls"), std::string::npos) << out;
  const auto after = matrix_test::tableFiles();
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
  }
}

}  // namespace
