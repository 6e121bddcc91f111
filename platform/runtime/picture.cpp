/*
 * Formats a number by a picture. format sends D5 and D6 to the date pictures, parses N pictures
 * with parseNumberPicture and hands them to formatNumber, and prints any other picture as plain
 * number text. formatNumber rounds once and tries layOut with commas. If that does not fit, it
 * tries without commas at fewer and fewer decimal places, and fills the width with "#" when
 * nothing fits.
 */
#include "platform/runtime/picture.h"

#include <algorithm>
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
    // Checked after each digit, so the long never overflows and an oversized width is refused.
    if (v > kMaxPictureWidth) return false;
    ++i;
  }
  out = static_cast<int>(v);
  return true;
}

// The rounded figure laid out at the picture's width, built in one text; nullopt when it does
// not fit.
std::optional<std::string> layOut(const text::RoundedDecimal& rounded, int places, bool group,
                                  const NumberPicture& picture) {
  const std::string& d = rounded.digits;
  const auto decimals = static_cast<std::size_t>(places);
  // The digits with leading zeros up to one before the point.
  const std::size_t total = std::max(d.size(), decimals + 1);
  const std::size_t zeros = total - d.size();
  const auto digit = [&](std::size_t i) { return i < zeros ? '0' : d[i - zeros]; };
  const std::size_t intLength = total - decimals;
  // For digits "123456" at 2 places: intLength 4, one comma and core 8, giving "1,234.56".
  const std::size_t commas = group ? (intLength - 1) / 3 : 0;
  const std::size_t core = intLength + commas + (places > 0 ? 1 + decimals : 0);
  const std::size_t length = (rounded.negative ? 1 : 0) + (picture.currency ? 1 : 0) + core;
  const auto width = static_cast<std::size_t>(picture.width);
  if (length > width) return std::nullopt;
  std::string out;
  out.reserve(width);
  const auto prefix = [&] {
    if (rounded.negative) out.push_back('-');
    if (picture.currency) out.push_back('$');
  };
  // With fill '0' the sign and "$" come before the padding (-1.5 in width 7 gives "-001.50");
  // otherwise they come after it ("  -1.50").
  if (picture.fill == '0') {
    prefix();
    out.append(width - length, '0');
  } else {
    out.append(width - length, picture.fill == '*' ? '*' : ' ');
    prefix();
  }
  for (std::size_t i = 0; i < intLength; ++i) {
    if (group && i > 0 && (intLength - i) % 3 == 0) out.push_back(',');
    out.push_back(digit(i));
  }
  if (places > 0) {
    out.push_back('.');
    for (std::size_t i = intLength; i < total; ++i) out.push_back(digit(i));
  }
  return out;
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
  // '0' and '_' fills are never grouped; apart from that, '_' pads with blanks just as the default
  // does.
  const bool group = picture.fill != '0' && picture.fill != '_';
  if (group) {
    if (auto out = layOut(rounded, picture.places, true, picture)) return *out;
  }
  text::RoundedDecimal fewer;
  // 1234.56 in "N*7.2" needs 8 characters with its comma, so it is tried again without the comma,
  // where "1234.56" fits at 2 places.
  for (int places = picture.places; places >= 0; --places) {
    const text::RoundedDecimal& r =
        places == picture.places ? rounded : (fewer = text::roundDecimal(value, places));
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
