// The automation calls of the usage, participation, sensitivity and price workbooks, in the
// order they are sent, on a small complex; and figures that no cell can hold as a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "reports/excel/context.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/excel/workbook_fixture.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

using testing::slice;

// Formula 7 uses ingredient 1 (with a content of nutrient 1) and ingredient 2 (outside the
// solution); ingredient 2's price is not a number and its price range holds an infinity and a
// figure beyond the largest a cell holds.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.ingredients = {{1, 1, text::ansi("Maíz"), 88, 1, true, 0.2}, {1, 2, "=1+1", 88, 1, true, 0.15}};
  d.nutrients = {{1, "Proteina", "%"}};
  demo::Formula f;
  f.complex = 1;
  f.code = 7;
  f.name = "Inicio";
  f.base = 0;
  f.produccion = 40;
  d.formulas = {f};
  demo::FormulaIngredient used;
  used.complex = 1;
  used.formula = 7;
  used.ingredient = 1;
  used.solucion = 62.5;
  used.precio = 0.2;
  used.ahorroMax = 0.5;
  used.minimo = 10;
  used.ilimitado = 5;
  demo::FormulaIngredient out = used;
  out.ingredient = 2;
  out.solucion = 0;
  out.precio = std::numeric_limits<double>::quiet_NaN();
  out.minSens = std::numeric_limits<double>::infinity();
  out.maxSens = 1.7e308;
  out.inclusionMax = 1e300;
  d.formulaIngredients = {used, out};
  d.formulaNutrients = {{1, 7, 1, 20, 20, 22, 0}};
  d.matrix = {{1, 1, 1, 32}};
  return d;
}

class FormulaWorkbooksTest : public testing::WorkbookFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
    start();
    globals.auxComplejo = text::fixed("Norte", 25);
    globals.auxEmpresa = text::fixed("Agro", 25);
  }
};

TEST_F(FormulaWorkbooksTest, UsageWorkbookSendsItsCallsInOrder) {
  const std::vector<std::string> sent = run(EXCEL2);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "read Workbooks.Add");
  EXPECT_EQ(slice(sent, "read Cells(1,1).Select", 8),
            (std::vector<std::string>{
                "read Cells(1,1).Select",
                "write ActiveCell.FormulaR1C1 := REPORTE DE USO DE INGREDIENTES",
                "read Range(\"A3\").Select",
                "write ActiveCell.FormulaR1C1 := Complejo: " + text::fixed("Norte", 25),
                "read Range(\"A4\").Select",
                "write ActiveCell.FormulaR1C1 := Empresa: " + text::fixed("Agro", 25),
                "read Range(\"A1:F1\").Select", "write Selection.Font.Bold := 1"}));
  // The consumption gets its first format, then the one it keeps; the unit follows.
  EXPECT_EQ(slice(sent, "read Cells(8,5).Select", 5),
            (std::vector<std::string>{
                "read Cells(8,5).Select", "write ActiveCell.FormulaR1C1 := 25000",
                "write Selection.NumberFormat := ###0.0000",
                "write Cells(8,5).NumberFormat := ###,###,##0.00", "read Cells(8,6).Select"}));
  EXPECT_EQ(slice(sent, "read Range(\"E9\").Select", 4),
            (std::vector<std::string>{"read Range(\"E9\").Select", "read ActiveSheet.Paste",
                                      "read Range(\"A7:F9\").Select",
                                      "read Selection.AutoFormat(12,1,1,1,1,1,1)"}));
  const std::vector<std::string> end(sent.end() - 7, sent.end());
  EXPECT_EQ(end.front(), "write Columns(\"A\").ColumnWidth := 6");
  EXPECT_EQ(end[5], "write Columns(\"F\").ColumnWidth := 3");
  EXPECT_EQ(end.back(), "read Cells(1,1).Select");
  EXPECT_EQ(displays, 0);
}

TEST_F(FormulaWorkbooksTest, EachRoutineEndsWithItsWidthsAndTheCursorOnA1) {
  struct Case {
    const char* name;
    Routine routine;
    std::vector<std::string> widths;
    std::string lastRange;
  };
  const Case cases[] = {
      {"participation", EXCEL4, {"A", "B", "C", "D", "E", "F"}, "A6:F7"},
      {"sensitivity", EXCEL5, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}, "A12:K13"},
      {"prices", EXCEL6, {"A", "B", "C", "D", "E", "F", "G", "H"}, "A5:H8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control().clearTranscript();
    displays = 0;
    const std::vector<std::string> sent = run(c.routine);
    ASSERT_GT(sent.size(), c.widths.size() + 2);
    EXPECT_EQ(sent.front(), "read Workbooks.Add");
    const std::size_t n = c.widths.size();
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_TRUE(sent[sent.size() - 1 - n + i].starts_with("write Columns(\"" + c.widths[i] +
                                                            "\").ColumnWidth := "));
    }
    EXPECT_EQ(sent.back(), "read Cells(1,1).Select");
    EXPECT_EQ(sent[sent.size() - 3 - n], "read Range(\"" + c.lastRange + "\").Select");
    EXPECT_EQ(sent[sent.size() - 2 - n], "read Selection.AutoFormat(11,1,1,1,1,1,1)");
    EXPECT_EQ(displays, 1);
  }
}

// Sensitivity: the item's first row left to right, the marker as text, then the three money
// amounts of its second row.
TEST_F(FormulaWorkbooksTest, SensitivityItemRows) {
  const std::vector<std::string> sent = run(EXCEL5);
  std::vector<std::string> selects;
  for (const std::string& s : slice(sent, "read Cells(7,1).Select", sent.size())) {
    if (s.ends_with(".Select")) selects.push_back(s);
    if (selects.size() == 14) break;
  }
  std::vector<std::string> expected;
  for (int c = 1; c <= 11; ++c)
    expected.push_back("read Cells(7," + std::to_string(c) + ").Select");
  for (int c : {7, 9, 11}) expected.push_back("read Cells(8," + std::to_string(c) + ").Select");
  EXPECT_EQ(selects, expected);
  EXPECT_EQ(
      slice(sent, "read Cells(7,5).Select", 2),
      (std::vector<std::string>{"read Cells(7,5).Select", "write ActiveCell.FormulaR1C1 := Min"}));
}

// A price that is not a number, an infinity and a figure beyond the largest a cell holds become
// error values; a large figure that a cell holds stays a number. A name that reads as a
// formula stays text.
TEST_F(FormulaWorkbooksTest, FiguresNoCellHoldsBecomeErrors) {
  const std::vector<std::string> sent = run(EXCEL6);
  const auto value = [&](int row, int column) {
    const std::vector<std::string> s = slice(
        sent, "read Cells(" + std::to_string(row) + "," + std::to_string(column) + ").Select", 2);
    return s.size() == 2 ? s[1] : s[0];
  };
  EXPECT_EQ(value(8, 3), "write ActiveCell.FormulaR1C1 := #NUM!");
  EXPECT_EQ(value(8, 5), "write ActiveCell.FormulaR1C1 := #NUM!");
  EXPECT_EQ(value(8, 7), "write ActiveCell.FormulaR1C1 := #NUM!");
  EXPECT_EQ(value(8, 8), "write ActiveCell.FormulaR1C1 := 1" + std::string(300, '0'));
  EXPECT_EQ(value(8, 2), "write ActiveCell.FormulaR1C1 := '=1+1" + std::string(21, ' '));
}

}  // namespace
}  // namespace reports::excel
