#pragma once
// Cell addresses of a worksheet: A1 texts ("B7", "$C$2", "A1:F1", "B:D", "3:5"), column
// letters and the sheet's bounds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

// The rows a sheet holds: the file format's 1,048,576. The one place the number lives; a test
// lowers it to reach the end of a sheet without writing a million rows, and puts it back.
inline int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

inline bool validRow(std::int64_t r) {
  return r >= 1 && r <= kMaxRows;
}
inline bool validCol(std::int64_t c) {
  return c >= 1 && c <= kMaxCols;
}

// A rectangle of cells, corners inclusive, always normalised (r1 <= r2, c1 <= c2).
struct Area {
  int r1 = 1, c1 = 1, r2 = 1, c2 = 1;

  static Area of(int ra, int ca, int rb, int cb);  // corners in any order
  static Area cell(int r, int c) { return Area{r, c, r, c}; }
  int rows() const { return r2 - r1 + 1; }
  int cols() const { return c2 - c1 + 1; }
  std::int64_t count() const { return std::int64_t(rows()) * cols(); }
  bool single() const { return r1 == r2 && c1 == c2; }
  bool contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
  bool intersects(const Area& o) const {
    return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2;
  }
  bool wholeColumns() const { return r1 == 1 && r2 == kMaxRows; }
  bool wholeRows() const { return c1 == 1 && c2 == kMaxCols; }
  bool operator==(const Area&) const = default;
};

// "A" -> 1, "XFD" -> 16384; nullopt for anything else (case is ignored).
std::optional<int> columnNumber(std::string_view letters);
std::string columnLetters(int col);

// "B7" (or "b7", "$B$7").
std::string cellName(int row, int col);
// "B7" for one cell, "A1:F1" otherwise; whole columns as "B:D", whole rows as "3:5".
std::string areaName(const Area& a);

// An A1 address as Excel's Range() takes it: one cell, two corners joined by ":" (in any
// order), whole columns ("B:D", "C") are not ranges but "B:D" is, whole rows ("3:5").
// Letter case and "$" are ignored; anything else (blanks, names, several areas) is nullopt.
std::optional<Area> parseArea(std::string_view text);
// Column letters alone or a span of them ("B", "A:C") as Columns() takes them.
std::optional<Area> parseColumns(std::string_view text);
// Row numbers alone or a span of them ("4", "2:6") as Rows() takes them.
std::optional<Area> parseRows(std::string_view text);

}  // namespace sheet
