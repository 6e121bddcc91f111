/*
 * Reads and writes the Font and Interior properties of a range. Each read asks uniform for one
 * style member across the area. Each write checks the value, builds a single StyleEdit and applies
 * it to the whole area with one restyle, so a refused value leaves every cell as it was. Calls
 * with arguments are refused. Font and fill colours share colorIndex, which stores "automatic" or
 * "none" as 0.
 */
#include "platform/sheet/args.h"
#include "platform/sheet/objects.h"

namespace sheet {

namespace {

// Colour index as written: 1..56 of the palette; 0 and the "automatic"/"none" codes clear it.
std::optional<std::uint8_t> colorIndex(const ole::Value& v) {
  const auto n = integerOf(v);
  if (!n) return std::nullopt;
  // For example, -4105 and -4142 store 0, 56 stores 56, and 57 is refused.
  if (*n == 0 || *n == -4105 || *n == -4142) return std::uint8_t(0);
  if (*n < 1 || *n > 56) return std::nullopt;
  return std::uint8_t(*n);
}

}  // namespace

ole::Result FontObject::invoke(std::string_view m, const ole::Args& args) {
  // Indexed forms such as Font.Bold(1) are not answered.
  if (!args.empty()) return std::nullopt;
  const Worksheet& ws = *sheet_;
  if (m == "BOLD") return uniform(ws, area_, [](const Style& s) { return ole::Value(s.bold); });
  if (m == "ITALIC") return uniform(ws, area_, [](const Style& s) { return ole::Value(s.italic); });
  if (m == "UNDERLINE")
    return uniform(ws, area_, [](const Style& s) { return ole::Value(int(s.underline)); });
  if (m == "SIZE") return uniform(ws, area_, [](const Style& s) { return ole::Value(s.fontSize); });
  if (m == "NAME") return uniform(ws, area_, [](const Style& s) { return ole::Value(s.fontName); });
  if (m == "COLORINDEX")
    return uniform(ws, area_, [](const Style& s) {
      // A stored 0 reads back as -4105, so writing 0, -4105 or -4142 all read back as -4105.
      return ole::Value(s.fontColor ? int(s.fontColor) : -4105);
    });
  return std::nullopt;
}

bool FontObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  if (!args.empty()) return false;
  StyleEdit edit;
  if (m == "BOLD" || m == "ITALIC") {
    const auto t = truthOf(value);
    if (!t) return false;
    // The truth value travels in the edit's number as 1.0 or 0.0.
    edit = {m == "BOLD" ? StyleEdit::Member::Bold : StyleEdit::Member::Italic, double(*t), {}};
  } else if (m == "UNDERLINE") {
    const auto n = integerOf(value);
    // The range check comes before narrowing to int, so a value beyond the short range is refused
    // instead of being cut down.
    const auto u = n && *n >= -32768 && *n <= 32767 ? underlineFromCode(int(*n)) : std::nullopt;
    if (!u) return false;
    edit = {StyleEdit::Member::Underline, double(*u), {}};
  } else if (m == "SIZE") {
    const auto n = numberOf(value);
    // The test is written negated so that a NaN size is refused as well; 1 and 409 are both
    // accepted.
    if (!n || !(*n >= 1 && *n <= 409)) return false;
    edit = {StyleEdit::Member::FontSize, *n, {}};
  } else if (m == "NAME") {
    auto t = textOf(value);
    // A name must have 1 to 31 characters.
    if (!t || t->empty() || t->size() > 31) return false;
    edit = {StyleEdit::Member::FontName, 0, std::move(*t)};
  } else if (m == "COLORINDEX") {
    const auto c = colorIndex(value);
    if (!c) return false;
    edit = {StyleEdit::Member::FontColor, double(*c), {}};
  } else {
    return false;
  }
  sheet_->restyle(area_, edit);
  return true;
}

ole::Result InteriorObject::invoke(std::string_view m, const ole::Args& args) {
  if (!args.empty() || m != "COLORINDEX") return std::nullopt;
  return uniform(*sheet_, area_,
                 [](const Style& s) { return ole::Value(s.fillColor ? int(s.fillColor) : -4142); });
}

bool InteriorObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  if (!args.empty() || m != "COLORINDEX") return false;
  const auto c = colorIndex(value);
  if (!c) return false;
  sheet_->restyle(area_, StyleEdit{StyleEdit::Member::FillColor, double(*c), {}});
  return true;
}

}  // namespace sheet
