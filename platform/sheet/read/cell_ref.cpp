/*
 * Reads and rewrites A1 references inside formula text. refAt is the one scanner: it accepts a
 * [$]letters[$]digits token only where it is not part of a longer name, a function call or a sheet
 * name, and only inside the sheet. parseCellRef needs the token to cover the whole string;
 * shiftFormula walks a formula left to right, copies quoted runs and whole names as they are, and
 * rewrites each token refAt accepts.
 */
#include "platform/sheet/read/cell_ref.h"

#include <cctype>

namespace sheetread {
namespace {

bool isLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isNamePart(char c) {
  return isLetter(c) || isDigit(c) || c == '_' || c == '.';
}

// Letters are built last first in base 26 with no zero digit: 28 gives 27 % 26 = 1, "B", then 27 /
// 26 = 1 gives "A", so "AB".
std::string columnName(int col) {
  std::string s;
  for (; col > 0; col = (col - 1) / 26)
    s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
  return s;
}

// A reference token at `at`: [$]letters[$]digits, not part of a longer name and not a
// function name.
struct RefToken {
  bool colAbs, rowAbs;
  int col, row;
  std::size_t length;
};

std::optional<RefToken> refAt(std::string_view f, std::size_t at) {
  if (at > 0 && (isNamePart(f[at - 1]) || f[at - 1] == '$')) return std::nullopt;
  RefToken t{};
  std::size_t i = at;
  t.colAbs = i < f.size() && f[i] == '$';
  if (t.colAbs) ++i;
  const std::size_t letters = i;
  // A fourth letter is read only so that it can be refused; the kSheetCols check below then limits
  // three letters to at most XFD.
  while (i < f.size() && isLetter(f[i]) && i - letters < 4)
    t.col = t.col * 26 + (std::toupper(f[i++]) - 'A' + 1);
  if (i == letters || i - letters > 3) return std::nullopt;
  t.rowAbs = i < f.size() && f[i] == '$';
  if (t.rowAbs) ++i;
  const std::size_t digits = i;
  while (i < f.size() && isDigit(f[i]) && i - digits < 8) t.row = t.row * 10 + (f[i++] - '0');
  if (i == digits || i - digits > 7) return std::nullopt;
  // A following '(' marks a function such as LOG10(, and a following '!' marks a sheet name.
  if (i < f.size() && (isNamePart(f[i]) || f[i] == '(' || f[i] == '!')) return std::nullopt;
  if (t.row < 1 || t.row > kSheetRows || t.col > kSheetCols) return std::nullopt;
  t.length = i - at;
  return t;
}

}  // namespace

std::optional<CellRef> parseCellRef(std::string_view a1) {
  if (a1.empty() || a1[0] == '$') return std::nullopt;
  auto t = refAt(a1, 0);
  if (!t || t->rowAbs || t->length != a1.size()) return std::nullopt;
  return CellRef{t->row, t->col};
}

std::string shiftFormula(std::string_view f, int rows, int cols) {
  std::string out;
  out.reserve(f.size() + 8);
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      // A quoted text or sheet name runs to the closing quote; a doubled quote stays inside.
      std::size_t j = i + 1;
      while (j < f.size() && !(f[j] == c && (j + 1 >= f.size() || f[j + 1] != c)))
        j += f[j] == c ? 2 : 1;
      j = std::min(j + 1, f.size());
      out.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    if (auto t = refAt(f, i)) {
      // With rows = 1 and cols = 1, "A1+$B$2" becomes "B2+$B$2"; with rows = -1, "A1" becomes
      // "#REF!". The sums are taken in long long so that no shift can overflow int.
      const long long row = t->rowAbs ? t->row : static_cast<long long>(t->row) + rows;
      const long long col = t->colAbs ? t->col : static_cast<long long>(t->col) + cols;
      if (row < 1 || row > kSheetRows || col < 1 || col > kSheetCols) {
        out += "#REF!";
      } else {
        if (t->colAbs) out += '$';
        out += columnName(static_cast<int>(col));
        if (t->rowAbs) out += '$';
        out += std::to_string(row);
      }
      i += t->length;
      continue;
    }
    // Copy a whole name at once so that a reference-like tail inside it stays as it is.
    std::size_t j = i + 1;
    if (isNamePart(c))
      while (j < f.size() && isNamePart(f[j])) ++j;
    out.append(f.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace sheetread
