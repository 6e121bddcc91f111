/*
 * Converts automation values to numbers, whole numbers, truth values and texts as the spreadsheet
 * does. numberOf is the base: true counts as -1 and false as 0, short digit texts are read
 * directly, truth words come next and other texts go to plainNumber. integerOf and truthOf build
 * on it, and arg treats a missing and an empty argument alike.
 */
#include "platform/sheet/args.h"

#include <algorithm>
#include <cmath>

#include "platform/sheet/cell_value.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace sheet {

namespace {

std::optional<bool> truthWord(const std::string& s) {
  std::string_view v = s;
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  // Most values are figures: only a text as long as a truth word is upper-cased.
  if (v.size() != 4 && v.size() != 5) return std::nullopt;
  const std::string up = text::upper(v);
  if (up == "TRUE") return true;
  if (up == "FALSE") return false;
  return std::nullopt;
}

}  // namespace

std::optional<double> numberOf(const ole::Value& v) {
  if (const auto* b = std::get_if<bool>(&v.v)) return *b ? -1.0 : 0.0;
  if (const auto* i = std::get_if<std::int64_t>(&v.v)) return double(*i);
  if (const auto* d = std::get_if<double>(&v.v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v.v)) {
    // Codes and counts are mostly given as a few digits.
    if (!s->empty() && s->size() <= 9 &&
        std::all_of(s->begin(), s->end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // At most nine digits keep n below 10^9, so the loop cannot overflow and plainNumber is
      // skipped for the common case.
      std::int64_t n = 0;
      for (const char c : *s) n = n * 10 + (c - '0');
      return double(n);
    }
    if (const auto t = truthWord(*s)) return *t ? -1.0 : 0.0;
    return plainNumber(*s);
  }
  return std::nullopt;
}

std::optional<std::int64_t> integerOf(const ole::Value& v) {
  const auto d = numberOf(v);
  // Fractions, non-finite values and magnitudes above 4e18 are refused, which keeps the cast
  // inside int64; "2" or 2.0 gives 2.
  if (!d || !std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) > 4e18) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

std::optional<bool> truthOf(const ole::Value& v) {
  // Truth words come first, so "False" is false; anything else is true when its number is nonzero,
  // so "0" is false and -1 true.
  if (const auto* s = std::get_if<std::string>(&v.v))
    if (const auto t = truthWord(*s)) return *t;
  const auto d = numberOf(v);
  if (!d) return std::nullopt;
  return *d != 0;
}

std::optional<std::string> textOf(const ole::Value& v) {
  if (v.isObject()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&v.v)) return *s;
  if (const auto* b = std::get_if<bool>(&v.v)) return std::string(*b ? "True" : "False");
  if (const auto* i = std::get_if<std::int64_t>(&v.v)) return text::numberText(*i);
  if (const auto* d = std::get_if<double>(&v.v)) return text::numberText(*d);
  // A value of none of these kinds gives an empty text.
  return std::string();
}

const ole::Value* arg(const ole::Args& args, std::size_t i) {
  // An empty value counts as missing, just like a null slot or an index past the end.
  if (i >= args.size() || !args[i] || args[i]->isEmpty()) return nullptr;
  return &*args[i];
}

}  // namespace sheet
