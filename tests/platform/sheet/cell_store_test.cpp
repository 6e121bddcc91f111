#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/sheet/entry.h"
#include "platform/sheet/model.h"

namespace {

using sheet::CellValue;

// What a cell should hold: its shown text (formula texts with "=") and its style's number
// format ("General" is the default style).
struct Expected {
  std::string content;
  std::string format = "General";
};
using Model = std::map<std::pair<int, int>, Expected>;

std::string contentOf(const sheet::Worksheet& ws, int row, int col) {
  return sheet::formulaText(ws, row, col, sheet::Notation::A1);
}

// The sheet against the model: the same cells, in row order, with the same contents.
void expectSame(const sheet::Worksheet& ws, const Model& model) {
  std::vector<std::pair<int, int>> seen;
  ws.forEachCell([&](int r, int c, const sheet::Slot&) { seen.emplace_back(r, c); });
  std::vector<std::pair<int, int>> want;
  for (const auto& [at, e] : model)
    if (!e.content.empty() || e.format != "General") want.push_back(at);
  ASSERT_EQ(seen, want);
  for (const auto& [at, e] : model) {
    SCOPED_TRACE(std::to_string(at.first) + "," + std::to_string(at.second));
    EXPECT_EQ(contentOf(ws, at.first, at.second), e.content);
    EXPECT_EQ(ws.style(at.first, at.second).numberFormat, e.format);
  }
}

TEST(CellStore, WritesInAnyOrderReadBackAndWalkInRowOrder) {
  sheet::Workbook book("Book1");
  sheet::Worksheet& ws = *book.sheet(0);
  Model model;
  // Rows in several blocks, the sheet's last row and column, columns out of order in a row.
  const int rows[] = {1, 2, 3, 1023, 1024, 1025, 5000, sheet::kMaxRows};
  const int cols[] = {1, 2, 3, 7, 40, sheet::kMaxCols};
  std::mt19937 rng(7);
  for (int step = 0; step < 4000; ++step) {
    const int r = rows[rng() % std::size(rows)], c = cols[rng() % std::size(cols)];
    Expected& e = model[{r, c}];
    switch (rng() % 6) {
      case 0:
        ws.setValue(r, c, CellValue::ofNumber(step));
        e.content = std::to_string(step);
        break;
      case 1: {
        const std::string t = "T" + std::to_string(step % 17);  // texts repeat
        ws.setValue(r, c, CellValue::ofText(t));
        e.content = t;
        break;
      }
      case 2:
        ws.clearContent(r, c);
        e.content.clear();
        break;
      case 3: {
        const std::string f = step % 2 ? "0.00" : "General";
        ws.restyleCell(r, c, [&](sheet::Style& s) { s.numberFormat = f; });
        e.format = f;
        break;
      }
      case 4:
        ws.setFormula(r, c, "A1+1");
        e.content = "=A1+1";
        break;
      case 5:
        ws.setValue(r, c, CellValue::ofBoolean(step % 2));
        e.content = step % 2 ? "TRUE" : "FALSE";
        break;
    }
  }
  expectSame(ws, model);
  // Every formula reads A1, so each one follows it however often its index was reused.
  ws.setValue(1, 1, CellValue::ofNumber(41));
  model[{1, 1}].content = "41";
  for (const auto& [at, e] : model) {
    if (e.content == "=A1+1") {
      EXPECT_EQ(ws.value(at.first, at.second).number, 42);
    }
  }
}

TEST(CellStore, InsertedRowsAndColumnsMoveCellsAndFormulas) {
  struct Case {
    bool rows;
    int at, count;
    std::vector<std::pair<int, int>> moved;  // where B2, C3 and the formula's cell D4 go
    const char* formula;                     // D4's formula "B2*C3" after the move
  };
  const Case cases[] = {
      {true, 3, 2, {{2, 2}, {5, 3}, {6, 4}}, "=B2*C5"},
      {true, 1, 1, {{3, 2}, {4, 3}, {5, 4}}, "=B3*C4"},
      {true, 5, 9, {{2, 2}, {3, 3}, {4, 4}}, "=B2*C3"},
      {false, 3, 1, {{2, 2}, {3, 4}, {4, 5}}, "=B2*D3"},
      {false, 2, 3, {{2, 5}, {3, 6}, {4, 7}}, "=E2*F3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.rows) + " " + std::to_string(k.at));
    sheet::Workbook book("Book1");
    sheet::Worksheet& ws = *book.sheet(0);
    ws.setValue(2, 2, CellValue::ofNumber(6));
    ws.setValue(3, 3, CellValue::ofText("7"));
    ws.setFormula(4, 4, "B2*C3");
    ASSERT_EQ(ws.value(4, 4).number, 42);
    ASSERT_TRUE(k.rows ? ws.insertRows(k.at, k.count) : ws.insertColumns(k.at, k.count));
    const auto [b2, c3, d4] = std::tuple(k.moved[0], k.moved[1], k.moved[2]);
    EXPECT_EQ(contentOf(ws, b2.first, b2.second), "6");
    EXPECT_EQ(contentOf(ws, c3.first, c3.second), "7");
    EXPECT_EQ(contentOf(ws, d4.first, d4.second), k.formula);
    ws.setValue(b2.first, b2.second, CellValue::ofNumber(2));
    EXPECT_EQ(ws.value(d4.first, d4.second).number, 14);
    int count = 0;
    ws.forEachCell([&](int, int, const sheet::Slot&) { ++count; });
    EXPECT_EQ(count, 3);
  }
}

TEST(CellStore, InsertingRefusesToPushContentOffButDropsStyledBlanks) {
  sheet::Workbook book("Book1");
  sheet::Worksheet& ws = *book.sheet(0);
  ws.setValue(sheet::kMaxRows, 1, CellValue::ofNumber(1));
  EXPECT_FALSE(ws.insertRows(1, 1));
  EXPECT_EQ(contentOf(ws, sheet::kMaxRows, 1), "1");
  ws.clearContent(sheet::kMaxRows, 1);
  ws.restyleCell(sheet::kMaxRows, 2, [](sheet::Style& s) { s.bold = true; });
  ws.setValue(5, sheet::kMaxCols, CellValue::ofNumber(2));
  EXPECT_TRUE(ws.insertRows(1, 1));
  EXPECT_FALSE(ws.style(sheet::kMaxRows, 2).bold);
  EXPECT_EQ(contentOf(ws, 6, sheet::kMaxCols), "2");
  EXPECT_FALSE(ws.insertColumns(3, 1));
}

}  // namespace

namespace {

// Formulas entered in R1C1 share their parsed form by shape; each cell still reads its own
// cells and gives back its own text, also after the cells moved.
TEST(CellStore, FormulasOfOneShapeReadTheirOwnCells) {
  struct Case {
    const char* r1c1;
    int row, col;
    const char* a1;
    double value;
  };
  const Case cases[] = {
      {"=RC[-3]+RC[-2]", 2, 5, "=B2+C2", 22},
      {"=RC[-3]+RC[-2]", 5, 5, "=B5+C5", 55},
      {"=SUM(R1C2:RC2)", 3, 6, "=SUM($B$1:$B3)", 6},
      {"=SUM(R1C2:RC2)", 4, 6, "=SUM($B$1:$B4)", 10},
      {"=SUM(C2:C2)", 1, 7, "=SUM($B:$B)", 55},
      {"=SUM(C[-5]:C[-5])", 2, 7, "=SUM(B:B)", 55},
      {"=R[-1]C*2", 8, 5, "=E7*2", 0},
      {"=R[-1]C[-3]*2", 9, 5, "=B8*2", 16},
  };
  sheet::Workbook book("Book1");
  sheet::Worksheet& ws = *book.sheet(0);
  for (int r = 1; r <= 10; ++r) {
    ws.setValue(r, 2, CellValue::ofNumber(r));
    ws.setValue(r, 3, CellValue::ofNumber(r * 10));
  }
  for (const Case& c : cases)
    ASSERT_TRUE(sheet::enterTyped(ws, c.row, c.col, c.r1c1, sheet::Notation::R1C1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    EXPECT_EQ(contentOf(ws, c.row, c.col), c.a1);
    EXPECT_EQ(sheet::formulaText(ws, c.row, c.col, sheet::Notation::R1C1), c.r1c1);
    EXPECT_EQ(ws.value(c.row, c.col).number, c.value);
  }
  ASSERT_TRUE(ws.insertRows(1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    EXPECT_EQ(ws.value(c.row + 1, c.col).number, c.value);
  }
  EXPECT_EQ(contentOf(ws, 3, 5), "=B3+C3");
  EXPECT_EQ(contentOf(ws, 4, 6), "=SUM($B$2:$B4)");
}

// A formula read from a file is kept as the file wrote it, whatever its letter case.
TEST(CellStore, FrozenFormulaTextsAreKeptAsWritten) {
  sheet::Workbook book("Book1");
  sheet::Worksheet& ws = *book.sheet(0);
  ws.setFrozenFormula(1, 1, "foo(b1)", CellValue::ofNumber(3));
  ws.setFrozenFormula(2, 1, "foo(b1)", CellValue::ofText("x"));
  EXPECT_EQ(contentOf(ws, 1, 1), "=foo(b1)");
  EXPECT_EQ(contentOf(ws, 2, 1), "=foo(b1)");
  EXPECT_EQ(ws.value(1, 1).number, 3);
  EXPECT_EQ(ws.value(2, 1).text, "x");
}

}  // namespace
