/*
 * Tests the formula engine on a workbook model directly, without the container control.
 * FormulaSheet types fixed inputs into the first sheet before each test, and its helpers turn A1
 * addresses into row and column. Tests cover evaluated display text, refused input, cycles and
 * depth, recalculation after edits and inserted rows, canonical text, R1C1 conversion, copied and
 * cut references, and how typed entries become values.
 */
#include <gtest/gtest.h>

#include "platform/sheet/entry.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/model.h"

namespace {

using sheet::CellValue;
using sheet::Notation;

// A sheet with the inputs of the report formulas: C5 3, D5 2, E5 1.5, D8 4, E8 2.5,
// E9 "10" (text), E10 7, F17 12, D17 0, B2 TRUE, B3 "abc".
class FormulaSheet : public testing::Test {
 protected:
  void SetUp() override {
    // The apostrophe makes E9 the text "10", which SUM over a range skips, and A3 holds the #N/A
    // error, used to show errors passing through.
    const std::pair<const char*, const char*> inputs[] = {
        {"C5", "3"},   {"D5", "2"},  {"E5", "1.5"},   {"D8", "4"},   {"E8", "2.5"},
        {"E9", "'10"}, {"E10", "7"}, {"F17", "12"},   {"D17", "0"},  {"B2", "TRUE"},
        {"B3", "abc"}, {"A1", "-3"}, {"A2", "2.675"}, {"A3", "#N/A"}};
    for (auto [at, text] : inputs) type(at, text, Notation::A1);
  }
  sheet::Area at(const char* address) { return *sheet::parseArea(address); }
  bool type(const char* address, std::string_view text, Notation n) {
    const auto a = at(address);
    // Returns false when the entry is refused; the cell then keeps its old content, as
    // MalformedFormulasAreRefusedAndTheCellKept checks.
    return sheet::enterTyped(ws(), a.r1, a.c1, text, n);
  }
  CellValue value(const char* address) {
    const auto a = at(address);
    return ws().value(a.r1, a.c1);
  }
  sheet::Worksheet& ws() { return *book_.sheet(0); }
  sheet::Workbook book_{"Book1"};
};

struct Case {
  const char* input;
  const char* expected;  // display text of the value
};

TEST_F(FormulaSheet, EvaluatesAsTheSpreadsheetDoes) {
  // On precedence, =-2^2 gives 4 because the unary minus binds before ^, and =2^3^2 gives 64
  // because ^ groups from the left, (2^3)^2. An empty cell reads as 0, ROUND takes 2.675 to 2.68
  // and -2.5 to -3, and INT(-2.5) goes down to -3.
  const Case cases[] = {
      // The report formulas.
      {"=10*C5*E5", "45"},
      {"=C5-D5", "1"},
      {"=(D8*E8)", "10"},
      {"=(F17/D17)", "#DIV/0!"},
      {"=SUM(E8:E10)", "9.5"},  // the text "10" in a range does not count
      {"=SUM(E10:E8)", "9.5"},
      {"=SUM(E8,E9,E10)", "9.5"},
      {"=SUM(E8,\"10\",E10)", "19.5"},  // a direct text argument does
      // Operators and precedence.
      {"=1+2*3", "7"},
      {"=-2^2", "4"},
      {"=2^3^2", "64"},
      {"=(1+2)*3", "9"},
      {"=50%", "0.5"},
      {"=\"a\"&\"b\"&1.5", "ab1.5"},
      {"=B2&\"\"", "TRUE"},
      {"=1/3", "0.333333333333333"},
      {"=0.1+0.2", "0.3"},
      {"=3>2", "TRUE"},
      {"=\"abc\"=\"ABC\"", "TRUE"},
      {"=\"a\"<1", "FALSE"},
      {"=Z99=0", "TRUE"},
      {"=2<>2", "FALSE"},
      {"=B3+1", "#VALUE!"},
      {"=E9+1", "11"},
      {"=B2+1", "2"},
      {"=A3+1", "#N/A"},
      {"=Z99", "0"},
      {"=$C$5*$D5", "6"},
      {"=E8:E10", "#VALUE!"},
      // Functions.
      {"=MIN(C5:E5)", "1.5"},
      {"=MAX(C5:E5,10)", "10"},
      {"=AVERAGE(C5:E5)", "2.16666666666667"},
      {"=AVERAGE(Z1:Z9)", "#DIV/0!"},
      {"=ABS(A1)", "3"},
      {"=ROUND(A2,2)", "2.68"},
      {"=ROUND(-2.5,0)", "-3"},
      {"=ROUND(1234,-2)", "1200"},
      {"=INT(-2.5)", "-3"},
      {"=SQRT(16)", "4"},
      {"=SQRT(-1)", "#NUM!"},
      {"=IF(C5>D5,\"yes\",\"no\")", "yes"},
      {"=IF(C5<D5,1)", "FALSE"},
      {"=IF(B3,1,2)", "#VALUE!"},
      {"=IF(1,,2)", "0"},
      {"=SUM(E8:E10,A3)", "#N/A"},
      {"=sum(C5:D5)", "5"},
      // Unknown functions and names.
      {"=MID4(D5)", "#NAME?"},
      {"=VLOOKUP(1,A1:B2,2)", "#NAME?"},
      {"=precio*2", "#NAME?"},
      {"=#REF!+1", "#REF!"},
  };
  // Every case is typed into the same cell H1, each replacing the one before; ASSERT stops the
  // loop at the first refused input.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ASSERT_TRUE(type("H1", c.input, Notation::A1));
    EXPECT_EQ(sheet::displayText(value("H1")), c.expected);
  }
}

TEST_F(FormulaSheet, MalformedFormulasAreRefusedAndTheCellKept) {
  type("H1", "keep", Notation::A1);
  for (const char* bad :
       {"=", "= ", "=1+", "=(1", "=1)", "=SUM(1", "=\"open", "=A1:", "=ROUND(1)", "=IF(1)",
        "=ABS(1,2)", "=1 2", "=Sheet1!A1", "=A1;B1", "={1,2}", "=#WHAT"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(type("H1", bad, Notation::A1));
    EXPECT_EQ(sheet::displayText(value("H1")), "keep");
  }
}

TEST_F(FormulaSheet, CyclesGiveAnErrorAndNeverHang) {
  // The range E8:E11 includes E11 itself, so the formula reads its own cell and gives #REF! rather
  // than looping.
  ASSERT_TRUE(type("E11", "=SUM(E8:E11)", Notation::A1));
  EXPECT_EQ(sheet::displayText(value("E11")), "#REF!");
  ASSERT_TRUE(type("J1", "=J2+1", Notation::A1));
  ASSERT_TRUE(type("J2", "=J1+1", Notation::A1));
  EXPECT_EQ(sheet::displayText(value("J1")), "#REF!");
  EXPECT_EQ(sheet::displayText(value("J2")), "#REF!");
  // Breaking the cycle brings the values back.
  ASSERT_TRUE(type("J2", "5", Notation::A1));
  EXPECT_EQ(sheet::displayText(value("J1")), "6");
}

TEST_F(FormulaSheet, LongChainsDoNotExhaustTheStack) {
  // Column 20 is T: row r holds =T(r-1)+1 on top of T1 = 1, so T20000 must come out as 20000
  // through a chain 19999 links long.
  constexpr int kRows = 20000;
  ws().setValue(1, 20, CellValue::ofNumber(1));
  for (int r = 2; r <= kRows; ++r)
    ASSERT_TRUE(sheet::enterTyped(ws(), r, 20, "=T" + std::to_string(r - 1) + "+1", Notation::A1));
  EXPECT_EQ(ws().value(kRows, 20).number, kRows);
  std::string sum = "=1";
  for (int i = 0; i < 2000; ++i) sum += "+1";
  ASSERT_TRUE(type("H2", sum, Notation::A1));
  EXPECT_EQ(value("H2").number, 2001);
  // Seventy levels of nested parentheses are refused rather than evaluated.
  std::string deep = "=" + std::string(70, '(') + "1" + std::string(70, ')');
  EXPECT_FALSE(type("H3", deep, Notation::A1));
}

TEST_F(FormulaSheet, ValuesFollowChangedInputs) {
  ASSERT_TRUE(type("F5", "=10*C5*E5", Notation::A1));
  EXPECT_EQ(value("F5").number, 45);
  // C5 = 4 gives 10*4*1.5 = 60; clearing C5 makes it read as 0, so F5 becomes 0.
  type("C5", "4", Notation::A1);
  EXPECT_EQ(value("F5").number, 60);
  type("C5", "", Notation::A1);
  EXPECT_EQ(value("F5").number, 0);
}

// Results are kept between reads; every formula that reads a changed cell, directly, through
// another formula, a range or a whole column, or after rows moved, shows the change.
TEST_F(FormulaSheet, ChangesReachEveryFormulaThatReadsThem) {
  ASSERT_TRUE(type("K1", "=A1*2", Notation::A1));
  ASSERT_TRUE(type("K2", "=SUM(K1:K1)+1", Notation::A1));
  ASSERT_TRUE(type("K3", "=SUM(A:A)", Notation::A1));
  ASSERT_TRUE(type("K4", "=K2+K3", Notation::A1));
  // Reads K1 to K4 from shift rows further down, where they sit after rows are inserted above
  // them.
  const auto expect = [&](double k1, double k2, double k3, double k4, int shift = 0) {
    const char* cells[] = {"K1", "K2", "K3", "K4"};
    const double want[] = {k1, k2, k3, k4};
    for (int i = 0; i < 4; ++i) {
      const auto a = at(cells[i]);
      EXPECT_EQ(ws().value(a.r1 + shift, a.c1).number, want[i]) << cells[i];
    }
  };
  // Column A holds -3 and 2 (A3's #N/A would make SUM(A:A) an error).
  type("A2", "2", Notation::A1);
  type("A3", "", Notation::A1);
  // With A1 -3 and A2 2: K1 = -6, K2 = -6+1 = -5, K3 = -3+2 = -1, K4 = -5 + -1 = -6.
  expect(-6, -5, -1, -6);
  type("A1", "5", Notation::A1);
  expect(10, 11, 7, 18);
  type("A300", "100", Notation::A1);  // a whole column reaches far down
  expect(10, 11, 107, 118);
  type("K1", "1", Notation::A1);  // a formula replaced by a constant
  expect(1, 2, 107, 109);
  ASSERT_TRUE(type("K1", "=A2*0", Notation::A1));  // and by another formula
  expect(0, 1, 107, 108);
  // Inserting two rows at row 1 moves everything down two rows, K1:K4 to K3:K6, and every value
  // stays as it was.
  ASSERT_TRUE(ws().insertRows(1, 2));
  expect(0, 1, 107, 108, 2);
  ws().setValue(4, 1, CellValue::ofNumber(10));  // A2 moved to A4
  // SUM(A:A) becomes 5 + 10 + 100 = 115, and K4 = 1 + 115 = 116.
  expect(0, 1, 115, 116, 2);
  ws().setValue(3, 1, CellValue::ofNumber(1));  // A1 moved to A3
  // The old A1, now A3, drops from 5 to 1: 1 + 10 + 100 = 111.
  expect(0, 1, 111, 112, 2);
}

TEST(FormulaText, CanonicalFormKeepsWhatWasTypedButOrdersRanges) {
  // Function names and references go to upper case, text between quotes is kept, and range corners
  // are ordered with each $ staying on its own row or column: $E10:E$8 takes column $E and row $8
  // for its first corner, giving $E$8:E10.
  const Case cases[] = {
      {"SUM(E10:E8)", "SUM(E8:E10)"}, {"sum(e8:e10)", "SUM(E8:E10)"},
      {"SUM(B3:A1)", "SUM(A1:B3)"},   {"SUM($E10:E$8)", "SUM($E$8:E10)"},
      {"SUM(D:B)", "SUM(B:D)"},       {"SUM(5:3)", "SUM(3:5)"},
      {"(F17/D17)", "(F17/D17)"},     {"\"say \"\"hi\"\"\" & a1", "\"say \"\"hi\"\"\" & A1"},
      {"true+#ref!", "TRUE+#REF!"},   {"MID4(D5)", "MID4(D5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(sheet::formula::canonical(c.input).value_or("<refused>"), c.expected);
  }
}

TEST(FormulaText, R1C1IsConvertedRelativeToTheCell) {
  struct R1C1Case {
    const char* r1c1;
    int row, col;
    const char* a1;
  };
  // Bracketed offsets count from the given row and column, and bare numbers become absolute:
  // RC[-2] at row 5, column 6 is column 4, D5; R[-1]C on row 1 would be row 0 and gives #REF!; C5
  // alone is the whole column $E:$E; E8 is not R1C1 and gives #NAME?.
  const R1C1Case cases[] = {
      {"RC[-2]*RC[-1]", 5, 6, "D5*E5"},
      {"R[-3]C:R[-1]C", 11, 5, "E8:E10"},
      {"SUM(R8C5:R10C5)", 1, 1, "SUM($E$8:$E$10)"},
      {"R2C3+RC", 4, 4, "$C$2+D4"},
      {"R[1]C[1]", 1, 1, "B2"},
      {"R[-1]C", 1, 1, "#REF!"},
      {"SUM(C5)", 3, 1, "SUM($E:$E)"},
      {"SUM(R2:R4)", 3, 1, "SUM($2:$4)"},
      {"SUM(C[1]:C[2])", 3, 1, "SUM(B:C)"},
      {"ROUND(RC[-1],2)", 2, 2, "ROUND(A2,2)"},
      {"\"RC\"&R1C1", 2, 2, "\"RC\"&$A$1"},
      {"E8+1", 2, 2, "#NAME?+1"},
      {"1E3+RC[1]", 1, 1, "1E3+B1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r1c1);
    EXPECT_EQ(sheet::formula::fromR1C1(c.r1c1, c.row, c.col).value_or("<refused>"), c.a1);
  }
  // The reverse: from row 5, column 6, D5 becomes RC[-2] and $E$8 becomes R8C5.
  EXPECT_EQ(sheet::formula::toR1C1("D5*$E$8+SUM(E8:E10)", 5, 6),
            "RC[-2]*R8C5+SUM(R[3]C[-1]:R[5]C[-1])");
  EXPECT_FALSE(sheet::formula::fromR1C1("R0C1", 1, 1));
  EXPECT_FALSE(sheet::formula::fromR1C1("R1C1:", 1, 1));
}

// A copied formula moves its relative coordinates; a cut moves what reads the cut cells.
TEST(FormulaText, CopiedAndMovedReferences) {
  struct MoveCase {
    const char* body;
    bool cut;
    int rows, cols;
    const char* expected;
  };
  const sheet::Area cutArea{1, 1, 2, 1};  // A1:A2
  // Copied five rows down, A2 becomes A7 while $A$3 stays, and the corners are reordered to
  // A$3:$A7; copying A1 up one row leaves the sheet and gives #REF!. A cut moves, by seven
  // columns, only references lying wholly inside A1:A2.
  const MoveCase cases[] = {
      {"A1*$A$2+B$3", false, 1, 1, "B2*$A$2+C$3"},
      {"SUM(A2:$A$3)", false, 5, 0, "SUM(A$3:$A7)"},  // the corners come out reversed
      {"A1+1", false, -1, 0, "#REF!+1"},
      {"SUM(B:B)+SUM(2:2)", false, 10, 1, "SUM(C:C)+SUM(12:12)"},
      {"\"A1\"&A1", false, 0, 1, "\"A1\"&B1"},
      {"SUM(A1:A2)+$A$1+A3", true, 0, 7, "SUM(H1:H2)+$H$1+A3"},
      {"SUM(A1:A3)+B1", true, 0, 7, "SUM(A1:A3)+B1"},  // a range only partly cut stays
      {"SUM(A:A)", true, 0, 7, "SUM(A:A)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(c.cut ? sheet::formula::movedWith(c.body, cutArea, c.rows, c.cols)
                    : sheet::formula::copiedBy(c.body, c.rows, c.cols),
              c.expected);
  }
}

TEST(TypedEntry, TextsBecomeNumbersTextsOrNothing) {
  sheet::Workbook book("Book1");
  auto& ws = *book.sheet(0);
  struct EntryCase {
    const char* typed;
    CellValue::Kind kind;
    const char* shown;
  };
  const EntryCase cases[] = {
      {"12", CellValue::Kind::Number, "12"},
      {"-0.5", CellValue::Kind::Number, "-0.5"},
      {" 42 ", CellValue::Kind::Number, "42"},
      {"1E3", CellValue::Kind::Number, "1000"},
      {"Nombre   ", CellValue::Kind::Text, "Nombre   "},
      {"1,234.5", CellValue::Kind::Text, "1,234.5"},
      {"12%", CellValue::Kind::Text, "12%"},
      {"01/02/2024", CellValue::Kind::Text, "01/02/2024"},
      {"'123", CellValue::Kind::Text, "123"},
      {"true", CellValue::Kind::Boolean, "TRUE"},
      {"#DIV/0!", CellValue::Kind::Error, "#DIV/0!"},
      {"", CellValue::Kind::Empty, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Writing "stale" first makes each case overwrite a filled cell, so the empty entry is seen to
    // clear it.
    ASSERT_TRUE(sheet::enterTyped(ws, 1, 1, "stale", Notation::R1C1));
    ASSERT_TRUE(sheet::enterTyped(ws, 1, 1, c.typed, Notation::R1C1));
    const CellValue v = ws.value(1, 1);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(sheet::displayText(v), c.shown);
  }
}

}  // namespace
