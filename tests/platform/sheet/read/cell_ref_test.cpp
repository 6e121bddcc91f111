/*
 * Table-driven checks of two reference helpers. parseCellRef accepts only bare A1-style addresses
 * inside the grid (up to column XFD and row 1048576) and reports a 1-based row and column.
 * shiftFormula moves the relative parts of every reference in a formula text by a row and column
 * offset.
 */
#include <gtest/gtest.h>

#include "platform/sheet/read/cell_ref.h"

namespace sheetread {
namespace {

TEST(CellRef, ParsesAddressesOnTheSheetOnly) {
  struct Case {
    const char* in;
    // Valid rows start at 1, so row 0 marks a case that must be refused.
    int row, col;  // 0 when refused
  } cases[] = {{"A1", 1, 1},
               {"b12", 12, 2},
               {"Z9", 9, 26},
               {"AA1", 1, 27},
               {"XFD1048576", 1048576, 16384},
               {"XFE1", 0, 0},
               {"A1048577", 0, 0},
               {"A0", 0, 0},
               {"1A", 0, 0},
               {"A", 0, 0},
               {"", 0, 0},
               {"$A$1", 0, 0},
               {"A1B", 0, 0},
               {"AAAA1", 0, 0},
               {"A99999999", 0, 0}};
  for (const Case& c : cases) {
    auto r = parseCellRef(c.in);
    if (c.row == 0) {
      EXPECT_FALSE(r) << c.in;
    } else {
      ASSERT_TRUE(r) << c.in;
      EXPECT_EQ(r->row, c.row) << c.in;
      EXPECT_EQ(r->col, c.col) << c.in;
    }
  }
}

TEST(CellRef, SharedFormulaShiftsRelativeReferencesOnly) {
  struct Case {
    const char* in;
    int rows, cols;
    const char* out;
  } cases[] = {
      {"A1+B2", 1, 1, "B2+C3"},
      {"$A$1+$A1+A$1", 2, 3, "$A$1+$A3+D$1"},
      {"SUM(A1:B2)*LOG10(C1)", 1, 0, "SUM(A2:B3)*LOG10(C2)"},
      {"\"A1\"&'My A1'!A1&Sheet2!B1", 1, 0, "\"A1\"&'My A1'!A2&Sheet2!B2"},
      {"\"say \"\"A1\"\"\"&A1", 0, 1, "\"say \"\"A1\"\"\"&B1"},
      {"A1*1.5E3+MYNAME1X", 1, 0, "A2*1.5E3+MYNAME1X"},
      {"A2-1", -1, 0, "A1-1"},
      {"A1+B1", -1, 0, "#REF!+#REF!"},
      {"XFD1", 0, 1, "#REF!"},
      {"\"open", 3, 3, "\"open"},
  };
  // Parts marked with $ stay put, and quoted text (doubled quotes included) and names such as
  // LOG10 or MYNAME1X are not references. Sheet-qualified references shift too, a reference pushed
  // off the grid becomes #REF!, and an unclosed string comes back unchanged.
  for (const Case& c : cases) EXPECT_EQ(shiftFormula(c.in, c.rows, c.cols), c.out) << c.in;
}

}  // namespace
}  // namespace sheetread
