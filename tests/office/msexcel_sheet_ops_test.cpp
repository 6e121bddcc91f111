// The sheet, row and column, border, chart, page, file and protection operations: the texts
// they send and what the spreadsheet server answers, through the real container and server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/ole/testing/test_server.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"

namespace office {
namespace {

// An object's answer without its handle number: "Worksheet#3" -> "Worksheet".
std::string withoutHandle(const std::string& answer) {
  // Only a '#' that is not the first character and is followed by nothing but digits is cut, with
  // what follows it. Worksheet#3 gives Worksheet, while a#b and #3 stay whole, so handles stay out
  // of the expected lines.
  const auto hash = answer.find('#');
  if (hash == std::string::npos || hash == 0 ||
      answer.find_first_not_of("0123456789", hash + 1) != std::string::npos)
    return answer;
  return answer.substr(0, hash);
}

// "read X -> answer" (a refused call answers GetPropertyFailed), "write X := v".
std::vector<std::string> exchanged(const std::vector<ole::Call>& calls) {
  // Builds one line per call, in transcript order. Written values pass through text::clip, and
  // calls that neither read nor write appear as ole::describe prints them.
  std::vector<std::string> out;
  for (const ole::Call& c : calls) {
    if (c.kind == ole::CallKind::Read)
      out.push_back("read " + c.text + " -> " + withoutHandle(c.answer));
    else if (c.kind == ole::CallKind::Write)
      out.push_back("write " + c.text + " := " + std::string(text::clip(c.value)));
    else
      out.push_back(ole::describe(c));
  }
  return out;
}

std::string clipped(const std::string& s) {
  return std::string(text::clip(s));
}

// The fixture gives each test a workbook with a small table on a registered spreadsheet server;
// TearDown releases the controls and shuts the servers down.
class SheetOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test gets a new workbook with the table in A1:C3 and B4 summing B2:B3. The transcript
    // is then cleared, so setup calls never appear in a case's expected lines.
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    // A small table: a heading row, names in column A, numbers in B and C.
    const char* rows[][3] = {{"Item", "Cost", "Price"}, {"Corn", "10", "12"}, {"Soy", "20", "25"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) excel.ASSIGN(r + 1, c + 1, rows[r][c]);
    excel.EXECFUNCTION(4, 2, "=SUM(B2:B3)");
    control().clearTranscript();
  }
  void TearDown() override {
    ole::releaseControls(&window);
    ole::shutdownServers();
  }
  // The control is found by the same window address and number that were given to INIT.
  ole::OleControl& control() { return ole::oleControl(&window, 2); }

  // Only its address is used, as the key for the controls that TearDown releases.
  int window = 0;
  MSEXCELCLASS excel;
};

struct Case {
  const char* name;
  std::function<void(MSEXCELCLASS&)> run;
  // Each expected line is in exchanged's form, in order; an empty list means the call sent
  // nothing.
  std::vector<std::string> sent;
};

void runCases(SheetOpsTest& t, ole::OleControl& control, MSEXCELCLASS& excel,
              const std::vector<Case>& cases) {
  (void)t;
  // Cases run in order on the same workbook, so each sees what the earlier ones left: sheets
  // added, names set, rows inserted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.clearTranscript();
    c.run(excel);
    EXPECT_EQ(exchanged(control.transcript()), c.sent);
  }
}

TEST_F(SheetOpsTest, SheetOperationsSendTheirTextsAndTheServerAnswers) {
  // Forty characters, of which 31 are expected to be sent.
  const std::string fortyChars(40, 'n');
  // ADDSHEET(0) sends nothing. Three adds bring the sheet count to 4, and after sheet 4 is
  // selected the active sheet is named Sheet1 with index 4.
  runCases(*this, control(), excel,
           {
               {"no sheet added for 0", [](MSEXCELCLASS& x) { x.ADDSHEET(0); }, {}},
               {"three sheets added",
                [](MSEXCELCLASS& x) { x.ADDSHEET(3); },
                {"read Sheets.Add -> Worksheet", "read Sheets.Add -> Worksheet",
                 "read Sheets.Add -> Worksheet"}},
               {"count", [](MSEXCELCLASS& x) { x.GETSHEETCOUNT(); }, {"read Sheets.Count -> 4"}},
               {"select by number",
                [](MSEXCELCLASS& x) { x.SELECTSHEET(4); },
                {"read Sheets(4).Select -> -1"}},
               {"name and index of the active sheet",
                [](MSEXCELCLASS& x) {
                  x.GETSHEETNAME();
                  x.GETSHEETINDEX();
                },
                {"read ActiveSheet.Name -> Sheet1", "read ActiveSheet.Index -> 4"}},
               {"a name is cut at 31 characters",
                [&](MSEXCELCLASS& x) { x.SETSHEETNAME(1, fortyChars); },
                {"write Sheets(1).Name := " + std::string(31, 'n')}},
               {"a quote in a sheet name is doubled",
                [](MSEXCELCLASS& x) {
                  // The written name is sent as given; the quote is doubled only inside the
                  // Sheets("...") reference.
                  x.SETSHEETNAME(2, "Q\"1");
                  x.SELECTSHEETBYNAME("Q\"1");
                  x.GETSHEETINDEX("Q\"1");
                  x.GETSHEETNAME(2);
                },
                {"write Sheets(2).Name := Q\"1", "read Sheets(\"Q\"\"1\").Select -> -1",
                 "read Sheets(\"Q\"\"1\").Index -> 2", "read Sheets(2).Name -> Q\"1"}},
               {"a name the file cannot hold is refused",
                [](MSEXCELCLASS& x) {
                  x.SETSHEETNAME(3, "a/b");
                  // The slash is refused, and q"1 differs from sheet 2's name only in letter case,
                  // so sheet 3 keeps Sheet2 after both writes.
                  x.SETSHEETNAME(3, "q\"1");
                  x.GETSHEETNAME(3);
                },
                {"write Sheets(3).Name := a/b", "write Sheets(3).Name := q\"1",
                 "read Sheets(3).Name -> Sheet2"}},
               {"an unknown sheet is refused",
                [](MSEXCELCLASS& x) { x.SELECTSHEETBYNAME("none"); },
                {"read Sheets(\"none\").Select -> GetPropertyFailed"}},
           });
}

TEST_F(SheetOpsTest, RowAndColumnOperations) {
  // Inserting row 2 moves the table down, so the formula from B4 is read at B5 with its range
  // shifted to B3:B4. A refused select is followed by no insert.
  runCases(*this, control(), excel,
           {
               {"insert a row selects it first",
                [](MSEXCELCLASS& x) { x.INSERTROW(2); },
                {"read Rows(2).Select -> -1", "read Selection.Insert(-4121) -> -1"}},
               {"the formula moved with its cells",
                [](MSEXCELCLASS& x) { x.GETPROPERTY("Range(\"B5\").Formula"); },
                {"read Range(\"B5\").Formula -> =SUM(B3:B4)"}},
               {"an insert after a refused select does nothing",
                [](MSEXCELCLASS& x) { x.INSERTROW(0); },
                {"read Rows(0).Select -> GetPropertyFailed"}},
               {"insert columns by letters and by number",
                [](MSEXCELCLASS& x) {
                  // Columns, named by letters or by number, are selected first and then inserted
                  // with the same argument. A quote in the letters is doubled and the select
                  // refused.
                  x.INSERTCOLUMN("B");
                  x.INSERTCOLUMNBYNUMBER(1);
                },
                {"read Columns(\"B\").Select -> -1", "read Selection.Insert(-4161) -> -1",
                 "read Columns(1).Select -> -1", "read Selection.Insert(-4161) -> -1"}},
               {"an unknown column is refused",
                [](MSEXCELCLASS& x) { x.INSERTCOLUMN("B\""); },
                {"read Columns(\"B\"\"\").Select -> GetPropertyFailed"}},
               {"autofit forms",
                [](MSEXCELCLASS& x) {
                  // Without an argument, autofit acts on the selection; a letter, a column number
                  // or a row number names the target directly.
                  x.AUTOFITCOLUMN();
                  x.AUTOFITCOLUMN("B");
                  x.AUTOFITCOLUMNBYNUMBER(3);
                  x.AUTOFITROW();
                  x.AUTOFITROW(2);
                },
                {"read Selection.Columns.AutoFit -> -1", "read Columns(\"B\").AutoFit -> -1",
                 "read Columns(3).AutoFit -> -1", "read Selection.Rows.AutoFit -> -1",
                 "read Rows(2).AutoFit -> -1"}},
               {"heights and widths",
                [](MSEXCELCLASS& x) {
                  x.SELECTROW(3);
                  // Without a row number, the height goes to the selection, row 3.
                  x.SETROWHEIGHT(30);
                  x.SETROWHEIGHT(4, 21);
                  EXPECT_EQ(x.GETROWHEIGHT(), 30);
                  EXPECT_EQ(x.GETROWHEIGHT(4), 21);
                  x.SELECTCOLUMN("D");
                  // The answer 8.43 is read as its whole part, 8, as answerNumber does.
                  EXPECT_EQ(x.GETCOLUMNWIDTH(), 8);
                  x.GETCOLUMNWIDTH("D");
                  x.GETCOLUMNWIDTHBYNUMBER(4);
                },
                {"read Rows(3).Select -> -1", "write Selection.Rows.RowHeight := 30",
                 "write Rows(4).RowHeight := 21", "read Selection.Rows.RowHeight -> 30",
                 "read Rows(4).RowHeight -> 21", "read Columns(\"D\").Select -> -1",
                 "read Selection.Columns.ColumnWidth -> 8.43",
                 "read Columns(\"D\").ColumnWidth -> 8.43", "read Columns(4).ColumnWidth -> 8.43"}},
           });
}

TEST_F(SheetOpsTest, BordersAlignmentWrapAndMerges) {
  // The prefix set here meets only the first case. That case checks that SETBORDER leaves SWITH
  // empty, so later cases run without it.
  excel.WITH("Application");
  runCases(
      *this, control(), excel,
      {
          {"one edge of the selection, under the prefix, which ends cleared",
           [](MSEXCELCLASS& x) {
             // The arguments after the edge are written in order as LineStyle, Weight and
             // ColorIndex.
             x.SETBORDER(9, 1, 2, 3);
             EXPECT_EQ(x.SWITH, "");
           },
           {"write Selection.Borders(9).LineStyle := 1", "write Selection.Borders(9).Weight := 2",
            "write Selection.Borders(9).ColorIndex := 3"}},
          {"one edge of a range",
           [](MSEXCELCLASS& x) { x.SETBORDER("A1:C1", 9, 1, -4138, 3); },
           {"read Range(\"A1:C1\").Select -> -1", "write Selection.Borders(9).LineStyle := 1",
            "write Selection.Borders(9).Weight := -4138",
            "write Selection.Borders(9).ColorIndex := 3"}},
          {"the outline: twelve writes",
           [](MSEXCELCLASS& x) { x.SETBORDERS(1, 2, 3); },
           {"write Selection.Borders(7).LineStyle := 1", "write Selection.Borders(7).Weight := 2",
            "write Selection.Borders(7).ColorIndex := 3",
            "write Selection.Borders(8).LineStyle := 1", "write Selection.Borders(8).Weight := 2",
            "write Selection.Borders(8).ColorIndex := 3",
            "write Selection.Borders(9).LineStyle := 1", "write Selection.Borders(9).Weight := 2",
            "write Selection.Borders(9).ColorIndex := 3",
            "write Selection.Borders(10).LineStyle := 1", "write Selection.Borders(10).Weight := 2",
            "write Selection.Borders(10).ColorIndex := 3"}},
          {"borders after a refused select are not drawn",
           [](MSEXCELCLASS& x) {
             // Row 0 does not exist, so both selects are refused and no border write follows.
             x.SETBORDERS("A0:B2", 1, 2, 3);
             x.SETBORDER("A0", 7, 1, 2, 3);
           },
           {"read Range(\"A0:B2\").Select -> GetPropertyFailed",
            "read Range(\"A0\").Select -> GetPropertyFailed"}},
          {"the border reads back",
           [](MSEXCELCLASS& x) { x.GETPROPERTY("Range(\"B1\").Borders(9).Weight"); },
           {"read Range(\"B1\").Borders(9).Weight -> 2"}},
          {"vertical alignment forms and reads",
           [](MSEXCELCLASS& x) {
             // Three forms are tried: the selection, a range, and Cells(row, column).
             x.SETVALIGNMENT(1);
             x.SETVALIGNMENT("A2:B2", 2);
             x.SETVALIGNMENT(3, 1, 3);
             // The answer is returned as its low eight bits: -4108 + 17 * 256 = 244, and likewise
             // -4107 gives 245.
             EXPECT_EQ(x.GETVALIGNMENT("A2"), 244);  // -4108, centred
             EXPECT_EQ(x.GETVALIGNMENT(3, 1), 245);  // -4107, bottom
             x.GETVALIGNMENT();
           },
           {"write Selection.VerticalAlignment := 1",
            "write Range(\"A2:B2\").VerticalAlignment := 2",
            "write Cells(3,1).VerticalAlignment := 3",
            "read Range(\"A2\").VerticalAlignment -> -4108",
            "read Cells(3,1).VerticalAlignment -> -4107",
            "read Selection.VerticalAlignment -> -4160"}},
          {"wrap is sent as the number given",
           [](MSEXCELCLASS& x) {
             // The given number is written unchanged, 5 included.
             x.SETWRAPTEXT(5);
             x.SETWRAPTEXT("A2", 1);
             x.SETWRAPTEXT(3, 1, 0);
             // An answer of -1 comes back as 255 by the same low-eight-bit reading, while 0 stays
             // 0.
             EXPECT_EQ(x.GETWRAPTEXT(), 255);
             EXPECT_EQ(x.GETWRAPTEXT("A2"), 255);
             EXPECT_EQ(x.GETWRAPTEXT(3, 1), 0);
           },
           {"write Selection.WrapText := 5", "write Range(\"A2\").WrapText := 1",
            "write Cells(3,1).WrapText := 0", "read Selection.WrapText -> -1",
            "read Range(\"A2\").WrapText -> -1", "read Cells(3,1).WrapText -> 0"}},
          {"merge and centre",
           [](MSEXCELCLASS& x) { x.COMBINEANDCENTER("A6:C6"); },
           {"read Range(\"A6:C6\").Select -> -1", "write Selection.HorizontalAlignment := -4108",
            "read Selection.Merge -> -1"}},
          {"merge and centre after a refused select does nothing",
           [](MSEXCELCLASS& x) { x.COMBINEANDCENTER("A6:"); },
           {"read Range(\"A6:\").Select -> GetPropertyFailed"}},
      });
}

TEST_F(SheetOpsTest, ChartOperations) {
  // The selection the chart cases start from.
  excel.SELECT("A1:C3");
  // Before any chart exists, the series count read is refused, and GETSERIESCOUNT returns 0
  // because answerNumber reads GetPropertyFailed as 0.
  runCases(
      *this, control(), excel,
      {
          {"no chart yet: chart operations are refused",
           [](MSEXCELCLASS& x) { EXPECT_EQ(x.GETSERIESCOUNT(), 0); },
           {"read ActiveChart.SeriesCollection.Count -> GetPropertyFailed"}},
          {"a column chart placed on the data's sheet, the name's quote doubled",
           [](MSEXCELCLASS& x) {
             // GRAPH sends Charts.Add, then the chart type, then Location with the second argument
             // and the sheet name; the name's quotes are doubled there.
             x.SETSHEETNAME(1, "Data \"1\"");
             x.SELECT("A1:C3");
             x.GRAPH(51, 2, "Data \"1\"");
           },
           {"write Sheets(1).Name := Data \"1\"", "read Range(\"A1:C3\").Select -> -1",
            "read Charts.Add -> Chart", "write ActiveChart.ChartType := 51",
            "read ActiveChart.Location(2, \"Data \"\"1\"\"\") -> Chart"}},
          {"series and titles",
           [](MSEXCELCLASS& x) {
             // Each title first selects the chart area, then sets HasTitle and the text. X, Y and
             // Z go to Axes(1,1), Axes(2,1) and Axes(3,1).
             EXPECT_EQ(x.GETSERIESCOUNT(), 2);
             x.SETGRAPHTITLE("Costs");
             x.SETXAXISTITLE("Item");
             x.SETYAXISTITLE("USD");
             x.SETZAXISTITLE("none");
           },
           {"read ActiveChart.SeriesCollection.Count -> 2",
            "read ActiveChart.ChartArea.Select -> -1", "write ActiveChart.HasTitle := 1",
            "write ActiveChart.ChartTitle.Characters.Text := Costs",
            "read ActiveChart.ChartArea.Select -> -1", "write ActiveChart.Axes(1,1).HasTitle := 1",
            "write ActiveChart.Axes(1,1).AxisTitle.Characters.Text := Item",
            "read ActiveChart.ChartArea.Select -> -1", "write ActiveChart.Axes(2,1).HasTitle := 1",
            "write ActiveChart.Axes(2,1).AxisTitle.Characters.Text := USD",
            "read ActiveChart.ChartArea.Select -> -1", "write ActiveChart.Axes(3,1).HasTitle := 1",
            "write ActiveChart.Axes(3,1).AxisTitle.Characters.Text := none"}},
          {"frame and background",
           [](MSEXCELCLASS& x) {
             // The six numbers are written in the order ColorIndex, Weight, LineStyle, interior
             // ColorIndex, PatternColorIndex and Pattern. The frame works on the chart area and
             // the background on the plot area.
             x.GRAPHFRAME(3, 2, 1, 6, 0, 1);
             x.GRAPHBACKGROUND(5, -4138, 1, 2, 0, 1);
           },
           {"read ActiveChart.ChartArea.Select -> -1", "write Selection.Border.ColorIndex := 3",
            "write Selection.Border.Weight := 2", "write Selection.Border.LineStyle := 1",
            "write Selection.Interior.ColorIndex := 6",
            "write Selection.Border.PatternColorIndex := 0", "write Selection.Border.Pattern := 1",
            "read ActiveChart.PlotArea.Select -> -1", "write Selection.Border.ColorIndex := 5",
            "write Selection.Border.Weight := -4138", "write Selection.Border.LineStyle := 1",
            "write Selection.Interior.ColorIndex := 2",
            "write Selection.Border.PatternColorIndex := 0",
            "write Selection.Border.Pattern := 1"}},
          {"gridlines, legend, series axis, labels, data table",
           [](MSEXCELCLASS& x) {
             // SHOWLINES names the axis, then major and minor gridlines. DATASOURCE sends 1 for
             // any non-zero number, here 5, and 0 for 0, to both HasDataTable and ShowLegendKey.
             x.SHOWLINES(2, 1, 0);
             x.LOCATELEGEND(-4107);
             x.LOCATESERIE(1, 1);
             x.DATALABELS(2);
             x.DATASOURCE(5);
             x.GETPROPERTY("ActiveChart.DataTable.ShowLegendKey");
             x.DATASOURCE(0);
           },
           {"read ActiveChart.PlotArea.Select -> -1",
            "write ActiveChart.Axes(2).HasMajorGridlines := 1",
            "write ActiveChart.Axes(2).HasMinorGridlines := 0",
            "read ActiveChart.Legend.Select -> -1", "write Selection.Position := -4107",
            "write ActiveChart.SeriesCollection(1).AxisGroup := 1",
            "read ActiveChart.ApplyDataLabels(2) -> -1", "write ActiveChart.HasDataTable := 1",
            "write ActiveChart.DataTable.ShowLegendKey := 1",
            "read ActiveChart.DataTable.ShowLegendKey -> -1", "write ActiveChart.HasDataTable := 0",
            "write ActiveChart.DataTable.ShowLegendKey := 0"}},
          {"a pie chart on a sheet of its own",
           [](MSEXCELCLASS& x) {
             // Location 1 puts the chart on a sheet of its own named Pie, which becomes the active
             // sheet; together with the data sheet, the count is 2.
             x.SELECTSHEET(1);
             x.SELECT("A1:B3");
             x.GRAPH(5, 1, "Pie");
             x.GETSHEETNAME();
             x.GETSHEETCOUNT();
           },
           {"read Sheets(1).Select -> -1", "read Range(\"A1:B3\").Select -> -1",
            "read Charts.Add -> Chart", "write ActiveChart.ChartType := 5",
            "read ActiveChart.Location(1, \"Pie\") -> Chart", "read ActiveSheet.Name -> Pie",
            "read Sheets.Count -> 2"}},
      });
}

TEST_F(SheetOpsTest, PageFilesProtectionFiltersAndReplace) {
  // Paper size and orientation are written under the Application prefix.
  runCases(*this, control(), excel,
           {
               {"paper and orientation",
                [](MSEXCELCLASS& x) { x.PAGESETUP(9, 2); },
                {"write Application.ActiveSheet.PageSetup.PaperSize := 9",
                 "write Application.ActiveSheet.PageSetup.Orientation := 2"}},
               {"margins converted by the server",
                [](MSEXCELCLASS& x) {
                  // Margins go top, bottom, left, right. Each is first converted by the server,
                  // and the answer text is written as is, e.g. 2 cm = 2 * 72 / 2.54 = 56.69
                  // points.
                  x.SETMARGINS(2, 1, 0, 3);
                  x.GETPROPERTY("ActiveSheet.PageSetup.TopMargin");
                },
                {"read CentimetersToPoints(2) -> 56.6929133858268",
                 "write Application.ActiveSheet.PageSetup.TopMargin := 56.6929133858268",
                 "read CentimetersToPoints(1) -> 28.3464566929134",
                 "write Application.ActiveSheet.PageSetup.BottomMargin := 28.3464566929134",
                 "read CentimetersToPoints(0) -> 0",
                 "write Application.ActiveSheet.PageSetup.LeftMargin := 0",
                 "read CentimetersToPoints(3) -> 85.0393700787402",
                 "write Application.ActiveSheet.PageSetup.RightMargin := 85.0393700787402",
                 "read ActiveSheet.PageSetup.TopMargin -> 56.6929133858268"}},
               {"header and footer",
                [](MSEXCELCLASS& x) { x.HEADERFOOTER("L", "&P", "R", "", "C", "&D"); },
                {"write ActiveSheet.PageSetup.LeftHeader := L",
                 "write ActiveSheet.PageSetup.CenterHeader := &P",
                 "write ActiveSheet.PageSetup.RightHeader := R",
                 "write ActiveSheet.PageSetup.LeftFooter := ",
                 "write ActiveSheet.PageSetup.CenterFooter := C",
                 "write ActiveSheet.PageSetup.RightFooter := &D"}},
               {"filters",
                [](MSEXCELCLASS& x) {
                  // With a range, the filter goes to that range; without one, it goes to the
                  // current selection.
                  x.ACTIVATEFILTER("A1:C3");
                  x.SELECT("A1");
                  x.ACTIVATEFILTER();
                },
                {"read Range(\"A1:C3\").AutoFilter -> -1", "read Range(\"A1\").Select -> -1",
                 "read Selection.AutoFilter -> -1"}},
               {"replace over the sheet, whole cells, case as asked",
                [](MSEXCELCLASS& x) {
                  // SetUp wrote Corn in A2, so the case-matching replace finds no cell and answers
                  // 0. The second ignores case, and A2 then reads Maize. The quotes in the new
                  // text are doubled.
                  x.REPLACE("corn", "Maize \"x\"", 1, 2);
                  x.REPLACE("corn", "Maize", 0, 0);
                  x.READ(2, 1);
                },
                {"read Cells.Replace(\"corn\",\"Maize \"\"x\"\"\",1,1,1) -> 0",
                 "read Cells.Replace(\"corn\",\"Maize\",1,1,0) -> -1",
                 "read Cells(2,1).Select -> -1", "read ActiveCell.Value -> Maize"}},
               {"replace by name writes the cell Goto reached, and nothing after a refused Goto",
                [](MSEXCELCLASS& x) {
                  // A reference is reached with Goto, and the new text is written as the active
                  // cell's FormulaR1C1. After a refused Goto, nothing is written.
                  x.REPLACE("C3", "30", 0, 1);
                  x.REPLACE("no such name", "30", 0, 1);
                },
                {"read Application.Goto(\"C3\") -> -1", "write ActiveCell.FormulaR1C1 := 30",
                 "read Application.Goto(\"no such name\") -> GetPropertyFailed"}},
               {"regional settings",
                [](MSEXCELCLASS& x) {
                  // The answers are compared after text::clip; index 999 is refused.
                  EXPECT_EQ(clipped(x.GETREGIONALSETTING(3)), ".");
                  EXPECT_EQ(clipped(x.GETREGIONALSETTING(1)), "1");
                  x.GETREGIONALSETTING(999);
                },
                {"read Application.International(3) -> .", "read Application.International(1) -> 1",
                 "read Application.International(999) -> GetPropertyFailed"}},
               {"locking cells, a refused select locks nothing, protecting the sheet",
                [](MSEXCELCLASS& x) {
                  // A refused select locks nothing. The password loses its trailing spaces and has
                  // its quote doubled before Protect is sent.
                  x.PROTECTCELL("B2:C3", 0);
                  x.PROTECTCELL("B0", 5);
                  x.PROTECTSHEET("pa\"ss   ");
                  x.GETPROPERTY("ActiveSheet.ProtectContents");
                },
                {"read Range(\"B2:C3\").Select -> -1", "write Selection.Locked := 0",
                 "read Range(\"B0\").Select -> GetPropertyFailed",
                 "read ActiveSheet.Protect(\"pa\"\"ss\",1,1,1) -> -1",
                 "read ActiveSheet.ProtectContents -> -1"}},
               {"a blank password travels as an empty text",
                [](MSEXCELCLASS& x) { x.PROTECTSHEET("   "); },
                {"read ActiveSheet.Protect(\"\",1,1,1) -> GetPropertyFailed"}},
               {"saving under a format or password this writer cannot apply is refused",
                [](MSEXCELCLASS& x) {
                  // The one-argument SAVE sends the short SaveAs. The others send all five
                  // arguments under the Application prefix with quotes doubled, and every one of
                  // these is refused.
                  x.SAVE("out.txt");
                  x.SAVE("out.xlsx", 56, "", "", 0);
                  x.SAVE("out.xlsx", 51, "secret", "", 0);
                  x.SAVE("out.csv", 6, "", "w\"r", 0);
                  x.SAVE("out.csv", 6, "", "", 1);
                },
                {"read ActiveWorkbook.SaveAs(\"out.txt\") -> GetPropertyFailed",
                 "read Application.ActiveWorkbook.SaveAs(\"out.xlsx\",56,\"\",\"\",0) -> "
                 "GetPropertyFailed",
                 "read Application.ActiveWorkbook.SaveAs(\"out.xlsx\",51,\"secret\",\"\",0) -> "
                 "GetPropertyFailed",
                 "read Application.ActiveWorkbook.SaveAs(\"out.csv\",6,\"\",\"w\"\"r\",0) -> "
                 "GetPropertyFailed",
                 "read Application.ActiveWorkbook.SaveAs(\"out.csv\",6,\"\",\"\",1) -> "
                 "GetPropertyFailed"}},
               {"close without saving",
                [](MSEXCELCLASS& x) {
                  // Once the window is closed, the sheet count can no longer be read.
                  x.CLOSE(0);
                  x.GETSHEETCOUNT();
                },
                {"read ActiveWindow.Close(0) -> -1", "read Sheets.Count -> GetPropertyFailed"}},
           });
}

TEST_F(SheetOpsTest, PrintOutSendsItsText) {
  // Printing itself is tested with a fake print service; here only the text, refused when
  // the copy count cannot be printed.
  control().clearTranscript();
  // A copy count of 0 fills the third PrintOut argument and leaves the others empty.
  excel.PRINTDOC(0);
  EXPECT_EQ(exchanged(control().transcript()),
            std::vector<std::string>{"read ActiveSheet.PrintOut(,,0,,,,,) -> GetPropertyFailed"});
}

// A server that knows no unit conversion: every margin's conversion is refused, and no margin
// is written with the refusal's text.
TEST(SheetOpsMarginTest, RefusedConversionsWriteNoMargin) {
  // START is replaced so the container creates the test server; the base start then runs as usual.
  class OnTestServer : public MSEXCELCLASS {
   public:
    void START() override {
      container().setCreate(ole::testing::kTestProgId);
      MSOFFICECLASS::START();
    }
  };
  ole::testing::registerTestServer();
  int window = 0;
  OnTestServer excel;
  excel.INIT(&window, 2, 1, 0, 1);
  ole::oleControl(&window, 2).clearTranscript();
  // Each of the four refusals is followed by no margin write.
  excel.SETMARGINS(2, 1, 0, 3);
  EXPECT_EQ(exchanged(ole::oleControl(&window, 2).transcript()),
            (std::vector<std::string>{"read CentimetersToPoints(2) -> GetPropertyFailed",
                                      "read CentimetersToPoints(1) -> GetPropertyFailed",
                                      "read CentimetersToPoints(0) -> GetPropertyFailed",
                                      "read CentimetersToPoints(3) -> GetPropertyFailed"}));
  // Controls and servers are released here by hand, as this test has no fixture.
  ole::releaseControls(&window);
  ole::shutdownServers();
}

}  // namespace
}  // namespace office
