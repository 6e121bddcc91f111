/*
 * Turns automation values into numbers, integers and texts. Booleans become -1 or 0, strings are
 * parsed as numbers after trimming, and integerOf rounds what numberOf gives.
 */
#include "platform/doc/values.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc {

namespace {

std::optional<double> parseNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  s = text::clip(s);
  const std::string up = text::upper(s);
  // Comparing the upper-cased text makes the words case-insensitive, so "true", "True" and "TRUE"
  // all give -1.
  if (up == "TRUE") return -1.0;
  if (up == "FALSE") return 0.0;
  // from_chars does not accept a leading '+', so one is removed here: "+5" gives 5, while "++5"
  // still fails.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The number must use up the whole remaining text. "12abc" stops at 'a' and gives nullopt, as do
  // empty text, an out-of-range value and "inf".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d))
    return std::nullopt;
  return d;
}

}  // namespace

std::optional<double> numberOf(const ole::Value& value) {
  if (const auto* b = std::get_if<bool>(&value.v)) return *b ? -1.0 : 0.0;
  if (const auto* i = std::get_if<std::int64_t>(&value.v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value.v))
    return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
  if (const auto* s = std::get_if<std::string>(&value.v)) return parseNumber(*s);
  return std::nullopt;
}

std::optional<std::int64_t> integerOf(const ole::Value& value) {
  const std::optional<double> d = numberOf(value);
  // Magnitudes above 9e15 are refused, so the double still holds whole numbers exactly and the
  // cast cannot overflow. Under the default rounding mode nearbyint rounds half to even: 2.5 gives
  // 2 and 3.5 gives 4.
  if (!d || std::fabs(*d) > 9.0e15) return std::nullopt;
  return static_cast<std::int64_t>(std::nearbyint(*d));
}

std::optional<std::string> textOf(const ole::Value& value) {
  if (const auto* s = std::get_if<std::string>(&value.v)) return *s;
  if (const auto* b = std::get_if<bool>(&value.v)) return std::string(*b ? "True" : "False");
  if (const auto* i = std::get_if<std::int64_t>(&value.v)) return text::numberText(*i);
  if (const auto* d = std::get_if<double>(&value.v)) return text::numberText(*d);
  return std::nullopt;
}

const ole::Value* argument(const ole::Args& args, std::size_t i) {
  // A missing slot, a null slot and a slot holding an empty value all come back as nullptr, so
  // callers treat them alike as an omitted argument.
  if (i >= args.size() || !args[i]) return nullptr;
  const ole::Value& v = *args[i];
  return v.isEmpty() ? nullptr : &v;
}

}  // namespace doc
