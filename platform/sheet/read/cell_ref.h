#pragma once
// A1 cell addresses as package files write them.
#include <optional>
#include <string>
#include <string_view>

namespace sheetread {

inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetCols = 16384;

struct CellRef {
  int row = 0;  // 1-based
  int col = 0;
};

// "B12" (letters in either case, no "$"); nullopt for anything else or outside the sheet.
std::optional<CellRef> parseCellRef(std::string_view a1);

// The formula of a cell that shares the formula written at another cell: every relative
// reference moves by the distance between the two cells; one moved off the sheet becomes
// "#REF!". Texts in quotes are left alone.
std::string shiftFormula(std::string_view formula, int rows, int cols);

}  // namespace sheetread
