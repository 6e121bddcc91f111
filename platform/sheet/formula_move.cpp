// Formulas copied or moved with their cells.
#include "platform/sheet/formula.h"
#include "platform/sheet/formula_lexer.h"

namespace sheet::formula {

namespace {

bool isReference(const Token& t) {
  return t.kind == Token::Kind::Ref || t.kind == Token::Kind::Range;
}

// The cells a reference token names: a corner without a row spans every row, one without a
// column every column.
Area areaOf(const Token& t) {
  const Corner& b = t.kind == Token::Kind::Range ? t.b : t.a;
  const bool rows = t.a.row != 0, cols = t.a.col != 0;
  return Area{rows ? t.a.row : 1, cols ? t.a.col : 1, rows ? b.row : kMaxRows,
              cols ? b.col : kMaxCols};
}

// False when the corner leaves the sheet.
bool move(Corner& k, int rows, int cols, bool all) {
  // A coordinate of 0 is one the corner does not have (a span of whole columns or rows).
  const bool hasRow = k.row != 0, hasCol = k.col != 0;
  if (hasRow && (all || !k.absRow)) k.row += rows;
  if (hasCol && (all || !k.absCol)) k.col += cols;
  return (!hasRow || validRow(k.row)) && (!hasCol || validCol(k.col));
}

template <class Rewrite>
std::string rewritten(std::string_view body, Rewrite&& rewrite) {
  const auto tokens = lex(body);
  if (!tokens) return std::string(body);
  std::string out;
  for (Token t : *tokens) {
    if (!isReference(t)) {
      out += t.source;
      continue;
    }
    out += rewrite(t) ? a1Text(t) : std::string("#REF!");
  }
  // A corner moved and its partner kept may now stand in reverse order.
  auto ordered = canonical(out);
  return ordered ? std::move(*ordered) : out;
}

}  // namespace

std::string copiedBy(std::string_view body, int rows, int cols) {
  return rewritten(body, [&](Token& t) {
    bool kept = move(t.a, rows, cols, false);
    if (t.kind == Token::Kind::Range) kept = move(t.b, rows, cols, false) && kept;
    return kept;
  });
}

std::string movedWith(std::string_view body, const Area& from, int rows, int cols) {
  return rewritten(body, [&](Token& t) {
    const Area a = areaOf(t);
    if (!(from.contains(a.r1, a.c1) && from.contains(a.r2, a.c2))) return true;
    bool kept = move(t.a, rows, cols, true);
    if (t.kind == Token::Kind::Range) kept = move(t.b, rows, cols, true) && kept;
    return kept;
  });
}

std::optional<std::vector<Area>> referencedAreas(std::string_view body) {
  const auto tokens = lex(body);
  if (!tokens) return std::nullopt;
  std::vector<Area> out;
  for (const Token& t : *tokens)
    if (isReference(t)) out.push_back(areaOf(t));
  return out;
}

}  // namespace sheet::formula
