// Value coercions, as automation converts between its variant types.
#include <cmath>

#include "platform/ole/automation.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace ole {

namespace {

// "True"/"False" in any letter case, with blanks around: automation reads them as booleans.
std::optional<bool> booleanWord(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Only spaces are trimmed, so a tab next to the word leaves it unmatched.
  const std::string up = text::upper(s);
  if (up == "TRUE") return true;
  if (up == "FALSE") return false;
  return std::nullopt;
}

}  // namespace

double Value::number() const {
  struct Visitor {
    double operator()(std::monostate) const { return 0.0; }
    // True converts to -1, as an automation boolean does, so SIZE := true stores -1.
    double operator()(bool b) const { return b ? -1.0 : 0.0; }
    double operator()(std::int64_t i) const { return static_cast<double>(i); }
    double operator()(double d) const { return d; }
    double operator()(const std::string& s) const {
      // Boolean words are checked before parsing, so "False" gives 0 and "true" gives -1 rather
      // than whatever text::toNumber would answer.
      if (const auto b = booleanWord(s)) return *b ? -1.0 : 0.0;
      return text::toNumber(s);
    }
    // An object counts as 0.
    double operator()(const ObjectPtr&) const { return 0.0; }
  };
  return std::visit(Visitor{}, v);
}

std::string Value::text() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(std::int64_t i) const { return text::numberText(i); }
    std::string operator()(double d) const { return text::numberText(d); }
    std::string operator()(const std::string& s) const { return s; }
    // An object shows as its type name, such as "Font", and a null object as empty text.
    std::string operator()(const ObjectPtr& o) const { return o ? o->typeName() : std::string(); }
  };
  return std::visit(Visitor{}, v);
}

bool Value::truth() const {
  struct Visitor {
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool b) const { return b; }
    bool operator()(std::int64_t i) const { return i != 0; }
    // NaN counts as false, even though NaN != 0 holds.
    bool operator()(double d) const { return d != 0.0 && !std::isnan(d); }
    bool operator()(const std::string& s) const {
      if (const auto b = booleanWord(s)) return *b;
      // Other text is true only when text::toNumber of it is nonzero.
      return text::toNumber(s) != 0.0;
    }
    bool operator()(const ObjectPtr& o) const { return o != nullptr; }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace ole
