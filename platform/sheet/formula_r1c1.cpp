/*
 * Converts formula text between R1C1 and A1 notation relative to a given cell. fromR1C1 runs a
 * Converter that scans the R1C1 text byte by byte, copying strings, numbers and other text. Each
 * R1C1 reference that r1c1At finds is turned into A1, with coordinate resolving offsets against
 * the cell. The result then goes through canonical, which also rejects text that does not parse.
 * toR1C1 works the other way over lexer tokens: it writes each reference corner with r1c1Corner
 * and copies everything else.
 */
#include <charconv>

#include "platform/sheet/formula.h"
#include "platform/sheet/formula_lexer.h"

namespace sheet::formula {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One coordinate of an R1C1 reference: "R", "R3", "R[-2]" (and the same with C).
struct Part {
  bool present = false;
  bool relative = true;
  long long n = 0;  // absolute number or relative offset
};

struct R1C1Ref {
  Part row, col;
  std::size_t end = 0;
};

std::optional<Part> part(std::string_view s, std::size_t& i, char letter) {
  Part p;
  // The letter test folds ASCII case, so "r" and "R" both match. With no letter, the part is
  // returned as not present rather than failing.
  if (i >= s.size() || (s[i] | 0x20) != letter) return p;
  p.present = true;
  ++i;
  if (i < s.size() && s[i] == '[') {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j] == '-', ++j;
    const std::size_t digits = j;
    while (j < s.size() && isDigit(s[j]) && j - digits < 8) ++j;
    // A bracket without digits, or without its "]", makes the text malformed. A bare letter, as in
    // "RC", leaves offset 0, meaning the same row or column.
    if (j == digits || j >= s.size() || s[j] != ']') return std::nullopt;
    std::from_chars(s.data() + digits, s.data() + j, p.n);
    if (negative) p.n = -p.n;
    i = j + 1;
  } else if (i < s.size() && isDigit(s[i])) {
    std::size_t j = i;
    while (j < s.size() && isDigit(s[j]) && j - i < 8) ++j;
    std::from_chars(s.data() + i, s.data() + j, p.n);
    p.relative = false;
    i = j;
  }
  return p;
}

// An R1C1 reference starting at i, or nullopt when the word there is something else.
std::optional<R1C1Ref> r1c1At(std::string_view s, std::size_t i) {
  R1C1Ref r;
  const auto row = part(s, i, 'r');
  if (!row) return std::nullopt;
  const auto col = part(s, i, 'c');
  if (!col) return std::nullopt;
  r.row = *row, r.col = *col;
  if (!r.row.present && !r.col.present) return std::nullopt;
  // A reference must end the word. In "ROUND(" the R reads as a row, but the following O is a name
  // character, so the result is nullopt.
  if (i < s.size() && (isNameChar(s[i]) || s[i] == '(')) return std::nullopt;
  r.end = i;
  return r;
}

// The A1 coordinate text ("$5", "7", "$C", "D") or nullopt when it leaves the sheet.
std::optional<std::string> coordinate(const Part& p, int base, bool isRow) {
  // At base 5, "R[-2]" gives 3 and writes "3", and an absolute "C3" writes "$C". A result outside
  // 1 to the maximum is nullopt, which the caller turns into #REF!.
  const long long v = p.relative ? base + p.n : p.n;
  if (v < 1 || v > (isRow ? kMaxRows : kMaxCols)) return std::nullopt;
  const std::string body = isRow ? std::to_string(v) : columnLetters(int(v));
  return std::string(p.relative ? "" : "$").append(body);
}

struct Converter {
  std::string_view s;
  int row, col;
  std::string out;
  std::size_t i = 0;

  // Returns false when the text is not well formed.
  bool reference(const R1C1Ref& r) {
    // An absolute number beyond the sheet fails the whole conversion, while a relative one that
    // lands outside becomes #REF!.
    const bool absoluteOutOfRange = (r.row.present && !r.row.relative && !validRow(r.row.n)) ||
                                    (r.col.present && !r.col.relative && !validCol(r.col.n));
    if (absoluteOutOfRange) return false;
    i = r.end;
    if (r.row.present && r.col.present) {
      const auto rr = coordinate(r.row, row, true), cc = coordinate(r.col, col, false);
      // A1 puts the column letters before the row digits.
      out += rr && cc ? *cc + *rr : "#REF!";
      return true;
    }
    // A whole row or column; a span of them when ":" and a second one follow.
    const bool isRow = r.row.present;
    const Part& first = isRow ? r.row : r.col;
    // A lone whole row or column becomes a span of itself, so "R3" turns into "$3:$3".
    Part second = first;
    if (i < s.size() && s[i] == ':') {
      const auto next = r1c1At(s, i + 1);
      // The second part of a span must be the same kind and stand alone, so "R1:C2" and "R1:R2C2"
      // fail.
      if (!next || (next->row.present && next->col.present) || next->row.present != isRow)
        return false;
      second = isRow ? next->row : next->col;
      if (!second.relative && !(isRow ? validRow(second.n) : validCol(second.n))) return false;
      i = next->end;
    }
    const auto a = coordinate(first, isRow ? row : col, isRow);
    const auto b = coordinate(second, isRow ? row : col, isRow);
    out += a && b ? *a + ":" + *b : "#REF!";
    return true;
  }

  bool run() {
    while (i < s.size()) {
      const char c = s[i];
      if (c == '"') {
        // Text in quotes is copied up to the next quote without conversion.
        const std::size_t end = s.find('"', i + 1);
        if (end == std::string_view::npos) return false;
        out += s.substr(i, end + 1 - i);
        i = end + 1;
        continue;
      }
      // Numbers are copied before the name check, since digits are also name characters.
      if (isDigit(c) || c == '.') {
        std::size_t j = i;
        while (j < s.size() && (isDigit(s[j]) || s[j] == '.')) ++j;
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
          std::size_t k = j + 1;
          if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
          if (k < s.size() && isDigit(s[k])) {
            while (k < s.size() && isDigit(s[k])) ++k;
            j = k;
          }
        }
        out += s.substr(i, j - i);
        i = j;
        continue;
      }
      if (isNameChar(c)) {
        if (const auto r = r1c1At(s, i)) {
          if (!reference(*r)) return false;
          continue;
        }
        std::size_t j = i;
        while (j < s.size() && isNameChar(s[j])) ++j;
        const std::string_view word = s.substr(i, j - i);
        // A word that would read as an A1 cell is written as #NAME?, unless it is a function or
        // follows "#". This keeps it from becoming a reference once the output is lexed as A1.
        const bool a1Like = (j >= s.size() || s[j] != '(') && cellCorner(word).has_value() &&
                            (i == 0 || s[i - 1] != '#');
        out += a1Like ? std::string_view("#NAME?") : word;
        i = j;
        continue;
      }
      out += c;
      ++i;
    }
    return true;
  }
};

std::string r1c1Part(char letter, int value, bool absolute, int base) {
  std::string s(1, letter);
  if (absolute) return s + std::to_string(value);
  // A relative coordinate equal to the base writes the bare letter, and row 5 at base 3 writes
  // "R[2]".
  if (value != base) s.append("[").append(std::to_string(value - base)).append("]");
  return s;
}

std::string r1c1Corner(const Corner& k, int row, int col) {
  std::string s;
  // A 0 coordinate is left out, so a whole column writes only its C part.
  if (k.row) s += r1c1Part('R', k.row, k.absRow, row);
  if (k.col) s += r1c1Part('C', k.col, k.absCol, col);
  return s;
}

}  // namespace

std::optional<std::string> fromR1C1(std::string_view body, int row, int col) {
  if (body.size() > kMaxLength) return std::nullopt;
  Converter c{body, row, col, {}};
  if (!c.run()) return std::nullopt;
  // canonical both checks that the converted text parses and normalizes it. If it fails, the
  // result is nullopt.
  return canonical(c.out);
}

std::string toR1C1(std::string_view body, int row, int col) {
  const auto tokens = lex(body);
  // Text that does not lex is returned unchanged.
  if (!tokens) return std::string(body);
  std::string out;
  for (const auto& t : *tokens) {
    if (t.kind == Token::Kind::Ref) {
      out += r1c1Corner(t.a, row, col);
    } else if (t.kind == Token::Kind::Range) {
      out += r1c1Corner(t.a, row, col) + ":" + r1c1Corner(t.b, row, col);
    } else {
      out += t.source;
    }
  }
  return out;
}

}  // namespace sheet::formula
