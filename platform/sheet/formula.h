#pragma once
// Cell formulas: the A1 text a cell keeps (without its "="), its parse tree and its value.
// R1C1 texts are converted to A1 relative to the cell that receives them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/address.h"
#include "platform/sheet/cell_value.h"

namespace sheet::formula {

// Longer formula texts and deeper nesting are refused, as the spreadsheet refuses them; the
// limits also keep parsing and evaluation within a small, fixed stack.
inline constexpr std::size_t kMaxLength = 8192;
inline constexpr int kMaxNesting = 64;
inline constexpr std::size_t kMaxTextLength = 32767;

struct Node {
  enum class Kind : std::uint8_t {
    Number,
    Text,
    Boolean,
    Error,
    Ref,
    Range,
    Name,
    Call,
    Unary,
    Binary,
    Percent,
    Missing
  };
  Kind kind = Kind::Missing;
  // Binary: + - * / ^ & and comparisons '=', '<', '>', 'l' (<=), 'g' (>=), 'n' (<>);
  // Unary: '-' or '+'.
  char op = 0;
  bool boolean = false;
  ErrorCode error = ErrorCode::Null;
  double number = 0;
  std::string text;  // Text value, Name, function name (upper case)
  // Ref and Range. A coordinate marked in `relative` (bits 1, 2, 4, 8 for r1, c1, r2, c2) is
  // an offset from the formula's cell, so formulas of one shape share their tree.
  Area area;
  std::uint8_t relative = 0;
  std::vector<int> args;  // children
};

struct Ast {
  std::vector<Node> nodes;
  int root = -1;
};

// The A1 body of a formula (the text after "="); nullopt when it is not well formed.
std::optional<Ast> parse(std::string_view body);
// The same, with the references written relative kept relative to the cell at (row, col).
std::optional<Ast> parseRelative(std::string_view body, int row, int col);

// The cell a formula stands in, for its relative references.
struct Origin {
  int row = 0, col = 0;
};
// The cells a reference node reads from the formula's cell.
Area areaOf(const Node& n, Origin at);

// The body as the cell keeps it: references in upper case with reversed corners put in
// order ("E10:E8" -> "E8:E10"), function names in upper case; nullopt when not well formed.
std::optional<std::string> canonical(std::string_view body);

// An R1C1 body entered into the cell at (row, col) as A1 text. A relative reference that
// leaves the sheet becomes #REF!; an A1-style reference, which R1C1 reads as an unknown
// name, becomes #NAME?. nullopt when not well formed.
std::optional<std::string> fromR1C1(std::string_view body, int row, int col);
// The canonical A1 body of the cell at (row, col) in R1C1 notation.
std::string toR1C1(std::string_view body, int row, int col);

// The body after whole rows (or columns) were inserted before `at`: references at or after
// it move by `count`, a range that spans it grows; a reference pushed off the sheet becomes
// #REF!.
std::string shiftInserted(std::string_view body, bool rows, int at, int count);

// The body copied to the cell `rows` down and `cols` right of its own: relative coordinates
// move with it, "$" ones stay; a reference moved off the sheet becomes #REF!.
std::string copiedBy(std::string_view body, int rows, int cols);
// The body after the cells of `from` were moved `rows` down and `cols` right: a reference to
// a cell inside `from`, or a range wholly inside it, moves with them, "$" or not; every other
// reference stays.
std::string movedWith(std::string_view body, const Area& from, int rows, int cols);
// The cells each reference of the body names; nullopt when the body cannot be read.
std::optional<std::vector<Area>> referencedAreas(std::string_view body);

// What evaluation reads of the sheet.
class Context {
 public:
  virtual ~Context() = default;
  virtual CellValue cell(int row, int col) = 0;
  // Every non-empty cell inside the area, in row order.
  virtual void forEach(const Area& area, const std::function<void(const CellValue&)>& fn) = 0;
};

CellValue evaluate(const Ast& ast, Context& context, Origin at = {});

// True when every function and name of the formula is one this evaluator knows.
bool evaluable(const Ast& ast);

// The areas the formula reads, for evaluating them first.
void forEachReference(const Ast& ast, const std::function<void(const Area&)>& fn);
void forEachReference(const Ast& ast, Origin at, const std::function<void(const Area&)>& fn);

}  // namespace sheet::formula
