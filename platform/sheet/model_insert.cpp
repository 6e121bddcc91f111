// Inserting whole rows and columns, and moving formulas with them.
#include "platform/sheet/formula_lexer.h"
#include "platform/sheet/model.h"

namespace sheet {

namespace formula {

namespace {

// False when the corner is pushed off the sheet.
bool shiftCorner(Corner& k, bool rows, int at, int count) {
  int& v = rows ? k.row : k.col;
  if (v == 0 || v < at) return true;
  v += count;
  return rows ? validRow(v) : validCol(v);
}

}  // namespace

std::string shiftInserted(std::string_view body, bool rows, int at, int count) {
  const auto tokens = lex(body);
  if (!tokens) return std::string(body);
  std::string out;
  for (Token t : *tokens) {
    if (t.kind != Token::Kind::Ref && t.kind != Token::Kind::Range) {
      out += t.source;
      continue;
    }
    bool kept = shiftCorner(t.a, rows, at, count);
    if (t.kind == Token::Kind::Range) kept = shiftCorner(t.b, rows, at, count) && kept;
    out += kept ? a1Text(t) : std::string("#REF!");
  }
  return out;
}

}  // namespace formula

namespace {

Area shifted(Area a, bool rows, int at, int count) {
  int& first = rows ? a.r1 : a.c1;
  int& last = rows ? a.r2 : a.c2;
  const int limit = rows ? kMaxRows : kMaxCols;
  if (first >= at) first = std::min(first + count, limit);
  if (last >= at) last = std::min(last + count, limit);
  return a;
}

}  // namespace

static bool insertLines(Worksheet& ws, std::map<std::uint64_t, Cell>& cells,
                        std::map<int, double>& sizes, std::vector<Area>& merges,
                        std::optional<Area>& filter, bool rows, int at, int count) {
  const int limit = rows ? kMaxRows : kMaxCols;
  if (at < 1 || count < 1 || at > limit) return false;
  for (const auto& [k, c] : cells) {
    const int line = rows ? Worksheet::rowOf(k) : Worksheet::colOf(k);
    if (line > limit - count && c.hasContent()) return false;
  }
  std::map<std::uint64_t, Cell> moved;
  for (auto& [k, c] : cells) {
    int r = Worksheet::rowOf(k), col = Worksheet::colOf(k);
    int& line = rows ? r : col;
    if (line >= at) line += count;
    if (line > limit) continue;
    if (c.formula) {
      c.formula->a1 = formula::shiftInserted(c.formula->a1, rows, at, count);
      c.formula->ast.reset();
      c.formula->generation = 0;
    }
    moved.emplace(Worksheet::key(r, col), std::move(c));
  }
  cells = std::move(moved);
  std::map<int, double> sized;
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
  lastCell_ = nullptr;  // every cell moves to a new place
  if (!insertLines(*this, cells_, rowHeights_, merges_, autoFilter_, true, at, count)) return false;
  reindexFormulas();
  changed();
  return true;
}

bool Worksheet::insertColumns(int at, int count) {
  lastCell_ = nullptr;  // every cell moves to a new place
  if (!insertLines(*this, cells_, colWidths_, merges_, autoFilter_, false, at, count)) return false;
  reindexFormulas();
  changed();
  return true;
}

void Worksheet::setAutoFilter(std::optional<Area> a) {
  autoFilter_ = a;
  book_->markDirty();
}

}  // namespace sheet
