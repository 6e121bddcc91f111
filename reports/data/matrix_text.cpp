/*
 * Turns sheet column numbers into letters, rewrites the nutrient references of a formula into
 * cells of one ingredient column, and reads cell texts strictly as numbers or record codes.
 * cellCode is built on cellValue, and matrixFormula relies on the local character tests and the
 * row limit.
 */
#include "reports/data/matrix_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace reports::data {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Any byte 0x80 or above counts as a letter, so a non-ASCII letter standing before an N also keeps
// it from being a nutrient reference.
bool isLetter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0x80;
}

// The highest row a reference may name; a longer run of digits is no cell and stays as written.
constexpr std::int64_t kLastRow = 1048576;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Worked example: column 28 gives (27 % 26) = 1, so "B", then c = 27 / 26 = 1 gives "A" in front,
// making "AB". A column of 0 or less never enters the loop and yields an empty text.
std::string columnLetters(std::int32_t column) {
  std::string letters;
  // Bijective base 26: Z is followed by AA, ZZ by AAA.
  for (std::int64_t c = column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters;
}

std::string matrixFormula(std::string_view formula, std::string_view column) {
  const std::string_view f = text::clip(formula);
  std::string out;
  out.reserve(f.size() + 8);
  std::size_t p = 0;
  while (p < f.size()) {
    const char c = f[p];
    // The character before decides: in "AN3" the N follows a letter and stays text, while in "(N3"
    // it is a reference.
    const bool after =
        p > 0 && (isLetter(f[p - 1]) || isDigit(f[p - 1]) || f[p - 1] == '_' || f[p - 1] == '.');
    if ((c == 'N' || c == 'n') && !after && p + 1 < f.size() && isDigit(f[p + 1])) {
      std::size_t q = p + 1;
      while (q < f.size() && isDigit(f[q])) ++q;
      const std::string_view digits = f.substr(p + 1, q - p - 1);
      std::int64_t k = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      // A run of digits too long for from_chars, or a k above 1048572 (whose row k + 4 would pass
      // kLastRow), is not rewritten.
      if (ec == std::errc() && end == digits.data() + digits.size() && k + 4 <= kLastRow) {
        out.append(column);
        // For example, N3 in column D becomes D7.
        out += text::numberText(k + 4);
      } else {
        // The N and all its digits are copied unchanged.
        out.append(f.substr(p, q - p));
      }
      // Jumps past the whole digit run, so none of its digits is read again as a character of its
      // own.
      p = q;
      continue;
    }
    out += c;
    ++p;
  }
  return out;
}

std::optional<double> cellValue(std::string_view raw) {
  std::string s(trimmed(raw));
  for (char& c : s) {
    // The comma is replaced first, so "1,5" reads as 1.5.
    if (c == ',') c = '.';
  }
  if (s.empty()) return std::nullopt;
  std::size_t start = 0;
  // from_chars takes no leading plus sign, so one '+' is skipped here; a '-' is left for
  // from_chars to read.
  if (s[0] == '+') start = 1;
  // from_chars also reads "inf", "nan" and hexadecimal-looking words; only a plain decimal
  // number, optionally with an exponent, is a value.
  bool digit = false;
  // Signs, points and exponents may stand anywhere in this check; a misplaced one, as in "1-2", is
  // refused further down when from_chars stops before the end.
  for (std::size_t i = start; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      digit = true;
    } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  // A text such as "." or "e" holds no digit and is no value.
  if (!digit) return std::nullopt;
  double v = 0;
  const char* first = s.data() + start;
  const char* last = s.data() + s.size();
  const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // Parsing must consume the whole text: "1-2" stops at the '-' and "++1" fails, so both give
  // nullopt.
  if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

CellCode cellCode(std::string_view text) {
  const std::optional<double> v = cellValue(text);
  // Examples: "12" gives Code 12, "0,0" gives None, "12.5", "-3" and "40000" give Refused.
  if (!v || *v == 0) return {};
  if (*v != std::floor(*v) || *v < 1 || *v > std::numeric_limits<std::int16_t>::max()) {
    return {CellCode::Kind::Refused, 0};
  }
  return {CellCode::Kind::Code, static_cast<std::int16_t>(*v)};
}

}  // namespace reports::data
