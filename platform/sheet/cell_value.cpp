#include "platform/sheet/cell_value.h"

#include <array>
#include <charconv>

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

std::optional<double> plainNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') negative = s.front() == '-', s.remove_prefix(1);
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
    return std::nullopt;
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
