/*
 * Reads a control's answer as a whole number, and quotes texts for the spreadsheet's expressions.
 */
#include "office/answer.h"

#include <charconv>
#include <cmath>

#include "platform/text/number.h"

namespace office {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::int32_t answerNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < s.size() && s[i] == '-') ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == digitsStart) return 0;
  std::size_t comma = std::string_view::npos;
  // A separator counts only when a digit follows it: in "12." the point is left out, and 12 is
  // read.
  if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && isDigit(s[i + 1])) {
    if (s[i] == ',') comma = i;
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const std::size_t expDigits = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    // An "e" with no digits after it is not part of the number: "3e" reads as 3.
    if (j > expDigits) i = j;
  }
  // The number is read where it stands; only a decimal comma needs a copy with a point.
  std::string_view body = s.substr(start, i - start);
  std::string withPoint;
  if (comma != std::string_view::npos) {
    withPoint.assign(body);
    // " -2,75" gives the body "-2,75", copied as "-2.75", which reads -2.75 and truncates to -2.
    withPoint[comma - start] = '.';
    body = withPoint;
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  (void)ptr;
  if (ec != std::errc()) return 0;
  return text::toLong(std::trunc(value));
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    // Each quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

}  // namespace office
