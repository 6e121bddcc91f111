// Inserting whole rows and columns, and moving formulas with them.
#include "platform/sheet/formula_lexer.h"
#include "platform/sheet/model.h"

namespace sheet {

namespace formula {

namespace {

// False when the corner is pushed off the sheet.
bool shiftCorner(Corner& k, bool rows, int at, int count) {
  // A coordinate of 0, or one before the insertion point, stays; others move by count, so
  // inserting 2 rows at 5 takes row 5 to 7 and leaves row 4. False when the moved value is no
  // longer a valid row or column.
  int& v = rows ? k.row : k.col;
  if (v == 0 || v < at) return true;
  v += count;
  return rows ? validRow(v) : validCol(v);
}

}  // namespace

std::string shiftInserted(std::string_view body, bool rows, int at, int count) {
  // Text the lexer rejects is kept as written.
  const auto tokens = lex(body);
  if (!tokens) return std::string(body);
  std::string out;
  for (Token t : *tokens) {
    if (t.kind != Token::Kind::Ref && t.kind != Token::Kind::Range) {
      out += t.source;
      continue;
    }
    bool kept = shiftCorner(t.a, rows, at, count);
    // The second corner's shift is evaluated first so it runs even when the first corner failed;
    // either failure turns the whole reference into #REF!.
    if (t.kind == Token::Kind::Range) kept = shiftCorner(t.b, rows, at, count) && kept;
    out += kept ? a1Text(t) : std::string("#REF!");
  }
  return out;
}

}  // namespace formula

namespace {

// Area edges are clamped at the sheet's last line rather than failing: rows 3 to 8 with 2 rows
// inserted at 5 become rows 3 to 10.
Area shifted(Area a, bool rows, int at, int count) {
  int& first = rows ? a.r1 : a.c1;
  int& last = rows ? a.r2 : a.c2;
  const int limit = rows ? kMaxRows : kMaxCols;
  if (first >= at) first = std::min(first + count, limit);
  if (last >= at) last = std::min(last + count, limit);
  return a;
}

}  // namespace

bool Worksheet::insertLines(bool rows, int at, int count) {
  const int limit = rows ? kMaxRows : kMaxCols;
  if (at < 1 || count < 1 || at > limit) return false;
  bool pushedOff = false;
  // Cells with content in the last count lines would move past the limit; when count leaves no
  // line, every cell is checked.
  const Area beyond = rows ? Area{limit - count + 1, 1, limit, kMaxCols}
                           : Area{1, limit - count + 1, kMaxRows, limit};
  if (limit - count >= 1)
    cells_.forEachIn(beyond, [&](int, const Slot& s) { pushedOff = pushedOff || s.hasContent(); });
  else
    cells_.forEach([&](int, const Slot& s) { pushedOff = pushedOff || s.hasContent(); });
  if (pushedOff) return false;
  if (rows)
    cells_.insertRows(at, count);
  else
    cells_.insertColumns(at, count);
  // Every formula's text moves with the cells it reads; the shapes are made anew.
  std::vector<std::pair<std::uint32_t, std::string>> moved;
  // The text is rendered at the formula's old row and column, before they are updated, since its
  // relative references resolve from there.
  cells_.forEach([&](int row, const Slot& s) {
    if (s.kind != Slot::Kind::Formula) return;
    FormulaCell& f = formulas_[s.index];
    moved.emplace_back(
        s.index, formula::shiftInserted(shapes_.text(f.shape, f.row, f.col), rows, at, count));
    f.generation = 0;
    f.row = row;
    f.col = s.col;
  });
  // Clearing drops every shape index, so each formula in the cells is interned again at its new
  // position.
  shapes_.clear();
  for (const auto& [i, body] : moved)
    formulas_[i].shape = shapes_.intern(body, formulas_[i].row, formulas_[i].col);
  auto& sizes = rows ? rowHeights_ : colWidths_;
  auto& merges = merges_;
  auto& filter = autoFilter_;
  auto& ws = *this;
  std::map<int, double> sized;
  // Sizes at or after at move by count; any moved past the limit are dropped.
  for (const auto& [line, size] : sizes)
    if (line < at)
      sized[line] = size;
    else if (line + count <= limit)
      sized[line + count] = size;
  sizes = std::move(sized);
  for (Area& m : merges) m = shifted(m, rows, at, count);
  if (filter) filter = shifted(*filter, rows, at, count);
  for (const auto& chart : ws.charts()) {
    if (rows && chart->anchorRow >= at)
      chart->anchorRow = std::min(chart->anchorRow + count, limit);
    if (!rows && chart->anchorCol >= at)
      chart->anchorCol = std::min(chart->anchorCol + count, limit);
  }
  // Charts on every sheet, chart sheets included, whose source is this sheet get their source area
  // shifted.
  for (std::size_t i = 0; i < ws.book().sheetCount(); ++i) {
    const auto& other = ws.book().sheet(i);
    auto move = [&](const std::shared_ptr<Chart>& c) {
      if (c && c->source.lock().get() == &ws)
        c->sourceArea = shifted(c->sourceArea, rows, at, count);
    };
    move(other->chartSheet());
    for (const auto& c : other->charts()) move(c);
  }
  return true;
}

bool Worksheet::insertRows(int at, int count) {
  // The reader index is rebuilt for the moved cells; changed then makes every result stale and
  // marks the workbook dirty.
  if (!insertLines(true, at, count)) return false;
  reindexFormulas();
  changed();
  return true;
}

bool Worksheet::insertColumns(int at, int count) {
  if (!insertLines(false, at, count)) return false;
  reindexFormulas();
  changed();
  return true;
}

void Worksheet::setAutoFilter(std::optional<Area> a) {
  autoFilter_ = a;
  book_->markDirty();
}

}  // namespace sheet
