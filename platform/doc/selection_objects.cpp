/*
 * Implements the automation objects behind Selection: the selection itself and its Font,
 * ParagraphFormat and Cells. Each is a SessionObject that looks up the active document and its
 * active story on every call instead of holding one. They therefore follow the insertion point as
 * the active document or story changes. Method names are matched against uppercase strings. A call
 * that does not fit answers nullopt or false; calls whose failure needs explaining also go through
 * Session::refuse. makeSelection is the only function here that is visible outside this file.
 */
#include <cmath>
#include <string_view>

#include "platform/doc/colors.h"
#include "platform/doc/cursor.h"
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
constexpr std::int64_t kGoToBookmark = -1;
constexpr std::int64_t kByTabs = 1;
constexpr std::int64_t kByCommas = 2;
// Passed to a boolean font property, this value flips the current state instead of setting it.
constexpr std::int64_t kToggle = 9999998;

// The selection, its font and its paragraph format always act where the insertion point of
// the active document is at the moment of the call (main text, header or footer).
class SessionObject : public ole::AutomationObject {
 public:
  explicit SessionObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}

 protected:
  // Both are null when no document is active, and each method checks this before using them.
  Document* document() const { return s_->active.get(); }
  Story* story() const { return s_->active ? &s_->active->activeStory() : nullptr; }
  std::shared_ptr<Session> s_;
};

// Answers nullopt for a value that is not an integer. The toggle value inverts `current`, and any
// other nonzero value means on, so True (-1) and 1 both set the flag.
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
    // Getters read the format at the insertion point. Bold and italic answer -1 for True and 0 for
    // False, and a size of 21 half-points answers 10.5.
    const CharFormat& f = st->format();
    if (m == "NAME") return Value(f.font.str());
    if (m == "SIZE") return Value(f.halfPoints / 2.0);
    if (m == "BOLD") return Value(f.bold ? -1 : 0);
    if (m == "ITALIC") return Value(f.italic ? -1 : 0);
    if (m == "UNDERLINE") return Value(f.underline);
    // Without an explicit color, COLOR answers kAutomaticColor and COLORINDEX answers 0.
    if (m == "COLOR") return Value(f.color ? static_cast<std::int64_t>(*f.color) : kAutomaticColor);
    if (m == "COLORINDEX") return Value(f.color ? indexOfColor(*f.color) : 0);
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    Story* st = story();
    if (!st || !args.empty()) return false;
    // Works on a copy: exactly one property is changed, and the copy reaches changeFormat only if
    // that change is accepted. A rejected value leaves the story untouched.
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
      // A name that clips to nothing, or that holds a control character such as a tab, is refused.
      const std::string_view clipped = text::clip(*name);
      if (clipped.empty()) return false;
      for (char c : clipped)
        if (static_cast<unsigned char>(c) < 32) return false;
      f.font = std::string(clipped);
      return true;
    }
    if (m == "SIZE") {
      const auto points = numberOf(value);
      // Accepts 1 to 1638 points and stores them as rounded half-points: 10.3 points becomes 20.6,
      // stored as 21.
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
      // Any other value must lie within ±1000 and have a name from underlineName; the range check
      // comes before the cast to int.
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
      // An explicit color must fit in 24 bits, from 0 to 0xFFFFFF.
      if (*rgb < 0 || *rgb > 0xFFFFFF) return false;
      f.color = static_cast<std::uint32_t>(*rgb);
      return true;
    }
    if (m == "COLORINDEX") {
      const auto index = integerOf(value);
      // Only indexes 0 through 16 are accepted.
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
    // Any value from kLeft through kDistribute is stored as it is.
    if (!a || *a < kLeft || *a > kDistribute) return false;
    st->setAlignment(static_cast<int>(*a));
    return true;
  }
};

// Selection.Cells: AutoFit makes every table the selection touches fit its contents.
class CellsObject : public SessionObject {
 public:
  using SessionObject::SessionObject;
  std::string typeName() const override { return "Cells"; }
  Result invoke(std::string_view m, const Args& args) override {
    Story* st = story();
    if (!st || m != "AUTOFIT" || !args.empty()) return std::nullopt;
    // Looks at every paragraph from the one holding the selection's start to the one holding its
    // end, both included. Each paragraph in a cell marks its table for auto-fit, so a table
    // touched by several paragraphs is simply set again.
    const std::size_t first = st->locate(st->selectionStart()).first;
    const std::size_t last = st->locate(st->selectionEnd()).first;
    bool any = false;
    for (std::size_t i = first; i <= last && i < st->paragraphs().size(); ++i) {
      if (const auto& cell = st->paragraphs()[i].cell) {
        st->setAutoFit(cell->table, true);
        any = true;
      }
    }
    if (!any) s_->refuse("Cannot fit the cells: the selection is not in a table");
    // On success the call answers an empty Value; after a refusal it answers nullopt.
    return any ? Result(Value()) : std::nullopt;
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }
};

class SelectionObject : public SessionObject {
 public:
  using SessionObject::SessionObject;
  std::string typeName() const override { return "Selection"; }

  Result invoke(std::string_view m, const Args& args) override {
    Document* d = document();
    if (!d) return std::nullopt;
    Story& st = d->activeStory();
    // inMain decides whether a page break is allowed, and is passed on to typing and pasting.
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
      // With no Type, a page break is assumed. A non-integer Type, another type, a second argument
      // or a header or footer all answer nullopt without a refusal.
      const auto type = arg ? integerOf(*arg) : std::optional<std::int64_t>(kPageBreak);
      if (args.size() > 1 || type != kPageBreak || !inMain) return std::nullopt;
      st.insertPageBreak();
      return Value();
    }
    if (m == "HOMEKEY" || m == "ENDKEY") {
      const Value* unit = argument(args, 0);
      // HomeKey(Unit, Extend): the unit defaults to a line, and a missing Extend means the cursor
      // moves without extending the selection. The answer is the count homeOrEnd reports.
      const auto u = unit ? integerOf(*unit) : std::optional<std::int64_t>(kLineUnit);
      const auto extend = flagArg(args, 1);
      if (!u || !extend || args.size() > 2) return std::nullopt;
      const auto moved = homeOrEnd(st, m == "ENDKEY", static_cast<int>(*u), *extend);
      if (!moved) return std::nullopt;
      return Value(static_cast<std::int64_t>(*moved));
    }
    if (const auto dir = directionOf(m)) {
      // MoveUp(Unit, Count, Extend): lines by default up and down, characters sideways.
      const bool vertical = *dir == Direction::Up || *dir == Direction::Down;
      const Value* unit = argument(args, 0);
      const Value* count = argument(args, 1);
      const auto u =
          unit ? integerOf(*unit) : std::optional<std::int64_t>(vertical ? kLineUnit : 1);
      // The count defaults to 1. The answer is whatever moveSelection reports as moved, and
      // nullopt when it cannot move.
      const auto n = count ? integerOf(*count) : std::optional<std::int64_t>(1);
      const auto extend = flagArg(args, 2);
      if (!u || !n || !extend || args.size() > 3) return std::nullopt;
      const auto moved = moveSelection(st, *dir, static_cast<int>(*u), *n, *extend);
      if (!moved) return std::nullopt;
      return Value(static_cast<std::int64_t>(*moved));
    }
    if (m == "GOTO") return goTo(*d, args);
    if (m == "CONVERTTOTABLE") return convertToTable(st, args);
    if (!args.empty()) return std::nullopt;
    if (m == "COPY" || m == "CUT") {
      // Copy and Cut need a non-empty selection. The clipboard is replaced with a copy of the
      // span, and Cut then erases it; Story::erase collapses the selection to its start.
      const std::size_t from = st.selectionStart(), to = st.selectionEnd();
      if (from == to) {
        s_->refuse("Cannot " + std::string(m == "COPY" ? "copy" : "cut") + ": nothing is selected");
        return std::nullopt;
      }
      s_->clipboard = copySpan(st, from, to);
      if (m == "CUT") st.erase(from, to);
      return Value();
    }
    if (m == "PASTE") {
      if (!s_->clipboard) {
        s_->refuse("Cannot paste: nothing was copied or cut");
        return std::nullopt;
      }
      // The clipboard is not cleared, so the same content can be pasted again and again.
      pasteContent(st, *s_->clipboard, inMain);
      return Value();
    }
    if (m == "FIND") return Value(makeFind(s_, nullptr));
    if (m == "START") return Value(static_cast<std::int64_t>(st.selectionStart()));
    if (m == "END") return Value(static_cast<std::int64_t>(st.selectionEnd()));
    if (m == "TEXT") {
      // With nothing selected, Text answers the single character after the insertion point. At the
      // story's last position, that character is the final paragraph mark '\r'.
      if (st.selectionStart() == st.selectionEnd())
        return Value(st.text(st.position(), st.position() + 1));
      return Value(st.text(st.selectionStart(), st.selectionEnd()));
    }
    if (m == "RANGE")
      return Value(makeRange(s_, s_->active, d->seek, st.selectionStart(), st.selectionEnd()));
    if (m == "INLINESHAPES") return Value(makeInlineShapes(s_));
    if (m == "CELLS") return Value(ole::ObjectPtr(std::make_shared<CellsObject>(s_)));
    if (!args.empty()) return std::nullopt;
    if (m == "FONT") return Value(ole::ObjectPtr(std::make_shared<FontObject>(s_)));
    if (m == "PARAGRAPHFORMAT")
      return Value(ole::ObjectPtr(std::make_shared<ParagraphFormatObject>(s_)));
    return std::nullopt;
  }

  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  // An absent argument answers false, a non-integer answers nullopt, and any nonzero integer
  // answers true.
  static std::optional<bool> flagArg(const Args& args, std::size_t i) {
    const Value* v = argument(args, i);
    if (!v) return false;
    const auto n = integerOf(*v);
    if (!n) return std::nullopt;
    return *n != 0;
  }

  static std::optional<Direction> directionOf(std::string_view m) {
    if (m == "MOVEUP") return Direction::Up;
    if (m == "MOVEDOWN") return Direction::Down;
    if (m == "MOVELEFT") return Direction::Left;
    if (m == "MOVERIGHT") return Direction::Right;
    return std::nullopt;
  }

  // GoTo(What, Which, Count, Name): only to a bookmark, by its name. It is looked for in the
  // story of the insertion point, then in the main text.
  Result goTo(Document& d, const Args& args) {
    const Value* what = argument(args, 0);
    const Value* nameArg = argument(args, 3);
    const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
    // Which and Count must be absent and Name must be text. What, if given, must be kGoToBookmark.
    if (argument(args, 1) || argument(args, 2) || args.size() > 4 || !name ||
        (what && integerOf(*what) != kGoToBookmark)) {
      s_->refuse("Cannot go there: only a bookmark can be gone to, by its name");
      return std::nullopt;
    }
    StoryId story = d.seek;
    const Bookmark* b = storyOf(d, story).bookmark(*name);
    if (!b && story != StoryId::Main) {
      story = StoryId::Main;
      b = d.main.bookmark(*name);
    }
    if (!b) {
      s_->refuse("Cannot go to the bookmark " + *name + ": the document has none of that name");
      return std::nullopt;
    }
    // The bookmark's ends are read before seek and the selection change. The insertion point then
    // moves to the story where the bookmark was found, with the bookmark selected.
    const std::size_t start = b->start, end = b->end;
    d.seek = story;
    storyOf(d, story).select(start, end);
    return Value(makeRange(s_, s_->active, story, start, end));
  }

  // ConvertToTable(Separator, NumRows, NumColumns, InitialColumnWidth, Format, ...): the
  // paragraphs the selection touches, split at tabs or commas; rows and columns come from the
  // text itself.
  Result convertToTable(Story& st, const Args& args) {
    const Value* sep = argument(args, 0);
    const auto separator = sep ? integerOf(*sep) : std::optional<std::int64_t>(kByTabs);
    const Value* formatArg = argument(args, 4);
    const auto format = formatArg ? integerOf(*formatArg) : std::optional<std::int64_t>(0);
    // Separator defaults to tabs and must be tabs or commas. Format must be 0 to 999 and is passed
    // on. NumRows, NumColumns and InitialColumnWidth must be absent.
    if (!separator || (*separator != kByTabs && *separator != kByCommas) || !format ||
        *format < 0 || *format > 999 || argument(args, 1) || argument(args, 2) ||
        argument(args, 3)) {
      s_->refuse("Cannot make the table: only lines split at tabs or commas can become one");
      return std::nullopt;
    }
    const std::size_t from = st.selectionStart(), to = st.selectionEnd();
    const std::size_t first = st.locate(from).first;
    auto [last, offset] = st.locate(to);
    // A selection that ends at offset 0 of a paragraph does not take that paragraph in. Selecting
    // the whole of paragraph 2 ends at the start of paragraph 3, so `last` drops back to 2.
    if (to > from && offset == 0) --last;
    if (!st.convertToTable(first, last, *separator == kByTabs ? '\t' : ',',
                           static_cast<int>(*format))) {
      s_->refuse("Cannot make the table: the lines selected are already in a table");
      return std::nullopt;
    }
    return Value();
  }
};

}  // namespace

ole::ObjectPtr makeSelection(std::shared_ptr<Session> session) {
  return std::make_shared<SelectionObject>(std::move(session));
}

}  // namespace doc
