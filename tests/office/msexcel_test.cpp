/*
 * Tests MSEXCELCLASS against the registered spreadsheet server by recording what it asks of the
 * OLE control in window slot 2, then checking both the transcript and the values read back. The
 * fixture starts the server with INIT, opens a blank workbook and clears the transcript, so each
 * test sees only its own calls. TearDown releases the controls and shuts the servers down. The
 * table test compares each operation's exact texts. The other tests check effects: refused
 * selections, fixed 255-character results, formulas passed through the clipboard, alignment read
 * back as a byte, and behaviour when no server was started.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/clipboard.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"

namespace office {
namespace {

// What the control was asked, without the answers: "read X", "write X := v".
std::vector<std::string> asked(const std::vector<ole::Call>& calls) {
  std::vector<std::string> out;
  for (const ole::Call& c : calls) {
    switch (c.kind) {
      case ole::CallKind::Read:
        // Reads keep only the requested text; the answer stays in the Call and is checked on its
        // own where needed, as with calls.front().answer below.
        out.push_back("read " + c.text);
        break;
      case ole::CallKind::Write:
        out.push_back("write " + c.text + " := " + c.value);
        break;
      // Calls that are neither reads nor writes, such as Create and Language, use the control's
      // own description, which carries the [locked] marker seen in the expectations.
      default:
        out.push_back(ole::describe(c));
        break;
    }
  }
  return out;
}

// Results come back padded to 255 characters, so tests compare what text::clip leaves against
// short literals such as "keep".
std::string clipped(const std::string& s) {
  return std::string(text::clip(s));
}

class MsExcelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet::registerExcelServer();
    // The arguments after the window are control slot 2, start the server, activate it and make it
    // visible, as the start tests spell out call by call.
    excel.INIT(&window, 2, 1, 1, 1);
    // CREATEFILE runs before the transcript is cleared, so every test has an open workbook without
    // its Workbooks.Add appearing in the expectations.
    excel.CREATEFILE();
    control().clearTranscript();
  }
  void TearDown() override {
    // Releasing the controls and shutting the servers down keeps the next test from finding a
    // running server, which would make INIT skip Create.
    ole::releaseControls(&window);
    ole::shutdownServers();
  }
  // Every object here uses the same window and slot, so this reaches the control that INIT
  // attached to.
  ole::OleControl& control() { return ole::oleControl(&window, 2); }
  std::vector<std::string> transcript() { return asked(control().transcript()); }

  int window = 0;
  MSEXCELCLASS excel;
};

// Runs without the fixture so that INIT's own calls stay in the transcript.
TEST(MsExcelStartTest, InitStartsTheSpreadsheetActivatesAndShowsIt) {
  sheet::registerExcelServer();
  int window = 0;
  MSEXCELCLASS excel;
  excel.INIT(&window, 2, 1, 1, 1);
  const auto& calls = ole::oleControl(&window, 2).transcript();
  EXPECT_EQ(asked(calls), (std::vector<std::string>{
                              "read Application.Version",
                              "Create := Excel.Application [locked]",
                              "Language := 1033 [locked]",
                              "read Application.Activate",
                              "write Visible := 1",
                          }));
  // The first version read is answered "no interface"; with that answer INIT goes on to Create and
  // Language.
  EXPECT_EQ(calls.front().answer, ole::kNoInterface);
  EXPECT_EQ(excel.ISRUNNING(), 1);
  // The registered server answers a version that reads as the number 16.
  EXPECT_EQ(excel.GETVERSION(), 16);
  EXPECT_NE(excel.GETVISIBLE(), 0);
  // Without the fixture, cleanup is done by hand in the same order as TearDown.
  ole::releaseControls(&window);
  ole::shutdownServers();
}

// One row of the table: a label for SCOPED_TRACE, an action on the shared object, and the exact
// texts it must send.
struct TranscriptCase {
  const char* name;
  std::function<void(MSEXCELCLASS&)> run;
  std::vector<std::string> sent;
};

TEST_F(MsExcelTest, OperationsSendExactlyTheirTexts) {
  // Quotes inside file names and range texts are doubled, and a blank name turns OPENFILE into a
  // plain Workbooks.Add. Trailing blanks in values are kept. An operation whose Select is refused
  // sends nothing after it; for example, ASSIGN(-1, 2, "x") stops after "read Cells(-1,2).Select".
  const TranscriptCase cases[] = {
      {"new workbook", [](MSEXCELCLASS& x) { x.CREATEFILE(); }, {"read Workbooks.Add"}},
      {"workbook on a template",
       [](MSEXCELCLASS& x) { x.CREATEFILE("plan.xltx"); },
       {"read Workbooks.Add(\"plan.xltx\")"}},
      {"open with a blank name creates",
       [](MSEXCELCLASS& x) { x.OPENFILE("   "); },
       {"read Workbooks.Add"}},
      {"open keeps trailing blanks and doubles quotes",
       [](MSEXCELCLASS& x) { x.OPENFILE("a\"b.xls  "); },
       {"read Workbooks.Open(\"a\"\"b.xls  \")"}},
      {"select a cell", [](MSEXCELCLASS& x) { x.SELECT(8, 2); }, {"read Cells(8,2).Select"}},
      {"select a range",
       [](MSEXCELCLASS& x) { x.SELECT("A1:F1"); },
       {"read Range(\"A1:F1\").Select"}},
      {"a quote in a range text is doubled",
       [](MSEXCELCLASS& x) { x.SELECT("A\"1"); },
       {"read Range(\"A\"\"1\").Select"}},
      {"assign to the active cell",
       [](MSEXCELCLASS& x) { x.ASSIGN("hola  "); },
       {"write ActiveCell.FormulaR1C1 := hola  "}},
      {"assign to a cell selects it first",
       [](MSEXCELCLASS& x) { x.ASSIGN(8, 2, "x"); },
       {"read Cells(8,2).Select", "write ActiveCell.FormulaR1C1 := x"}},
      {"assign an empty text",
       [](MSEXCELCLASS& x) { x.ASSIGN(3, 4, ""); },
       {"read Cells(3,4).Select", "write ActiveCell.FormulaR1C1 := "}},
      {"assign to a range",
       [](MSEXCELCLASS& x) { x.ASSIGN("B3", "y"); },
       {"read Range(\"B3\").Select", "write ActiveCell.FormulaR1C1 := y"}},
      {"assign with a format: value first, format last",
       [](MSEXCELCLASS& x) { x.ASSIGNWITHFORMAT(9, 3, "12.5", "##0.000"); },
       {"read Cells(9,3).Select", "write ActiveCell.FormulaR1C1 := 12.5",
        "write Selection.NumberFormat := ##0.000"}},
      {"a refused select writes nothing",
       [](MSEXCELCLASS& x) { x.ASSIGN(-1, 2, "x"); },
       {"read Cells(-1,2).Select"}},
      {"a refused select formats nothing",
       [](MSEXCELCLASS& x) { x.ASSIGNWITHFORMAT(0, 2, "1", "0.0"); },
       {"read Cells(0,2).Select"}},
      {"formula into a range",
       [](MSEXCELCLASS& x) { x.EXECFUNCTION("E11", "@SUM(E8:E10)"); },
       {"read Range(\"E11\").Select", "read ActiveSheet.Paste"}},
      {"formula into a cell",
       [](MSEXCELCLASS& x) { x.EXECFUNCTION(4, 6, "=10*C4*E4"); },
       {"read Cells(4,6).Select", "read ActiveSheet.Paste"}},
      {"formula after a refused select",
       [](MSEXCELCLASS& x) { x.EXECFUNCTION("E0", "@SUM(E1:E2)"); },
       {"read Range(\"E0\").Select"}},
      {"blank formula: nothing to paste",
       [](MSEXCELCLASS& x) { x.EXECFUNCTION("   "); },
       {"read ActiveSheet.Paste"}},
      {"read the active cell", [](MSEXCELCLASS& x) { x.READ(); }, {"read ActiveCell.Value"}},
      {"read a cell",
       [](MSEXCELCLASS& x) { x.READ(2, 5); },
       {"read Cells(2,5).Select", "read ActiveCell.Value"}},
      {"read a refused cell", [](MSEXCELCLASS& x) { x.READ(2, 0); }, {"read Cells(2,0).Select"}},
      {"read by reference",
       [](MSEXCELCLASS& x) { x.READ("C7"); },
       {"read Range(\"C7\").Select", "read ActiveCell.Value"}},
      {"number format of the selection",
       [](MSEXCELCLASS& x) { x.SETNUMBERFORMAT("$###,##0.0000"); },
       {"write Selection.NumberFormat := $###,##0.0000"}},
      {"number format of a range",
       [](MSEXCELCLASS& x) { x.SETNUMBERFORMAT("A1:B2", "0.0"); },
       {"write Range(\"A1:B2\").NumberFormat := 0.0"}},
      {"number format of a cell",
       [](MSEXCELCLASS& x) { x.SETNUMBERFORMAT(12, 6, "$###,##0.0000"); },
       {"write Cells(12,6).NumberFormat := $###,##0.0000"}},
      {"width of the selection",
       [](MSEXCELCLASS& x) { x.SETCOLUMNWIDTH(12); },
       {"write Selection.Columns.ColumnWidth := 12"}},
      {"width by letters",
       [](MSEXCELCLASS& x) { x.SETCOLUMNWIDTH("A:C", 8); },
       {"write Columns(\"A:C\").ColumnWidth := 8"}},
      {"width by number",
       [](MSEXCELCLASS& x) { x.SETCOLUMNWIDTHBYNUMBER(3, 9); },
       {"write Columns(3).ColumnWidth := 9"}},
      {"alignment of the selection",
       [](MSEXCELCLASS& x) {
         // SETHALIGNMENT and SETALIGNMENT send the same property, so the two writes differ only in
         // their value.
         x.SETHALIGNMENT(3);
         x.SETALIGNMENT(2);
       },
       {"write Selection.HorizontalAlignment := 3", "write Selection.HorizontalAlignment := 2"}},
      {"alignment of a range and a cell",
       [](MSEXCELCLASS& x) {
         x.SETHALIGNMENT("A1:B1", 3);
         // The cell form takes row, column, then value: (2, 3, 4) writes 4 to Cells(2,3).
         x.SETALIGNMENT(2, 3, 4);
       },
       {"write Range(\"A1:B1\").HorizontalAlignment := 3",
        "write Cells(2,3).HorizontalAlignment := 4"}},
      {"alignment reads",
       [](MSEXCELCLASS& x) {
         // Reads send their text even when the result is ignored.
         x.GETHALIGNMENT();
         x.GETALIGNMENT("B2");
         x.GETALIGNMENT(1, 2);
       },
       {"read Selection.HorizontalAlignment", "read Range(\"B2\").HorizontalAlignment",
        "read Cells(1,2).HorizontalAlignment"}},
      {"autoformat of the selection",
       [](MSEXCELCLASS& x) { x.AUTOFORMAT(11); },
       {"read Selection.AutoFormat(11,1,1,1,1,1,1)"}},
      {"autoformat of a range",
       [](MSEXCELCLASS& x) { x.AUTOFORMAT("A5:K9", 2); },
       {"read Range(\"A5:K9\").Select", "read Selection.AutoFormat(2,1,1,1,1,1,1)"}},
      {"autoformat after a refused select",
       [](MSEXCELCLASS& x) { x.AUTOFORMAT("A0:K9", 2); },
       {"read Range(\"A0:K9\").Select"}},
      {"merges",
       [](MSEXCELCLASS& x) {
         // MERGECELLS with no argument writes 1, while SETMERGECELLS sends its argument unchanged,
         // here 2.
         x.MERGECELLS();
         x.SETMERGECELLS(2);
         x.MERGECELLS("A1:C1");
       },
       {"write Selection.MergeCells := 1", "write Selection.MergeCells := 2",
        "write Range(\"A1:C1\").MergeCells := 1"}},
      {"font colour sends nothing", [](MSEXCELCLASS& x) { x.SETFONTCOLOR(5); }, {}},
      {"heading style through the base",
       [](MSEXCELCLASS& x) {
         // SETBOLD turns a nonzero flag such as 2 into 1, while SETPROPERTY passes its value
         // through as given.
         x.SETBOLD(2);
         x.SETPROPERTY("Selection.Interior.ColorIndex", "16");
         x.SETFONTSIZE(12);
       },
       {"write Selection.Font.Bold := 1", "write Selection.Interior.ColorIndex := 16",
        "write Selection.Font.Size := 12"}},
  };
  for (const TranscriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before each case keeps one case's calls out of the next. Workbook and selection
    // state still carry over, since all the cases share one object.
    control().clearTranscript();
    c.run(excel);
    EXPECT_EQ(transcript(), c.sent);
  }
}

TEST_F(MsExcelTest, RefusedSelectionsAnswerFailureAndLeaveTheSelection) {
  // A known value in A1 shows afterwards that the refused selections left the active cell where it
  // was.
  excel.ASSIGN(1, 1, "keep");
  // Zero and negative rows or columns, and the values 1048577 and 16385, are all refused by the
  // server.
  const std::pair<std::int32_t, std::int32_t> refused[] = {
      {0, 1}, {1, 0}, {-1, 2}, {1048577, 1}, {1, 16385}};
  for (const auto& [row, column] : refused) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    excel.SELECT(row, column);
    // A refused Select leaves its failure text in OBJECT.
    EXPECT_EQ(clipped(excel.OBJECT), "GetPropertyFailed");
    // The write after a refused select must land nowhere, which the final reads of A1 confirm.
    excel.ASSIGN(row, column, "lost");
    EXPECT_EQ(clipped(excel.READ(row, column)), "GetPropertyFailed");
    // Even the failure text is padded to the fixed 255 characters.
    EXPECT_EQ(excel.READ(row, column).size(), 255u);
  }
  EXPECT_EQ(clipped(excel.READ()), "keep");
  EXPECT_EQ(clipped(excel.READ(1, 1)), "keep");
}

TEST_F(MsExcelTest, ValuesLandInTheSelectedCells) {
  // A non-ASCII byte and trailing blanks survive the round trip; only the padding to 255 is added.
  excel.ASSIGN(8, 2, "Ma\xEDz molido  ");
  excel.ASSIGNWITHFORMAT(8, 3, "12.5", "##0.000");
  excel.ASSIGN(8, 4, "");
  // A 300-character value comes back cut to its first 255 characters.
  const std::string longText(300, 'x');
  excel.ASSIGN(8, 5, longText);
  EXPECT_EQ(excel.READ(8, 2), text::fixed("Ma\xEDz molido  ", 255));
  EXPECT_EQ(clipped(excel.READ(8, 3)), "12.5");
  EXPECT_EQ(clipped(excel.GETPROPERTY("Cells(8,3).NumberFormat")), "##0.000");
  EXPECT_EQ(clipped(excel.READ(8, 4)), "");
  EXPECT_EQ(excel.READ(8, 5), std::string(255, 'x'));
}

TEST_F(MsExcelTest, PositionedNumberFormatLeavesTheSelection) {
  excel.SELECT(1, 1);
  // The positioned form writes Cells(5,5).NumberFormat directly, so the active cell stays at A1,
  // where the next ASSIGN writes.
  excel.SETNUMBERFORMAT(5, 5, "$###,##0.0000");
  excel.ASSIGN("here");
  EXPECT_EQ(clipped(excel.READ(1, 1)), "here");
  EXPECT_EQ(clipped(excel.READ(5, 5)), "");
  EXPECT_EQ(clipped(excel.GETPROPERTY("Cells(5,5).NumberFormat")), "$###,##0.0000");
}

TEST_F(MsExcelTest, FormulasGoThroughTheClipboardAndLeaveItEmpty) {
  // Text already on the clipboard shows that EXECFUNCTION replaces it and then empties it.
  ole::putClipboardText("something the user copied");
  excel.ASSIGN(8, 5, "1");
  excel.ASSIGN(9, 5, "2");
  excel.ASSIGN(10, 5, "3.5");
  // The formula goes in with an @ prefix and reads back starting with =. It sums 1 + 2 + 3.5 to
  // 6.5.
  excel.EXECFUNCTION("E11", "@SUM(E8:E10)");
  EXPECT_FALSE(ole::clipboard().text().has_value());
  EXPECT_EQ(clipped(excel.READ("E11")), "6.5");
  EXPECT_EQ(clipped(excel.GETPROPERTY("Range(\"E11\").Formula")), "=SUM(E8:E10)");

  // A refused select pastes nothing and leaves the clipboard alone.
  ole::putClipboardText("copied again");
  excel.EXECFUNCTION("E0", "@SUM(E8:E10)");
  EXPECT_EQ(ole::clipboard().text().value_or(""), "copied again");
  // A blank formula still pastes and still empties the clipboard, but E11 keeps 6.5.
  excel.EXECFUNCTION("   ");
  EXPECT_FALSE(ole::clipboard().text().has_value());
  EXPECT_EQ(clipped(excel.READ("E11")), "6.5");

  excel.ASSIGN(12, 3, "2");
  // Trailing blanks are accepted. With C12 = 2 and E12 set to 4 afterwards, the formula
  // recalculates to 10 * 2 * 4 = 80.
  excel.EXECFUNCTION(12, 6, "=10*C12*E12   ");
  excel.ASSIGN(12, 5, "4");
  EXPECT_EQ(clipped(excel.READ(12, 6)), "80");
  EXPECT_FALSE(ole::clipboard().text().has_value());
}

TEST_F(MsExcelTest, AlignmentReadsComeBackAsLowBits) {
  // Alignment 3 is stored as the server's code and read back through a byte-wide getter: -4108 +
  // 17 * 256 = 244.
  excel.SETHALIGNMENT(2, 2, 3);
  EXPECT_EQ(excel.GETHALIGNMENT(2, 2), 244);  // -4108, the centre code
  excel.SELECT(2, 2);
  EXPECT_EQ(excel.GETALIGNMENT(), 244);
  // A refused cell reads as 0 rather than as failure text.
  EXPECT_EQ(excel.GETHALIGNMENT(0, 2), 0);
}

TEST(MsExcelWithoutServerTest, NothingRunsAndReadsAnswerZero) {
  int window = 0;
  MSEXCELCLASS excel;
  // With the start flag 0 no server is created, so CREATEFILE and ASSIGN have no effect.
  excel.INIT(&window, 2, 0, 0, 1);
  excel.CREATEFILE();
  excel.ASSIGN(1, 1, "x");
  // Reads without a server answer "0", the same result GETPROPERTY gives for a "no interface"
  // answer.
  EXPECT_EQ(clipped(excel.READ(1, 1)), "0");
  EXPECT_EQ(excel.GETHALIGNMENT(), 0);
  EXPECT_EQ(excel.ISRUNNING(), 0);
  ole::releaseControls(&window);
}

}  // namespace
}  // namespace office
