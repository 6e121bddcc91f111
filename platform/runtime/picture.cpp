#include "platform/runtime/picture.h"

#include <cmath>

#include "platform/runtime/date.h"
#include "platform/text/number.h"

namespace runtime {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a run of digits as a bounded number; false when there is none.
bool readNumber(std::string_view s, std::size_t& i, int& out) {
  if (i >= s.size() || !isDigit(s[i])) return false;
  long v = 0;
  while (i < s.size() && isDigit(s[i])) {
    v = v * 10 + (s[i] - '0');
    if (v > kMaxPictureWidth) return false;
    ++i;
  }
  out = static_cast<int>(v);
  return true;
}

std::string groupThousands(std::string_view digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// The rounded figure laid out at the picture's width; nullopt when it does not fit.
std::optional<std::string> layOut(const text::RoundedDecimal& rounded, int places, bool group,
                                  const NumberPicture& picture) {
  std::string digits = rounded.digits;
  const auto need = static_cast<std::size_t>(places) + 1;
  if (digits.size() < need) digits.insert(0, need - digits.size(), '0');
  const std::size_t intLength = digits.size() - static_cast<std::size_t>(places);
  std::string core = group ? groupThousands(std::string_view(digits).substr(0, intLength))
                           : digits.substr(0, intLength);
  if (places > 0) {
    core.push_back('.');
    core.append(digits, intLength);
  }
  std::string prefix;
  if (rounded.negative) prefix.push_back('-');
  if (picture.currency) prefix.push_back('$');
  const auto width = static_cast<std::size_t>(picture.width);
  const std::size_t length = prefix.size() + core.size();
  if (length > width) return std::nullopt;
  const std::size_t pad = width - length;
  if (picture.fill == '0') return prefix + std::string(pad, '0') + core;
  const char padChar = picture.fill == '*' ? '*' : ' ';
  return std::string(pad, padChar) + prefix + core;
}

}  // namespace

std::optional<NumberPicture> parseNumberPicture(std::string_view s) {
  NumberPicture p;
  std::size_t i = 0;
  if (i >= s.size() || (s[i] != 'N' && s[i] != 'n')) return std::nullopt;
  ++i;
  if (i < s.size() && s[i] == '$') p.currency = true, ++i;
  if (i < s.size() && s[i] == '-') p.leadingMinus = true, ++i;
  if (i < s.size() && (s[i] == '_' || s[i] == '*')) {
    p.fill = s[i++];
  } else if (i + 1 < s.size() && s[i] == '0' && isDigit(s[i + 1])) {
    p.fill = '0';
    ++i;
  }
  if (!readNumber(s, i, p.width) || p.width == 0) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!readNumber(s, i, p.places)) return std::nullopt;
  }
  if (i < s.size() && (s[i] == 'b' || s[i] == 'B')) p.blankWhenZero = true, ++i;
  if (i != s.size()) return std::nullopt;
  return p;
}

std::string formatNumber(double value, const NumberPicture& picture) {
  const auto width = static_cast<std::size_t>(picture.width);
  if (!std::isfinite(value)) return std::string(width, '#');
  const auto rounded = text::roundDecimal(value, picture.places);
  if (picture.blankWhenZero && rounded.digits == "0") return std::string(width, ' ');
  const bool group = picture.fill != '0' && picture.fill != '_';
  if (group) {
    if (auto out = layOut(rounded, picture.places, true, picture)) return *out;
  }
  for (int places = picture.places; places >= 0; --places) {
    const auto r = places == picture.places ? rounded : text::roundDecimal(value, places);
    if (auto out = layOut(r, places, false, picture)) return *out;
  }
  return std::string(width, '#');
}

std::string format(double value, std::string_view picture) {
  if (picture == "D5" || picture == "d5") return formatDateShort(value);
  if (picture == "D6" || picture == "d6") return formatDateLong(value);
  if (const auto p = parseNumberPicture(picture)) return formatNumber(value, *p);
  return text::numberText(value);
}

}  // namespace runtime
