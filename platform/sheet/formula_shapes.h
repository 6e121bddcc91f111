#pragma once
// Formulas that read the same cells relative to their own cell share one parsed form: a
// report fills a column with "=10*C5*E5", "=10*C6*E6", ... and keeps one tree for them all,
// each cell holding only the index of its shape.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sheet/formula.h"

namespace sheet {

class FormulaShapes {
 public:
  // The shape of the body entered in the cell at (row, col).
  std::uint32_t intern(std::string_view a1, int row, int col);
  // The tree, references relative to the cell resolved at evaluation; null when the body is
  // not well formed.
  const formula::Ast* ast(std::uint32_t shape) const {
    const auto& a = shapes_[shape].ast;
    return a ? &*a : nullptr;
  }
  // The shape of a canonical body entered in the cell at (row, col) when the body is exactly
  // how one of the shapes entered lately reads there: such a body needs no parsing. Only
  // shapes marked `entered` are tried.
  std::optional<std::uint32_t> known(std::string_view body, int row, int col);
  // Marks a shape interned from a canonical body, typed or read, as one `known` tries.
  void entered(std::uint32_t shape);
  // The A1 body as it stands in the cell at (row, col).
  void appendText(std::string& out, std::uint32_t shape, int row, int col) const;
  std::string text(std::uint32_t shape, int row, int col) const;
  void clear();

 private:
  // One coordinate of a reference: absolute, or an offset from the formula's cell.
  struct Coord {
    int v = 0;
    bool present = false, absolute = false;
  };
  struct Piece {
    std::string literal;  // the text between references
    bool reference = false, range = false;
    Coord r1, c1, r2, c2;
  };
  struct Shape {
    std::vector<Piece> pieces;
    std::optional<formula::Ast> ast;
    bool relative = false;  // references kept as pieces, not the whole text as written
  };

  static void render(std::string& out, const Shape& s, int row, int col);
  // True when the shape reads as `body` at (row, col) with every reference on the sheet and
  // every range in order, as a canonical body has them.
  static bool readsAs(const Shape& s, std::string_view body, int row, int col);
  std::uint32_t add(std::string key, Shape s);

  std::vector<Shape> shapes_;
  std::unordered_map<std::string, std::uint32_t> index_;
  // Shapes entered lately, the last one found first.
  std::array<std::uint32_t, 4> entered_{};
  std::size_t enteredCount_ = 0, lastEntered_ = 0, nextEntered_ = 0;
};

}  // namespace sheet
