#include <cmath>
#include <string_view>

#include "platform/doc/colors.h"
#include "platform/doc/objects.h"
#include "platform/doc/underline.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

constexpr std::int64_t kPageBreak = 7;
constexpr std::int64_t kStoryUnit = 6;
constexpr std::int64_t kToggle = 9999998;

// The selection, its font and its paragraph format always act where the insertion point of
// the active document is at the moment of the call (main text, header or footer).
class SessionObject : public ole::AutomationObject {
 public:
  explicit SessionObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}

 protected:
  Document* document() const { return s_->active.get(); }
  Story* story() const { return s_->active ? &s_->active->activeStory() : nullptr; }
  std::shared_ptr<Session> s_;
};

std::optional<bool> switched(const Value& value, bool current) {
  const auto v = integerOf(value);
  if (!v) return std::nullopt;
  if (*v == kToggle) return !current;
  return *v != 0;
}

class FontObject : public SessionObject {
 public:
  using SessionObject::SessionObject;
  std::string typeName() const override { return "Font"; }

  Result invoke(std::string_view m, const Args& args) override {
    Story* st = story();
    if (!st || !args.empty()) return std::nullopt;
    const CharFormat& f = st->format();
    if (m == "NAME") return Value(f.font);
    if (m == "SIZE") return Value(f.halfPoints / 2.0);
    if (m == "BOLD") return Value(f.bold ? -1 : 0);
    if (m == "ITALIC") return Value(f.italic ? -1 : 0);
    if (m == "UNDERLINE") return Value(f.underline);
    if (m == "COLOR") return Value(f.color ? static_cast<std::int64_t>(*f.color) : kAutomaticColor);
    if (m == "COLORINDEX") return Value(f.color ? indexOfColor(*f.color) : 0);
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    Story* st = story();
    if (!st || !args.empty()) return false;
    CharFormat f = st->format();
    if (!change(m, value, f)) return false;
    st->changeFormat([&](CharFormat& current) { current = f; });
    return true;
  }

 private:
  static bool change(std::string_view m, const Value& value, CharFormat& f) {
    if (m == "NAME") {
      const auto name = textOf(value);
      if (!name) return false;
      const std::string_view clipped = text::clip(*name);
      if (clipped.empty()) return false;
      for (char c : clipped)
        if (static_cast<unsigned char>(c) < 32) return false;
      f.font = std::string(clipped);
      return true;
    }
    if (m == "SIZE") {
      const auto points = numberOf(value);
      if (!points || *points < 1 || *points > 1638) return false;
      f.halfPoints = static_cast<int>(std::nearbyint(*points * 2));
      return true;
    }
    if (m == "BOLD" || m == "ITALIC") {
      bool& flag = m == "BOLD" ? f.bold : f.italic;
      const auto on = switched(value, flag);
      if (!on) return false;
      flag = *on;
      return true;
    }
    if (m == "UNDERLINE") {
      auto style = integerOf(value);
      if (style && *style == -1) style = 1;  // True: a single line
      if (!style || std::llabs(*style) > 1000 || !underlineName(static_cast<int>(*style)))
        return false;
      f.underline = static_cast<int>(*style);
      return true;
    }
    if (m == "COLOR") {
      const auto rgb = integerOf(value);
      if (!rgb) return false;
      if (*rgb == kAutomaticColor) {
        f.color.reset();
        return true;
      }
      if (*rgb < 0 || *rgb > 0xFFFFFF) return false;
      f.color = static_cast<std::uint32_t>(*rgb);
      return true;
    }
    if (m == "COLORINDEX") {
      const auto index = integerOf(value);
      if (!index || *index < 0 || *index > 16) return false;
      f.color = colorOfIndex(static_cast<int>(*index));  // 0: automatic
      return true;
    }
    return false;
  }
};

class ParagraphFormatObject : public SessionObject {
 public:
  using SessionObject::SessionObject;
  std::string typeName() const override { return "ParagraphFormat"; }

  Result invoke(std::string_view m, const Args& args) override {
    Story* st = story();
    if (!st || !args.empty() || m != "ALIGNMENT") return std::nullopt;
    return Value(st->alignment());
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    Story* st = story();
    if (!st || !args.empty() || m != "ALIGNMENT") return false;
    const auto a = integerOf(value);
    if (!a || *a < kLeft || *a > kDistribute) return false;
    st->setAlignment(static_cast<int>(*a));
    return true;
  }
};

class SelectionObject : public SessionObject {
 public:
  using SessionObject::SessionObject;
  std::string typeName() const override { return "Selection"; }

  Result invoke(std::string_view m, const Args& args) override {
    Document* d = document();
    if (!d) return std::nullopt;
    Story& st = d->activeStory();
    const bool inMain = d->seek == StoryId::Main;
    if (m == "TYPETEXT") {
      const Value* arg = argument(args, 0);
      const auto text = arg ? textOf(*arg) : std::nullopt;
      if (!text || args.size() != 1) return std::nullopt;
      st.typeText(*text, inMain);
      return Value();
    }
    if (m == "TYPEPARAGRAPH" && args.empty()) {
      st.endParagraph();
      return Value();
    }
    if (m == "INSERTBREAK") {
      // Only the page break, and only in the main text: a header or footer has no pages.
      const Value* arg = argument(args, 0);
      const auto type = arg ? integerOf(*arg) : std::optional<std::int64_t>(kPageBreak);
      if (args.size() > 1 || type != kPageBreak || !inMain) return std::nullopt;
      st.insertPageBreak();
      return Value();
    }
    if (m == "HOMEKEY") {
      const Value* unit = argument(args, 0);
      const Value* extend = argument(args, 1);
      if (!unit || integerOf(*unit) != kStoryUnit || args.size() > 2) return std::nullopt;
      if (extend && integerOf(*extend) != 0) return std::nullopt;  // selecting is not kept
      return Value(static_cast<std::int64_t>(st.home()));
    }
    if (m == "ENDKEY") {
      const Value* unit = argument(args, 0);
      const Value* extend = argument(args, 1);
      if (!unit || integerOf(*unit) != kStoryUnit || args.size() > 2) return std::nullopt;
      if (extend && integerOf(*extend) != 0) return std::nullopt;
      return Value(static_cast<std::int64_t>(st.end()));
    }
    if (!args.empty()) return std::nullopt;
    if (m == "FONT") return Value(ole::ObjectPtr(std::make_shared<FontObject>(s_)));
    if (m == "PARAGRAPHFORMAT")
      return Value(ole::ObjectPtr(std::make_shared<ParagraphFormatObject>(s_)));
    return std::nullopt;
  }

  bool put(std::string_view, const Args&, const Value&) override { return false; }
};

}  // namespace

ole::ObjectPtr makeSelection(std::shared_ptr<Session> session) {
  return std::make_shared<SelectionObject>(std::move(session));
}

}  // namespace doc
