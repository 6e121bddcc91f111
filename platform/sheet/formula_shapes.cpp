#include "platform/sheet/formula_shapes.h"

#include <charconv>

#include "platform/sheet/formula_lexer.h"

namespace sheet {

namespace {

void appendNumber(std::string& out, long long v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

int resolve(int v, bool present, bool absolute, int base) {
  return !present ? 0 : absolute ? v : v + base;
}

}  // namespace

void FormulaShapes::render(std::string& out, const Shape& s, int row, int col) {
  for (const Piece& p : s.pieces) {
    out += p.literal;
    if (!p.reference) continue;
    formula::Token t;
    t.kind = p.range ? formula::Token::Kind::Range : formula::Token::Kind::Ref;
    const auto corner = [&](const Coord& r, const Coord& c) {
      return formula::Corner{resolve(r.v, r.present, r.absolute, row),
                             resolve(c.v, c.present, c.absolute, col), r.absolute, c.absolute};
    };
    t.a = corner(p.r1, p.c1);
    t.b = corner(p.r2, p.c2);
    out += formula::a1Text(t);
  }
}

void FormulaShapes::appendText(std::string& out, std::uint32_t shape, int row, int col) const {
  render(out, shapes_[shape], row, col);
}

std::string FormulaShapes::text(std::uint32_t shape, int row, int col) const {
  std::string out;
  appendText(out, shape, row, col);
  return out;
}

void FormulaShapes::clear() {
  shapes_.clear();
  index_.clear();
}

std::uint32_t FormulaShapes::add(std::string key, Shape s) {
  const auto i = std::uint32_t(shapes_.size());
  shapes_.push_back(std::move(s));
  index_.emplace(std::move(key), i);
  return i;
}

std::uint32_t FormulaShapes::intern(std::string_view a1, int row, int col) {
  if (const auto tokens = formula::lex(a1)) {
    Shape s;
    // The key spells each piece out in full, so that no two shapes can share it.
    std::string key = "S";
    Piece piece;
    const auto coord = [&](int v, bool absolute, int base) {
      Coord c;
      c.present = v != 0;
      c.absolute = absolute;
      c.v = c.present && !absolute ? v - base : v;
      key += !c.present ? 'n' : absolute ? 'a' : 'r';
      appendNumber(key, c.v);
      return c;
    };
    for (const formula::Token& t : *tokens) {
      if (t.kind != formula::Token::Kind::Ref && t.kind != formula::Token::Kind::Range) {
        piece.literal += t.source;
        continue;
      }
      key += 'L';
      appendNumber(key, static_cast<long long>(piece.literal.size()));
      key += ':';
      key += piece.literal;
      piece.reference = true;
      piece.range = t.kind == formula::Token::Kind::Range;
      key += piece.range ? "G" : "R";
      piece.r1 = coord(t.a.row, t.a.absRow, row);
      piece.c1 = coord(t.a.col, t.a.absCol, col);
      const formula::Corner& b = piece.range ? t.b : t.a;
      piece.r2 = coord(b.row, b.absRow, row);
      piece.c2 = coord(b.col, b.absCol, col);
      s.pieces.push_back(std::move(piece));
      piece = Piece{};
    }
    key += 'L';
    appendNumber(key, static_cast<long long>(piece.literal.size()));
    key += ':';
    key += piece.literal;
    s.pieces.push_back(std::move(piece));
    // A shape stands for a cell's formula only when it gives back the cell's text exactly.
    std::string check;
    if (const auto it = index_.find(key); it != index_.end()) {
      render(check, shapes_[it->second], row, col);
      if (check == a1) return it->second;
    } else {
      render(check, s, row, col);
      if (check == a1) {
        s.ast = formula::parseRelative(a1, row, col);
        return add(std::move(key), std::move(s));
      }
    }
  }
  // Kept as written, read as absolute references.
  std::string key = std::string("V").append(a1);
  if (const auto it = index_.find(key); it != index_.end()) return it->second;
  Shape s;
  Piece whole;
  whole.literal = a1;
  s.pieces.push_back(std::move(whole));
  s.ast = formula::parse(a1);
  return add(std::move(key), std::move(s));
}

}  // namespace sheet
