/*
 * Converts between A1 texts and row and column numbers inside the sheet's bounds. parseCorner
 * reads one side of an address into an optional row and an optional column. parseArea joins one or
 * two corners into a cell, a rectangle, whole columns or whole rows, while parseColumns and
 * parseRows accept only letters or only numbers. columnNumber and columnLetters convert base-26
 * letters that have no zero digit, and areaName picks the shortest text for an Area.
 */
#include "platform/sheet/address.h"

#include <algorithm>
#include <charconv>

namespace sheet {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One corner: [$]letters[$]digits, either part may be missing.
struct Corner {
  std::optional<int> row, col;
};

std::optional<Corner> parseCorner(std::string_view s) {
  Corner k;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '$') ++i;
  const std::size_t start = i;
  while (i < s.size() && isLetter(s[i])) ++i;
  if (i > start) {
    k.col = columnNumber(s.substr(start, i - start));
    if (!k.col) return std::nullopt;
  } else {
    i = 0;  // no letters: a leading "$" belongs to the row
  }
  bool rowDollar = false;
  // A "$" after the letters marks the row; if nothing follows it, "B$" is refused, while a bare
  // "B" returns a column with no row, and an empty text has neither and is refused.
  if (i < s.size() && s[i] == '$') rowDollar = true, ++i;
  if (i == s.size()) {
    if (rowDollar || !k.col) return std::nullopt;
    return k;
  }
  const std::size_t digits = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  // Trailing non-digits, no digits, a leading zero and more than seven digits are refused; seven
  // digits keep from_chars inside int, and validRow then applies the current kMaxRows.
  if (i != s.size() || i == digits || s[digits] == '0' || i - digits > 7) return std::nullopt;
  int r = 0;
  std::from_chars(s.data() + digits, s.data() + i, r);
  if (!validRow(r)) return std::nullopt;
  k.row = r;
  return k;
}

}  // namespace

Area Area::of(int ra, int ca, int rb, int cb) {
  return Area{std::min(ra, rb), std::min(ca, cb), std::max(ra, rb), std::max(ca, cb)};
}

std::optional<int> columnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : letters) {
    if (!isLetter(c)) return std::nullopt;
    // c | 0x20 lower-cases a letter, so each letter counts 1 to 26 with no zero digit: "XFD" is
    // (24*26+6)*26+4 = 16384.
    n = n * 26 + ((c | 0x20) - 'a' + 1);
  }
  if (!validCol(n)) return std::nullopt;
  return n;
}

std::string columnLetters(int col) {
  std::string s;
  while (col > 0) {
    // Subtracting 1 before each digit makes 26 give "Z" rather than "A0": 28 gives d=1 ("B"), then
    // col 1 gives "A", so "AB". Zero or a negative column gives an empty text.
    const int d = (col - 1) % 26;
    s.insert(s.begin(), char('A' + d));
    col = (col - 1) / 26;
  }
  return s;
}

std::string cellName(int row, int col) {
  return columnLetters(col) + std::to_string(row);
}

std::string areaName(const Area& a) {
  // An area covering the whole sheet is both, so it falls through to the corner form
  // "A1:XFD1048576".
  if (a.wholeColumns() && !a.wholeRows()) return columnLetters(a.c1) + ":" + columnLetters(a.c2);
  if (a.wholeRows() && !a.wholeColumns()) return std::to_string(a.r1) + ":" + std::to_string(a.r2);
  if (a.single()) return cellName(a.r1, a.c1);
  return cellName(a.r1, a.c1) + ":" + cellName(a.r2, a.c2);
}

std::optional<Area> parseArea(std::string_view text) {
  // Only the first colon splits; a second one stays in the right-hand text and fails there.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    const auto k = parseCorner(text);
    // A lone corner needs both a row and a column, so "C" or "3" alone is not an area.
    if (!k || !k->row || !k->col) return std::nullopt;
    return Area::cell(*k->row, *k->col);
  }
  const auto a = parseCorner(text.substr(0, colon));
  const auto b = parseCorner(text.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  if (a->row && a->col && b->row && b->col) return Area::of(*a->row, *a->col, *b->row, *b->col);
  // Letters on both sides mean whole columns, numbers on both sides whole rows; a mixture such as
  // "A1:C" is refused.
  if (!a->row && !b->row && a->col && b->col) return Area::of(1, *a->col, kMaxRows, *b->col);
  if (!a->col && !b->col && a->row && b->row) return Area::of(*a->row, 1, *b->row, kMaxCols);
  return std::nullopt;
}

std::optional<Area> parseColumns(std::string_view text) {
  const auto colon = text.find(':');
  const auto first = text.substr(0, colon);
  // Without a colon the one text is both ends, so "C" is the single column C.
  const auto last = colon == std::string_view::npos ? first : text.substr(colon + 1);
  auto strip = [](std::string_view s) {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    return s;
  };
  const auto a = columnNumber(strip(first));
  const auto b = columnNumber(strip(last));
  if (!a || !b) return std::nullopt;
  return Area::of(1, *a, kMaxRows, *b);
}

std::optional<Area> parseRows(std::string_view text) {
  const auto colon = text.find(':');
  const auto first = text.substr(0, colon);
  const auto last = colon == std::string_view::npos ? first : text.substr(colon + 1);
  auto number = [](std::string_view s) -> std::optional<int> {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    // An empty part, a leading zero or more than seven digits is refused before from_chars, and
    // from_chars must reach the end, so "3x" fails.
    if (s.empty() || s.size() > 7 || s.front() == '0') return std::nullopt;
    int r = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
    if (ec != std::errc() || p != s.data() + s.size() || !validRow(r)) return std::nullopt;
    return r;
  };
  const auto a = number(first);
  const auto b = number(last);
  if (!a || !b) return std::nullopt;
  return Area::of(*a, 1, *b, kMaxCols);
}

}  // namespace sheet
