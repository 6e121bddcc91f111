/*
 * Tests that a workbook built through automation expressions and saved as .xlsx reads back the
 * same four ways: through sheetread::readWorkbook, by reopening it into the server, after a second
 * save, and through an openpyxl script. The XlsxFile fixture fills texts, numbers, formulas,
 * formats, column widths, a merge and a sheet name, then saves to a fresh TempDir, so each test
 * starts from its own file. LegacyFile opens a stored binary workbook and checks the formula
 * results kept in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "driver.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "temp_dir.h"
#include "tests/support/office_tools.h"

namespace sheettest {
namespace {

// A small report-like sheet built through the automation texts.
class XlsxFile : public ExcelDriver {
 protected:
  // The driver must be set up before the first expression, and Workbooks.Add comes first because
  // writes made without a workbook change nothing.
  void SetUp() override {
    ExcelDriver::SetUp();
    read("Workbooks.Add");
    // A1 keeps trailing spaces, A2 holds XML-special characters, and A3 holds a control character
    // that the reader test expects back as a space.
    const std::pair<const char*, std::string> cells[] = {
        {"A1", text::ansi("Ración: 12 Maíz   ")},
        {"A2", "a&b <c> \"d\""},
        {"A3", std::string("bell\x07here")},
        {"C5", "3"},
        {"D5", "2"},
        {"E5", "1.5"},
        {"D6", "0"},
        {"B6", "TRUE"},
    };
    for (const auto& [at, value] : cells)
      write(std::string("Range(\"") + at + "\").FormulaR1C1", value);
    // Entered in C6, R[-1]C is C5 and R[0]C[1] is D6, so the formula is C5/D6 = 3/0 and reads back
    // as #DIV/0!.
    write("Range(\"C6\").FormulaR1C1", "=R[-1]C/R[0]C[1]");
    read("Range(\"F5\").Select");
    // F5 = 10 * 3 * 1.5 = 45, the cached value every reader expects.
    pasteFormula("=10*C5*E5");
    write("Selection.NumberFormat", "$###,##0.0000");
    read("Range(\"C7\").Select");
    // The @ form is entered as =SUM(C5:C6), and because C6 holds an error C7 also yields #DIV/0!.
    pasteFormula("@SUM(C5:C6)");
    read("Range(\"A4\").Select");
    // A4 = "x" joined with 3 gives the text "x3".
    pasteFormula("=\"x\"&C5");
    read("Range(\"C4\").Select");
    // Heading style: fill colour index 16 and font colour index 2 are checked by openpyxl as
    // FF808080 and FFFFFFFF.
    write("ActiveCell.FormulaR1C1", "%");
    write("Selection.Font.Bold", "1");
    write("Selection.Interior.ColorIndex", "16");
    write("Selection.Font.ColorIndex", "2");
    write("Selection.HorizontalAlignment", "3");
    write("Range(\"A1:F1\").MergeCells", "1");
    write("Columns(\"B\").ColumnWidth", "36");
    // A fractional width shows whether widths survive a save and reload without drifting.
    write("Columns(\"D\").ColumnWidth", "12.71");
    write("Range(\"D5\").NumberFormat", "0.00");  // written by its built-in id
    write("Range(\"E5\").NumberFormat", "0%");
    // H9 is empty, yet the reader must still list (9,8) with this format.
    write("Range(\"H9\").NumberFormat", text::ansi("#,##0.00 €"));  // on an empty cell
    write("Sheets(1).Name", text::ansi("Año 1"));
    read("Cells(1,1).Select");
    path_ = dir_.file("out.xlsx");
    // ASSERT here ends the test when the save fails, so no test runs against a missing file.
    ASSERT_EQ(read("ActiveWorkbook.SaveAs(\"" + path_ + "\")"), "-1");
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(XlsxFile, ReadsBackThroughOurReader) {
  std::string error;
  const auto book = sheetread::readWorkbook(path_, &error);
  ASSERT_TRUE(book) << error;
  ASSERT_EQ(book->sheets.size(), 1u);
  EXPECT_EQ(book->sheets[0].name, text::ansi("Año 1"));
  std::map<std::pair<int, int>, sheetread::CellData> cells;
  // Cells are keyed by (row, col) so each expectation can be looked up regardless of the order the
  // reader lists them.
  for (const auto& c : book->sheets[0].cells) cells[{c.row, c.col}] = c;
  using K = sheetread::CellData::Kind;
  struct Expect {
    int row, col;
    K kind;
    double number;
    std::string text, formula;
  };
  const Expect expected[] = {
      {1, 1, K::Text, 0, text::ansi("Ración: 12 Maíz   "), ""},
      {2, 1, K::Text, 0, "a&b <c> \"d\"", ""},
      {3, 1, K::Text, 0, "bell here", ""},
      {5, 3, K::Number, 3, "", ""},
      {5, 6, K::Number, 45, "", "10*C5*E5"},
      {6, 3, K::Error, 0, "#DIV/0!", "C5/D6"},
      {7, 3, K::Error, 0, "#DIV/0!", "SUM(C5:C6)"},
      {4, 1, K::Text, 0, "x3", "\"x\"&C5"},
      {6, 2, K::Boolean, 1, "", ""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
    const auto it = cells.find({e.row, e.col});
    ASSERT_NE(it, cells.end());
    EXPECT_EQ(it->second.formula, e.formula);
    // For error results only the formula and the cached error text are checked, not the cell's
    // kind.
    if (e.kind == K::Error) {
      // The cached error travels as the formula's text result.
      EXPECT_EQ(it->second.text, e.text);
      continue;
    }
    EXPECT_EQ(it->second.kind, e.kind);
    // Booleans are compared through number: TRUE in B6 is expected as 1.
    if (e.kind == K::Text)
      EXPECT_EQ(it->second.text, e.text);
    else
      EXPECT_EQ(it->second.number, e.number);
  }
}

TEST_F(XlsxFile, OurReaderFindsFormatsWidthsAndMerges) {
  std::string error;
  const auto book = sheetread::readWorkbook(path_, &error);
  ASSERT_TRUE(book) << error;
  const sheetread::SheetData& sheet = book->sheets[0];
  std::map<std::pair<int, int>, std::string> formats;
  // C5 has no format written, and the reader reports it as an empty string.
  for (const auto& c : sheet.cells) formats[{c.row, c.col}] = c.numberFormat;
  const std::pair<std::pair<int, int>, std::string> expected[] = {
      {{5, 6}, "$###,##0.0000"},          {{5, 4}, "0.00"}, {{5, 5}, "0%"},
      {{9, 8}, text::ansi("#,##0.00 €")}, {{5, 3}, ""},
  };
  for (const auto& [at, format] : expected) {
    ASSERT_TRUE(formats.count(at)) << at.first << "," << at.second;
    EXPECT_EQ(formats.at(at), format) << at.first << "," << at.second;
  }
  // Only columns B and D were given widths, so column C, left at its default, is not listed.
  EXPECT_EQ(sheet.columnWidths, (std::vector<std::pair<int, double>>{{2, 36}, {4, 12.71}}));
  EXPECT_EQ(sheet.merges, (std::vector<sheetread::Range>{{1, 1, 1, 6}}));
}

TEST_F(XlsxFile, OpenKeepsFormatsWidthsAndMergesThroughASecondSave) {
  // Reopening the saved file is the precondition for every read that follows.
  ASSERT_NE(read("Workbooks.Open(\"" + path_ + "\")"), "GetPropertyFailed");
  const std::pair<std::string, std::string> reads[] = {
      {"Range(\"F5\").NumberFormat", "$###,##0.0000"},
      {"Range(\"D5\").NumberFormat", "0.00"},
      {"Range(\"H9\").NumberFormat", text::ansi("#,##0.00 €")},
      {"Range(\"C5\").NumberFormat", "General"},
      {"Columns(\"B\").ColumnWidth", "36"},
      {"Columns(\"D\").ColumnWidth", "12.71"},
      {"Columns(\"C\").ColumnWidth", "8.43"},
      {"Range(\"A1:F1\").MergeCells", "-1"},
      {"Range(\"A2\").MergeCells", "0"},
  };
  for (const auto& [expression, want] : reads) EXPECT_EQ(read(expression), want) << expression;
  // needsPersist stays false because opening a file counts as no change.
  EXPECT_FALSE(app().active->needsPersist());  // opening is no change
  // Written again and read back, nothing drifts (widths keep their margins out).
  const std::string again = dir_.file("again.xlsx");
  ASSERT_EQ(read("ActiveWorkbook.SaveAs(\"" + again + "\")"), "-1");
  std::string error;
  const auto first = sheetread::readWorkbook(path_, &error);
  const auto second = sheetread::readWorkbook(again, &error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(second->sheets[0].columnWidths, first->sheets[0].columnWidths);
  EXPECT_EQ(second->sheets[0].merges, first->sheets[0].merges);
  std::vector<std::string> before, after;
  // Formats are compared in the readers' cell order, so both reads must list the same cells in the
  // same sequence.
  for (const auto& c : first->sheets[0].cells) before.push_back(c.numberFormat);
  for (const auto& c : second->sheets[0].cells) after.push_back(c.numberFormat);
  EXPECT_EQ(after, before);
}

TEST_F(XlsxFile, OpensBackIntoTheServer) {
  EXPECT_NE(read("Workbooks.Open(\"" + path_ + "\")"), "GetPropertyFailed");
  EXPECT_EQ(read("ActiveWorkbook.Name"), "out.xlsx");
  EXPECT_EQ(read("Range(\"F5\").Value"), "45");
  EXPECT_EQ(read("Range(\"F5\").Formula"), "=10*C5*E5");
  EXPECT_EQ(read("Range(\"A1\").Value"), text::ansi("Ración: 12 Maíz   "));
  EXPECT_FALSE(app().active->needsPersist());
  write("Range(\"C5\").FormulaR1C1", "4");
  // After the reopen, C5 = 4 gives F5 = 10 * 4 * 1.5 = 60, which shows formulas are recalculated;
  // the edit then sets needsPersist.
  EXPECT_EQ(read("Range(\"F5\").Value"), "60");
  EXPECT_TRUE(app().active->needsPersist());
}

TEST_F(XlsxFile, ReadsBackThroughOpenpyxl) {
  // The test depends on the openpyxl module being present.
  ORVEX_REQUIRE_TOOLS(test_support::missingPythonModules({"openpyxl"}));
  const std::string script = dir_.file("check.py");
  // The script loads the file twice, once for formulas and once with data_only for cached values,
  // collects every mismatch, and exits with 1 when there is any.
  std::ofstream(script) << R"PY(
import sys, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
values = openpyxl.load_workbook(path, data_only=True)
ws, wv = wb.active, values.active
problems = []
def check(what, got, want):
    if got != want:
        problems.append("%s: got %r, want %r" % (what, got, want))
check("title", ws.title, "Año 1")
check("A1", ws["A1"].value, "Ración: 12 Maíz   ")
check("A2", ws["A2"].value, 'a&b <c> "d"')
check("C5", ws["C5"].value, 3)
check("F5 formula", ws["F5"].value, "=10*C5*E5")
check("F5 cached", wv["F5"].value, 45)
check("F5 format", ws["F5"].number_format, "$###,##0.0000")
check("C7 formula", ws["C7"].value, "=SUM(C5:C6)")
check("A4 cached", wv["A4"].value, "x3")
check("C4 bold", ws["C4"].font.b, True)
check("C4 fill", ws["C4"].fill.fgColor.rgb, "FF808080")
check("C4 font colour", ws["C4"].font.color.rgb, "FFFFFFFF")
check("C4 centred", ws["C4"].alignment.horizontal, "center")
check("B width", int(ws.column_dimensions["B"].width), 36)
check("merges", [str(r) for r in ws.merged_cells.ranges], ["A1:F1"])
print("\n".join(problems))
sys.exit(1 if problems else 0)
)PY";
  // stdout and stderr both go to out.txt, which is printed when the script fails; PYTHONIOENCODING
  // lets the accented texts print.
  const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " + script + " " + path_ +
                          " > " + dir_.file("out.txt") + " 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(dir_.file("out.txt"));
  const std::string output((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(rc, 0) << output;
}

}  // namespace
}  // namespace sheettest

namespace sheettest {
namespace {

// The binary workbook made once with LibreOffice for the readers' tests: its formula cells
// answer the results stored with them.
class LegacyFile : public ExcelDriver {};

TEST_F(LegacyFile, OpensWithFormulaResults) {
  // SHEET_READ_DATA names the folder that holds the stored test workbook.
  const std::string path = std::string(SHEET_READ_DATA) + "/book.xls";
  ASSERT_NE(read("Workbooks.Open(\"" + path + "\")"), "GetPropertyFailed");
  struct Expect {
    const char* cell;
    std::string value;
  };
  // Formula cells give their stored results, including the errors, and a cell outside the data,
  // such as (99,9), reads as an empty string.
  const Expect expected[] = {
      {"Cells(1,1).Value", text::ansi("Maíz molido")},
      {"Cells(1,2).Value", "12.5"},
      {"Cells(2,1).Value", "25"},
      {"Cells(2,2).Value", "#DIV/0!"},
      {"Cells(3,1).Value", "trailing  "},
      {"Cells(7,1).Value", "#N/A"},
      {"Cells(99,9).Value", ""},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.cell);
    EXPECT_EQ(read(e.cell), e.value);
  }
  EXPECT_EQ(read("ActiveSheet.Name"), "Datos");
}

}  // namespace
}  // namespace sheettest
