/*
 * Stores formula texts as shapes that can be shared across cells. intern lexes an A1 body, records
 * each reference as coordinates relative to the entering cell, and finds any existing shape in
 * index_ by a key built from those pieces. render rebuilds the text for any cell from a shape. A
 * shape is kept relative only when rendering it at its own cell gives back the exact text;
 * otherwise the text is stored whole and parsed with absolute references. entered and known keep a
 * small ring of recently entered shapes, so a text at a new cell can be matched against them.
 */
#include "platform/sheet/formula_shapes.h"

#include <charconv>

#include "platform/sheet/formula_lexer.h"

namespace sheet {

namespace {

void appendNumber(std::string& out, long long v) {
  char buf[24];
  // to_chars writes the decimal digits, and 24 bytes hold any long long.
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

int resolve(int v, bool present, bool absolute, int base) {
  // Returns 0 for a missing coordinate and the stored number when absolute. Otherwise it returns
  // the offset plus the cell's coordinate, so offset -1 at row 2 gives 1.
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
    // For a Ref, t.b is also filled, but a1Text writes only t.a.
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
  enteredCount_ = lastEntered_ = nextEntered_ = 0;
}

bool FormulaShapes::readsAs(const Shape& s, std::string_view body, int row, int col) {
  std::size_t at = 0;
  for (const Piece& p : s.pieces) {
    if (body.substr(at, p.literal.size()) != p.literal) return false;
    at += p.literal.size();
    if (!p.reference) continue;
    const auto place = [](const Coord& c, int base, int max) {
      const int v = resolve(c.v, c.present, c.absolute, base);
      // A present coordinate outside the sheet gives -1, which rejects the match.
      return c.present && (v < 1 || v > max) ? -1 : v;
    };
    formula::Token t;
    t.kind = p.range ? formula::Token::Kind::Range : formula::Token::Kind::Ref;
    t.a = {place(p.r1, row, kMaxRows), place(p.c1, col, kMaxCols), p.r1.absolute, p.c1.absolute};
    t.b = {place(p.r2, row, kMaxRows), place(p.c2, col, kMaxCols), p.r2.absolute, p.c2.absolute};
    if (t.a.row < 0 || t.a.col < 0 || t.b.row < 0 || t.b.col < 0) return false;
    // A range whose corners would come out reversed is rejected, since the lexer always yields
    // them in order.
    if (p.range && (t.a.row > t.b.row || t.a.col > t.b.col)) return false;
    const std::string ref = formula::a1Text(t);
    if (body.substr(at, ref.size()) != ref) return false;
    at += ref.size();
  }
  // All of body must be used, so trailing text does not match.
  return at == body.size();
}

std::optional<std::uint32_t> FormulaShapes::known(std::string_view body, int row, int col) {
  if (body.size() > formula::kMaxLength) return std::nullopt;  // refused when parsed
  for (std::size_t k = 0; k < enteredCount_; ++k) {
    // The search starts at the last hit, so a shape entered repeatedly is tried first.
    const std::size_t i = (lastEntered_ + k) % enteredCount_;
    const Shape& s = shapes_[entered_[i]];
    // Only relative shapes with a parsed tree are offered.
    if (s.ast && s.relative && readsAs(s, body, row, col)) {
      lastEntered_ = i;
      return entered_[i];
    }
  }
  return std::nullopt;
}

void FormulaShapes::entered(std::uint32_t shape) {
  // A shape already in the ring is not added twice.
  for (std::size_t i = 0; i < enteredCount_; ++i)
    if (entered_[i] == shape) return;
  // When the ring is full, the oldest entry is overwritten.
  entered_[nextEntered_] = shape;
  lastEntered_ = nextEntered_;
  nextEntered_ = (nextEntered_ + 1) % entered_.size();
  if (enteredCount_ < entered_.size()) ++enteredCount_;
}

std::uint32_t FormulaShapes::add(std::string key, Shape s) {
  // A shape's id is its position in shapes_.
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
      // Each coordinate adds 'n', 'a' or 'r' and then its number. "A1+1" entered at B2 gives the
      // key "SL0:Rr-1r-1r-1r-1L2:+1".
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
      // A Ref uses its only corner for both ends.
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
    // An existing shape is reused only when it renders to this exact text. If it does not, the
    // text falls through to the verbatim form.
    if (const auto it = index_.find(key); it != index_.end()) {
      render(check, shapes_[it->second], row, col);
      if (check == a1) return it->second;
    } else {
      render(check, s, row, col);
      // Texts that do not render back are stored verbatim below. One example is "B1:A1", which the
      // lexer reorders to "A1:B1".
      if (check == a1) {
        s.relative = true;
        s.ast = formula::parseRelative(a1, row, col);
        return add(std::move(key), std::move(s));
      }
    }
  }
  // Kept as written, read as absolute references.
  std::string key = std::string("V").append(a1);
  // The "V" prefix keeps verbatim keys apart from the "S" keys above.
  if (const auto it = index_.find(key); it != index_.end()) return it->second;
  Shape s;
  Piece whole;
  whole.literal = a1;
  s.pieces.push_back(std::move(whole));
  s.ast = formula::parse(a1);
  return add(std::move(key), std::move(s));
}

}  // namespace sheet
