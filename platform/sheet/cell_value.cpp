#include "platform/sheet/cell_value.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>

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

}  // namespace sheet
