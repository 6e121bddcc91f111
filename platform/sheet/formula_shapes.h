#pragma once
// Formulas that read the same cells relative to their own cell share one parsed form: a
// report fills a column with "=10*C5*E5", "=10*C6*E6", ... and keeps one tree for them all,
// each cell holding only the index of its shape.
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
  };

  static void render(std::string& out, const Shape& s, int row, int col);
  std::uint32_t add(std::string key, Shape s);

  std::vector<Shape> shapes_;
  std::unordered_map<std::string, std::uint32_t> index_;
};

}  // namespace sheet
