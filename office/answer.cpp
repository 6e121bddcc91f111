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
  std::string body;
  if (i < s.size() && s[i] == '-') {
    body += '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  while (i < s.size() && isDigit(s[i])) body += s[i++];
  if (i == digitsStart) return 0;
  if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && isDigit(s[i + 1])) {
    body += '.';
    ++i;
    while (i < s.size() && isDigit(s[i])) body += s[i++];
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
    const std::size_t expDigits = j;
    while (j < s.size() && isDigit(s[j])) exponent += s[j++];
    if (j > expDigits) body += exponent;
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) return 0;
  if (ec != std::errc()) return 0;
  return text::toLong(std::trunc(value));
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

}  // namespace office
