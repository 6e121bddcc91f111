#include <gtest/gtest.h>

#include <fstream>

#include "driver.h"
#include "platform/ole/clipboard.h"
#include "temp_dir.h"

namespace sheettest {
namespace {

constexpr const char* kFailed = "GetPropertyFailed";

struct Step {
  bool write;
  const char* expression;
  const char* value;  // writes: the value; reads: the expected answer (nullptr: any)
};

// Every table runs twice: with the server's two-step shortcuts and through the object each
// step makes, so the shortcuts must give the same answers and leave the same cells.
class Server : public ExcelDriver, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ole::setThroughCalls(GetParam());
    ExcelDriver::SetUp();
  }
  void TearDown() override {
    ExcelDriver::TearDown();
    ole::setThroughCalls(true);
  }
  void steps(std::initializer_list<Step> list) {
    for (const Step& s : list) {
      SCOPED_TRACE(s.expression);
      if (s.write) {
        write(s.expression, s.value);
      } else if (s.value) {
        EXPECT_EQ(read(s.expression), s.value);
      } else {
        read(s.expression);
      }
    }
  }
};

TEST_P(Server, StartUpAndWorkbooks) {
  steps({
      {false, "Application.Version", "16.0"},
      {false, "Application.Activate", "-1"},
      {true, "Visible", "1"},
      {false, "Visible", "-1"},
      {true, "DisplayAlerts", "0"},
      {false, "DisplayAlerts", "0"},
      {true, "ScreenUpdating", "0"},
      {false, "ScreenUpdating", "0"},
      {false, "ActiveCell.Value", kFailed},  // no workbook yet
      {false, "Workbooks.Count", "0"},
      {false, "Workbooks.Add", nullptr},
      {false, "Workbooks.Count", "1"},
      {false, "ActiveWorkbook.Name", "Book1"},
      {false, "Sheets.Count", "1"},
      {false, "ActiveSheet.Name", "Sheet1"},
      {false, "Sheets(1).Name", "Sheet1"},
      {false, "Application.Run(\"Macro1\")", kFailed},
      {false, "Run(\"Macro1\")", kFailed},
      {false, "Workbooks.Open(\"/no/such/folder/matrizcl.xls\")", kFailed},
      {false, "Workbooks.Count", "1"},
      {false, "Workbooks.Add", nullptr},
      {false, "ActiveWorkbook.Name", "Book2"},
      {false, "Workbooks(1).Name", "Book1"},
  });
}

// The matrix import opens its workbook and reads cells: when the file is missing or is no
// workbook, the open and every read after it answer the failure.
TEST_P(Server, RefusedOpenLeavesNothingToRead) {
  TempDir dir;
  std::ofstream(dir.file("matrizcl.xls")) << "not a workbook at all";
  for (const std::string& path : {dir.file("matrizcl.xls"), dir.file("missing.xls")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(read("Workbooks.Open(\"" + path + "\")"), kFailed);
    EXPECT_EQ(read("Workbooks.Count"), "0");
    EXPECT_EQ(read("Cells(1,1).Select"), kFailed);
    EXPECT_EQ(read("ActiveCell.Value"), kFailed);
  }
}

// Writes through Selection and ActiveCell reach the selected range and the active cell, with
// or without "Application." in front; without a workbook they change nothing.
TEST_P(Server, WritesThroughSelectionAndActiveCell) {
  steps({
      {true, "ActiveCell.FormulaR1C1", "5"},
      {true, "Selection.NumberFormat", "0.00"},
      {false, "Workbooks.Add", nullptr},
      {false, "Range(\"B2\").Value", ""},
      {false, "Range(\"B2:C3\").Select", "-1"},
      {true, "Selection.NumberFormat", "0.00"},
      {true, "Application.Selection.HorizontalAlignment", "3"},
      {true, "ActiveCell.FormulaR1C1", "=1+1"},
      {false, "Range(\"B2:C3\").NumberFormat", "0.00"},
      {false, "Range(\"D4\").NumberFormat", "General"},
      {false, "Range(\"A1\").NumberFormat", "General"},
      {false, "Range(\"C3\").HorizontalAlignment", "-4108"},
      {false, "Range(\"B2\").Value", "2"},
      {false, "Range(\"C2\").Value", ""},
      {true, "Selection(1).Value", "9"},  // the whole selection all the same
      {false, "Range(\"C3\").Value", "9"},
      {false, "Cells(4,4).Select", "-1"},
      {true, "Application.ActiveCell.Value", "7"},
      {false, "Range(\"D4\").Value", "7"},
      {false, "Range(\"B2\").Value", "9"},
  });
}

TEST_P(Server, ValueEntryAndReads) {
  read("Workbooks.Add");
  struct Entry {
    const char* typed;
    const char* value;    // ActiveCell.Value afterwards
    const char* formula;  // ActiveCell.FormulaR1C1 afterwards
  };
  const Entry entries[] = {
      {"12.5", "12.5", "12.5"},
      {"-3", "-3", "-3"},
      {"Nombre del ingrediente   ", "Nombre del ingrediente   ", "Nombre del ingrediente   "},
      {"", "", ""},
      {"=R[-7]C+1", "1", "=R[-7]C+1"},
      {"=R1C1*2", "0", "=R1C1*2"},
      {"=1/3", "0.3333333333333333", "=1/3"},  // a value read is exact
      {"=1/0", "#DIV/0!", "=1/0"},
      {"12/05/2024", "12/05/2024", "12/05/2024"},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.typed);
    EXPECT_EQ(read("Cells(8,2).Select"), "-1");
    write("ActiveCell.FormulaR1C1", e.typed);
    EXPECT_EQ(read("ActiveCell.Value"), e.value);
    EXPECT_EQ(read("ActiveCell.FormulaR1C1"), e.formula);
  }
  write("Cells(8,2).FormulaR1C1", "=R[-7]C+1");
  EXPECT_EQ(read("Cells(8,2).Formula"), "=B1+1");
  // A malformed formula is refused and the cell keeps what it had.
  write("ActiveCell.FormulaR1C1", "=1+");
  EXPECT_EQ(read("ActiveCell.Formula"), "=B1+1");
  // Several cells answer no single value.
  EXPECT_EQ(read("Range(\"A1:B2\").Value"), kFailed);
  // A formula written into several cells is shifted to each of them.
  write("Range(\"D1:D3\").Formula", "=C1*2");
  EXPECT_EQ(read("Range(\"D3\").Formula"), "=C3*2");
  write("Range(\"E1:E2\").Value", "7");
  EXPECT_EQ(read("Range(\"E2\").Value"), "7");
}

TEST_P(Server, RefusedSelectionsKeepThePreviousOne) {
  read("Workbooks.Add");
  ASSERT_EQ(read("Range(\"C4\").Select"), "-1");
  for (const char* bad :
       {"Cells(0,2).Select", "Cells(-1,2).Select", "Cells(2,0).Select", "Cells(1048577,1).Select",
        "Cells(1,16385).Select", "Range(\"A0\").Select", "Range(\"B2:\").Select",
        "Range(\"XFE1\").Select", "Range(\"A1,B2\").Select", "Range(\"nombre\").Select",
        "Range(\"\").Select", "Range(\" A1\").Select", "Cells(1.5,2).Select"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(read(bad), kFailed);
    EXPECT_EQ(read("ActiveCell.Row"), "4");
    EXPECT_EQ(read("ActiveCell.Column"), "3");
  }
  EXPECT_EQ(read("Cells(1048576,16384).Select"), "-1");
  EXPECT_EQ(read("Range(\"b2:a1\").Select"), "-1");
  EXPECT_EQ(activeSheet().selection(), (sheet::Area{1, 1, 2, 2}));
  EXPECT_EQ(read("Cells(3,\"C\").Select"), "-1");
  EXPECT_EQ(activeSheet().selection(), sheet::Area::cell(3, 3));
}

TEST_P(Server, PasteEntersTypedA1Formulas) {
  read("Workbooks.Add");
  for (auto [at, v] :
       {std::pair{"E8", "2"}, {"E9", "3.5"}, {"E10", "4"}, {"D17", "0"}, {"F17", "5"}})
    write(std::string("Range(\"") + at + "\").FormulaR1C1", v);
  struct PasteCase {
    const char* cell;
    const char* text;
    const char* formula;
    const char* value;
  };
  const PasteCase cases[] = {
      {"E11", "@SUM(E8:E10)", "=SUM(E8:E10)", "9.5"},
      {"E12", "@SUM(E10:E8)", "=SUM(E8:E10)", "9.5"},
      {"F8", "=10*E8*E9", "=10*E8*E9", "70"},
      {"F18", "=(F17/D17)", "=(F17/D17)", "#DIV/0!"},
      {"E13", "@SUM(E8:E13)", "=SUM(E8:E13)", "#REF!"},
      {"G1", "=MID4(D5)", "=MID4(D5)", "#NAME?"},
      {"G2", "123", "123", "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(read(std::string("Range(\"") + c.cell + "\").Select"), "-1");
    EXPECT_EQ(pasteFormula(c.text), "-1");
    EXPECT_EQ(read("ActiveCell.Formula"), c.formula);
    EXPECT_EQ(read("ActiveCell.Value"), c.value);
    EXPECT_FALSE(ole::clipboard().text().has_value());
  }
  // Nothing on the clipboard: nothing to paste.
  EXPECT_EQ(read("ActiveSheet.Paste"), kFailed);
  // A malformed formula is not entered.
  read("Range(\"G3\").Select");
  EXPECT_EQ(pasteFormula("=SUM(1"), kFailed);
  EXPECT_EQ(read("ActiveCell.Value"), "");
  // Tabs and lines spread over cells.
  read("Range(\"A20\").Select");
  EXPECT_EQ(pasteFormula("1\t2\r\n=A20+B20\t@A21*2"), "-1");
  EXPECT_EQ(read("Range(\"B21\").Value"), "6");
  EXPECT_EQ(activeSheet().selection(), (sheet::Area{20, 1, 21, 2}));
}

TEST_P(Server, FormatsAndReadBack) {
  read("Workbooks.Add");
  read("Range(\"A5:D5\").Select");
  steps({
      {true, "Selection.Font.Bold", "1"},
      {false, "Selection.Font.Bold", "-1"},
      {true, "Selection.Font.Italic", "True"},
      {false, "Selection.Font.Italic", "-1"},
      {true, "Selection.Font.Underline", "1"},
      {false, "Selection.Font.Underline", "2"},
      {true, "Selection.Font.Size", "12"},
      {false, "Selection.Font.Size", "12"},
      {true, "Selection.Font.Size", "0"},  // refused
      {false, "Selection.Font.Size", "12"},
      {true, "Selection.Font.Name", "Arial"},
      {false, "Selection.Font.Name", "Arial"},
      {true, "Selection.Interior.ColorIndex", "16"},
      {false, "Selection.Interior.ColorIndex", "16"},
      {true, "Selection.Font.ColorIndex", "2"},
      {false, "Selection.Font.ColorIndex", "2"},
      {true, "Selection.Font.ColorIndex", "57"},  // refused
      {false, "Selection.Font.ColorIndex", "2"},
      {true, "Selection.HorizontalAlignment", "3"},
      {false, "Selection.HorizontalAlignment", "-4108"},
      {true, "Selection.HorizontalAlignment", "2"},
      {false, "Selection.HorizontalAlignment", "-4131"},
      {true, "Selection.HorizontalAlignment", "-4152"},
      {false, "Selection.HorizontalAlignment", "-4152"},
      {true, "Selection.HorizontalAlignment", "99"},  // refused
      {false, "Selection.HorizontalAlignment", "-4152"},
      {true, "Selection.NumberFormat", "$###,##0.0000"},
      {false, "Selection.NumberFormat", "$###,##0.0000"},
      {true, "Cells(5,6).NumberFormat", "##0.000"},
      {false, "Cells(5,6).NumberFormat", "##0.000"},
      {false, "Range(\"A5:F5\").NumberFormat", ""},  // mixed
      {false, "Range(\"A5\").Font.Bold", "-1"},
      {false, "Range(\"A6\").Font.Bold", "0"},
      {true, "Columns(\"B\").ColumnWidth", "36"},
      {false, "Columns(\"B\").ColumnWidth", "36"},
      {true, "Columns(\"C:E\").ColumnWidth", "12"},
      {false, "Columns(\"C:E\").ColumnWidth", "12"},
      {false, "Columns(\"A:C\").ColumnWidth", ""},
      {true, "Columns(7).ColumnWidth", "9"},
      {false, "Range(\"G1\").ColumnWidth", "9"},
      {true, "Selection.Columns.ColumnWidth", "14"},
      {false, "Range(\"A1:D1\").ColumnWidth", "14"},
      {true, "Range(\"A1:F1\").MergeCells", "1"},
      {false, "Range(\"A1:F1\").MergeCells", "-1"},
      {false, "Range(\"A1:G1\").MergeCells", ""},
      {false, "Range(\"A2\").MergeCells", "0"},
      {true, "Selection.MergeCells", "2"},
      {false, "Selection.MergeCells", "-1"},
  });
  // SETNUMBERFORMAT(r, c, f) leaves the selection alone.
  EXPECT_EQ(activeSheet().selection(), (sheet::Area{5, 1, 5, 4}));
  const auto& style = activeSheet().style(5, 2);
  EXPECT_TRUE(style.bold);
  EXPECT_EQ(style.fillColor, 16);
  EXPECT_EQ(style.halign, sheet::HAlign::Right);
  EXPECT_EQ(activeSheet().merges().size(), 2u);
}

TEST_P(Server, MergesNeverOverlap) {
  read("Workbooks.Add");
  write("Range(\"A1:C1\").MergeCells", "1");
  write("Range(\"C1:E2\").MergeCells", "1");
  write("Range(\"G1:H1\").MergeCells", "1");
  ASSERT_EQ(activeSheet().merges().size(), 2u);
  EXPECT_EQ(activeSheet().merges()[0], (sheet::Area{1, 1, 2, 5}));
  EXPECT_EQ(activeSheet().merges()[1], (sheet::Area{1, 7, 1, 8}));
  write("Range(\"B2\").MergeCells", "0");
  ASSERT_EQ(activeSheet().merges().size(), 1u);
}

TEST_P(Server, AutoFormatKeepsNumberFormats) {
  read("Workbooks.Add");
  write("Range(\"A2\").FormulaR1C1", "1.5");
  write("Range(\"A2\").NumberFormat", "##0.000");
  for (int format : {2, 8, 10, 11, 12}) {
    SCOPED_TRACE(format);
    read("Range(\"A1:C3\").Select");
    EXPECT_EQ(read("Selection.AutoFormat(" + std::to_string(format) + ",1,1,1,1,1,1)"), "-1");
    EXPECT_EQ(activeSheet().style(2, 1).numberFormat, "##0.000");
    EXPECT_TRUE(activeSheet().style(1, 2).bold);
    EXPECT_NE(activeSheet().style(1, 2).fillColor, 0);
  }
  EXPECT_EQ(read("Selection.AutoFormat(99,1,1,1,1,1,1)"), kFailed);
  // With the pattern part off the fills stay as they were.
  read("Range(\"E1:F2\").Select");
  write("Selection.Interior.ColorIndex", "3");
  read("Selection.AutoFormat(11,1,1,1,1,0,1)");
  EXPECT_EQ(activeSheet().style(1, 5).fillColor, 3);
  // Formatting given by hand stays under the preset; the rest of the area takes it.
  read("Range(\"H2\").Select");
  write("Selection.Interior.ColorIndex", "16");
  write("Selection.Font.ColorIndex", "2");
  write("Selection.HorizontalAlignment", "3");
  read("Range(\"H3\").Select");
  write("Selection.Font.Bold", "1");
  read("Range(\"H1:I4\").Select");
  read("Selection.AutoFormat(11,1,1,1,1,1,1)");
  EXPECT_EQ(activeSheet().style(2, 8).fillColor, 16);
  EXPECT_EQ(activeSheet().style(2, 8).fontColor, 2);
  EXPECT_EQ(activeSheet().style(2, 8).halign, sheet::HAlign::Center);
  EXPECT_TRUE(activeSheet().style(3, 8).bold);
  EXPECT_EQ(activeSheet().style(1, 9).fillColor, 16);
  EXPECT_EQ(activeSheet().style(1, 9).halign, sheet::HAlign::Center);
  EXPECT_EQ(activeSheet().style(2, 9).fillColor, 35);
  EXPECT_EQ(activeSheet().style(3, 9).fillColor, 0);
}

// Every format number of the object model's range formats has a preset; each shows in the
// heading fill, a figure's number format and the lines of the total row what sets it apart.
TEST_P(Server, EveryRangeAutoFormatHasItsPreset) {
  struct Case {
    int format;
    int headFill, bodyFill;              // the heading cell B1 and the first body row's B2
    const char* figures;                 // B3's number format
    bool totalBold;                      // B4, the last row
    std::int16_t totalTop, totalBottom;  // B4's lines
  };
  constexpr std::int16_t none = sheet::kLineNone, thin = sheet::kLineContinuous, dbl = -4119;
  const Case cases[] = {
      {-4154, 0, 0, "General", false, none, thin}, {1, 0, 0, "General", true, thin, none},
      {2, 11, 0, "General", false, none, thin},    {3, 49, 15, "General", false, none, none},
      {4, 0, 0, "#,##0.00", true, thin, dbl},      {5, 0, 0, "#,##0.00", false, thin, none},
      {6, 40, 0, "#,##0.00", false, thin, dbl},    {17, 0, 0, "$#,##0.00", true, thin, dbl},
      {7, 9, 40, "General", false, none, thin},    {8, 13, 19, "General", false, none, thin},
      {9, 55, 39, "General", false, none, thin},   {10, 15, 15, "General", false, none, none},
      {11, 16, 35, "General", false, none, thin},  {12, 37, 20, "General", false, none, none},
      {13, 15, 15, "General", false, thin, thin},  {14, 16, 15, "General", false, thin, thin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    read("Workbooks.Add");
    for (const char* at : {"A2", "B2", "B3", "B4"})
      write(std::string("Range(\"") + at + "\").FormulaR1C1", "1234.5");
    write("Range(\"C3\").NumberFormat", "0.0");  // given by hand: kept
    read("Range(\"A1:C4\").Select");
    ASSERT_EQ(read("Selection.AutoFormat(" + std::to_string(c.format) + ",1,1,1,1,1,1)"), "-1");
    const sheet::Worksheet& ws = activeSheet();
    EXPECT_EQ(ws.style(1, 2).fillColor, c.headFill);
    EXPECT_EQ(ws.style(2, 2).fillColor, c.bodyFill);
    EXPECT_EQ(ws.style(3, 2).numberFormat, c.figures);
    EXPECT_EQ(ws.style(3, 1).numberFormat, "General");  // the labels' column
    EXPECT_EQ(ws.style(3, 3).numberFormat, "0.0");
    EXPECT_EQ(ws.style(1, 2).halign, sheet::HAlign::Center);
    EXPECT_EQ(ws.style(4, 2).bold, c.totalBold);
    EXPECT_EQ(ws.style(4, 2).borders[sheet::kTop].line, c.totalTop);
    EXPECT_EQ(ws.style(4, 2).borders[sheet::kBottom].line, c.totalBottom);
  }
  // The 3-D effects are told apart by the colours of their edges: sunken, then raised.
  EXPECT_EQ(activeSheet().style(2, 2).borders[sheet::kTop].color, 16);
  EXPECT_EQ(activeSheet().style(2, 2).borders[sheet::kBottom].color, 2);
  read("Range(\"A1:C4\").Select");
  read("Selection.AutoFormat(13,1,1,1,1,1,1)");
  EXPECT_EQ(activeSheet().style(2, 2).borders[sheet::kTop].color, 2);
  // None takes the lines away and leaves fonts and fills, which it cannot tell from those
  // given by hand; pivot-table and other language versions' formats have no preset.
  EXPECT_EQ(read("Selection.AutoFormat(-4142)"), "-1");
  EXPECT_EQ(activeSheet().style(4, 2).borders[sheet::kBottom].line, sheet::kLineNone);
  EXPECT_EQ(activeSheet().style(1, 2).fillColor, 16);
  for (int refused : {15, 21, 40, 42, 0, 18, 70000}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(read("Selection.AutoFormat(" + std::to_string(refused) + ")"), kFailed);
  }
  // The number part off keeps the figures' formats.
  read("Range(\"E1:F3\").Select");
  write("Range(\"F2\").FormulaR1C1", "2");
  read("Selection.AutoFormat(4,0,1,1,1,1,1)");
  EXPECT_EQ(activeSheet().style(2, 6).numberFormat, "General");
}

// Copy and Cut remember a range that Paste puts at the selection: a copy moves the formulas'
// relative references with them, a cut moves the cells and the formulas that read them.
TEST_P(Server, CopyCutAndPaste) {
  read("Workbooks.Add");
  EXPECT_EQ(read("Selection.Paste"), kFailed);  // nothing copied yet
  for (auto [at, v] : {std::pair{"A1", "2"},
                       {"A2", "3"},
                       {"B1", "=A1*$A$2"},
                       {"B2", "=SUM(A1:A2)"},
                       {"C1", "=A1+1"},
                       {"C2", "=SUM(A1:A2)"},
                       {"C3", "=SUM(A1:A3)"}})
    write(std::string("Range(\"") + at + "\").Formula", v);
  write("Range(\"B1\").Font.Bold", "1");
  write("Range(\"B2\").NumberFormat", "0.00");
  write("Columns(\"B\").ColumnWidth", "20");
  write("Range(\"A1:B1\").MergeCells", "1");
  const auto formulaAt = [&](const char* at) {
    return read(std::string("Range(\"") + at + "\").Formula");
  };

  read("Range(\"A1:B2\").Select");
  EXPECT_EQ(read("Selection.Copy"), "-1");
  for (const char* to : {"D5", "D10"}) {  // a copy can be pasted again
    read(std::string("Range(\"") + to + "\").Select");
    EXPECT_EQ(read("Selection.Paste"), "-1");
  }
  struct Want {
    const char* at;
    const char* formula;
    const char* value;
  };
  const Want copied[] = {
      {"D5", "2", "2"},           {"D6", "3", "3"},          {"E5", "=D5*$A$2", "6"},
      {"E6", "=SUM(D5:D6)", "5"}, {"E10", "=D10*$A$2", "6"}, {"B1", "=A1*$A$2", "6"},
  };
  for (const Want& w : copied) {
    SCOPED_TRACE(w.at);
    EXPECT_EQ(formulaAt(w.at), w.formula);
    EXPECT_EQ(read(std::string("Range(\"") + w.at + "\").Value"), w.value);
  }
  EXPECT_EQ(activeSheet().selection(), (sheet::Area{10, 4, 11, 5}));
  EXPECT_TRUE(activeSheet().style(5, 5).bold);
  EXPECT_EQ(activeSheet().style(6, 5).numberFormat, "0.00");
  EXPECT_EQ(activeSheet().merges().back(), (sheet::Area{10, 4, 10, 5}));
  EXPECT_EQ(activeSheet().columnWidth(5), sheet::kDefaultColumnWidth);  // not whole columns
  // A relative reference moved off the sheet; whole columns with their width, to row 1 only.
  read("Range(\"B1\").Select");
  read("Selection.Copy");
  read("Range(\"A20\").Select");
  read("Selection.Paste");
  EXPECT_EQ(formulaAt("A20"), "=#REF!*$A$2");
  read("Columns(\"B\").Copy");
  read("Range(\"G5\").Select");
  EXPECT_EQ(read("Selection.Paste"), kFailed);
  read("Range(\"G1\").Select");
  EXPECT_EQ(read("ActiveSheet.Paste"), "-1");  // the sheet pastes the copied range too
  EXPECT_EQ(formulaAt("G1"), "=F1*$A$2");
  EXPECT_EQ(activeSheet().columnWidth(7), 20);
  // Part of a merged area is not pasted over.
  read("Range(\"A20\").Copy");
  read("Range(\"E5\").Select");
  EXPECT_EQ(read("Selection.Paste"), kFailed);
  EXPECT_EQ(formulaAt("E5"), "=D5*$A$2");

  // A cut: the source is emptied, and the formulas reading the cut cells (a range wholly
  // inside, "$" or not) follow them; the cut is pasted once.
  read("Range(\"A1:A2\").Select");
  EXPECT_EQ(read("Selection.Cut"), "-1");
  read("Range(\"H1\").Select");
  EXPECT_EQ(read("Selection.Paste"), kFailed);  // A1 is half of the merged A1:B1
  write("Range(\"A1:B1\").MergeCells", "0");
  EXPECT_EQ(read("Selection.Paste"), "-1");
  const Want cut[] = {
      {"A1", "", ""},          {"H1", "2", "2"},           {"H2", "3", "3"},
      {"C1", "=H1+1", "3"},    {"C2", "=SUM(H1:H2)", "5"}, {"C3", "=SUM(A1:A3)", "0"},
      {"B1", "=H1*$H$2", "6"},
  };
  for (const Want& w : cut) {
    SCOPED_TRACE(w.at);
    EXPECT_EQ(formulaAt(w.at), w.formula);
    EXPECT_EQ(read(std::string("Range(\"") + w.at + "\").Value"), w.value);
  }
  EXPECT_EQ(read("Selection.Paste"), kFailed);

  // A text put on the clipboard after a copy ends it: the sheet pastes the text, and then
  // there is nothing to paste.
  read("Range(\"D5:E6\").Select");
  read("Selection.Copy");
  read("Range(\"J1\").Select");
  EXPECT_EQ(pasteFormula("=1+1"), "-1");
  EXPECT_EQ(formulaAt("J1"), "=1+1");
  EXPECT_EQ(read("Selection.Paste"), kFailed);

  // To another sheet: a copy goes with its formulas moved; a cut whose formulas would read
  // cells left behind is refused and changes nothing.
  read("Range(\"C1\").Select");
  read("Selection.Cut");
  read("Sheets.Add");
  read("Range(\"B2\").Select");
  EXPECT_EQ(read("Selection.Paste"), kFailed);
  read("Sheets(\"Sheet1\").Range(\"D5:E6\").Copy");
  EXPECT_EQ(read("Selection.Paste"), "-1");
  EXPECT_EQ(formulaAt("C2"), "=B2*$H$2");  // $A$2 followed the cut
  EXPECT_EQ(formulaAt("C3"), "=SUM(B2:B3)");
  EXPECT_EQ(read("Range(\"C3\").Value"), "5");
  EXPECT_EQ(read("Sheets(\"Sheet1\").Range(\"C1\").Formula"), "=H1+1");
}

TEST_P(Server, HeadingCellStyleOfTheSolutionReport) {
  read("Workbooks.Add");
  steps({
      {false, "Cells(6,3).Select", "-1"},
      {true, "ActiveCell.FormulaR1C1", "%"},
      {true, "Selection.Font.Bold", "1"},
      {true, "Selection.Interior.ColorIndex", "16"},
      {true, "Selection.Font.ColorIndex", "2"},
      {true, "Selection.HorizontalAlignment", "3"},
      {false, "Cells(6,3).Value", "%"},
  });
  const auto& s = activeSheet().style(6, 3);
  EXPECT_EQ(*sheet::paletteColor(s.fillColor), 0x808080u);
  EXPECT_EQ(*sheet::paletteColor(s.fontColor), 0xFFFFFFu);
  EXPECT_EQ(s.halign, sheet::HAlign::Center);
}

TEST_P(Server, SheetsAndNames) {
  read("Workbooks.Add");
  steps({
      {false, "Sheets.Add", nullptr},
      {false, "Sheets.Count", "2"},
      {false, "ActiveSheet.Name", "Sheet2"},
      {false, "ActiveSheet.Index", "1"},
      {true, "Sheets(1).Name", "Resumen"},
      {false, "Sheets(\"resumen\").Index", "1"},
      {true, "Sheets(2).Name", "RESUMEN"},  // taken, without regard to case
      {true, "Sheets(2).Name", "a/b"},      // not a sheet name
      {true, "Sheets(2).Name", "1234567890123456789012345678901234567890"},
      {false, "Sheets(2).Name", "Sheet1"},
      {false, "Sheets(2).Select", "-1"},
      {false, "ActiveSheet.Name", "Sheet1"},
      {false, "Sheets(3).Name", kFailed},
  });
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, Server, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Through" : "StepByStep";
                         });

}  // namespace
}  // namespace sheettest
