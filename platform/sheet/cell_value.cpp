#include "platform/sheet/cell_value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace sheet {

namespace {

struct ErrorName {
  ErrorCode code;
  std::string_view text;
};

constexpr std::array<ErrorName, 7> kErrors{{{ErrorCode::Null, "#NULL!"},
                                            {ErrorCode::Div0, "#DIV/0!"},
                                            {ErrorCode::Value, "#VALUE!"},
                                            {ErrorCode::Ref, "#REF!"},
                                            {ErrorCode::Name, "#NAME?"},
                                            {ErrorCode::Num, "#NUM!"},
                                            {ErrorCode::NA, "#N/A"}}};

}  // namespace

std::string_view errorText(ErrorCode e) {
  for (const auto& n : kErrors)
    if (n.code == e) return n.text;
  return "#VALUE!";
}

std::optional<ErrorCode> errorFromText(std::string_view s) {
  const std::string up = text::upper(s);
  for (const auto& n : kErrors)
    if (n.text == up) return n.code;
  return std::nullopt;
}

bool CellValue::operator==(const CellValue& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Empty:
      return true;
    case Kind::Number:
      return number == o.number;
    case Kind::Text:
      return text == o.text;
    case Kind::Boolean:
      return boolean == o.boolean;
    case Kind::Error:
      return error == o.error;
  }
  return false;
}

namespace {

// Digits with at most one point between digits, and at most 15 significant digits: the
// mantissa and the power of ten are both exact doubles, so one division rounds as a full
// conversion does. Figures written by this program are of this form.
std::optional<double> shortDecimal(std::string_view s) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  int significant = 0, decimals = 0;
  bool point = false, digitBefore = false;
  for (const char c : s) {
    if (c == '.') {
      if (point || !digitBefore) return std::nullopt;
      point = true;
      digitBefore = false;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digitBefore = true;
    decimals += point;
    if (mantissa == 0 && c == '0') continue;
    if (++significant > 15) return std::nullopt;
    mantissa = mantissa * 10 + std::uint64_t(c - '0');
  }
  if (!digitBefore || decimals >= int(std::size(kPowers))) return std::nullopt;
  return double(mantissa) / kPowers[decimals];
}

}  // namespace

std::optional<double> plainNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') negative = s.front() == '-', s.remove_prefix(1);
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
    return std::nullopt;
  if (const auto d = shortDecimal(s)) return negative ? -*d : *d;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return std::nullopt;
  std::string digits(s);
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  double d = 0;
  const auto r =
      std::from_chars(digits.data(), digits.data() + digits.size(), d, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
  return negative ? -d : d;
}

std::string displayText(const CellValue& v) {
  switch (v.kind) {
    case CellValue::Kind::Empty:
      return {};
    case CellValue::Kind::Number:
      return text::numberText(v.number);
    case CellValue::Kind::Text:
      return v.text;
    case CellValue::Kind::Boolean:
      return v.boolean ? "TRUE" : "FALSE";
    case CellValue::Kind::Error:
      return std::string(errorText(v.error));
  }
  return {};
}

std::size_t displayLength(const CellValue& v) {
  if (v.kind == CellValue::Kind::Text) return v.text.size();
  if (v.kind != CellValue::Kind::Number || !std::isnormal(v.number)) return displayText(v).size();
  const std::size_t negative = std::signbit(v.number) ? 1 : 0;
  // A figure that is, as the multiplication rounds, a whole number of units of a small power
  // of ten lies within that rounding of the decimal, so the decimal is its 15-digit rounding.
  static constexpr double kScales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double a = std::fabs(v.number);
  for (int places = 0; places < int(std::size(kScales)); ++places) {
    const double units = a * kScales[places];
    if (units >= 1e15) break;
    if (units != std::trunc(units)) continue;
    auto whole = std::uint64_t(units);
    int shown = places;
    while (shown > 0 && whole % 10 == 0) whole /= 10, --shown;
    int digits = 1;
    for (std::uint64_t rest = whole / 10; rest; rest /= 10) ++digits;
    const int length = shown == 0 ? digits : digits > shown ? digits + 1 : 2 + shown;
    return negative + std::size_t(length);
  }
  // The shortest digits that read back as the figure are, when there are at most 15 of them,
  // the digits of its 15-digit rounding too, which is what the text shows: 15-digit decimals
  // lie further apart than a normal double's rounding error.
  char buf[40];
  const char* const end =
      std::to_chars(buf, buf + sizeof buf, v.number, std::chars_format::scientific).ptr;
  const char* p = buf + negative;
  int digits = 0;
  for (; p < end && *p != 'e'; ++p) digits += *p != '.';
  if (digits > 15 || p == end) return displayText(v).size();
  if (++p < end && *p == '+') ++p;
  int exponent = 0;
  std::from_chars(p, end, exponent);
  const int pointAfter = exponent + 1;  // digits before the decimal point
  const int length = pointAfter <= 0        ? 2 - pointAfter + digits
                     : pointAfter >= digits ? pointAfter
                                            : digits + 1;
  return negative + std::size_t(length);
}

std::size_t displayLengthLimit(const CellValue& v) {
  if (v.kind != CellValue::Kind::Number) return displayLength(v);
  // The text shows the figure rounded to 15 significant digits; a figure at least as large as
  // a power of ten (as a double has it) rounds to at least that power, one below 1e14 to at
  // most 1e14. Below 1 each decade down adds a leading zero after the point.
  static constexpr double kDecades[] = {1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                        1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14,
                                        1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20};
  const double a = std::fabs(v.number);
  const std::size_t sign = std::signbit(v.number) && a != 0 ? 1 : 0;
  if (!(a < 1e14)) return std::numeric_limits<std::size_t>::max();
  if (a >= 1) return sign + 16;  // up to 15 digits before the point, or 15 and a point
  for (std::size_t k = 0; k < std::size(kDecades); ++k)
    if (a >= kDecades[k]) return sign + 17 + k;  // "0.", k zeros, 15 digits
  return a == 0 ? 1 : std::numeric_limits<std::size_t>::max();
}

}  // namespace sheet
