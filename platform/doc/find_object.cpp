// Selection.Find and Range.Find: the search settings, Execute, and replacing.
#include <algorithm>

#include "platform/doc/objects.h"
#include "platform/doc/values.h"
#include "platform/doc/wildcard.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// Execute(FindText, MatchCase, MatchWholeWord, MatchWildcards, MatchSoundsLike,
// MatchAllWordForms, Forward, Wrap, Format, ReplaceWith, Replace).
constexpr std::size_t kArgReplaceWith = 9;
// Execute's arguments are read by position in the order listed above; Replace may be 0 (none),
// kReplaceOne or kReplaceAll, and any other value makes Execute fail.
constexpr std::size_t kArgReplace = 10;
constexpr std::int64_t kReplaceOne = 1;
constexpr std::int64_t kReplaceAll = 2;
// Only this Wrap value makes a search go round: 0 and 2 both stop at the end of the span, because
// the options compare Wrap for equality with it.
constexpr int kWrapContinue = 1;

// "^p" a paragraph mark, "^t" a tab, "^l" a line break, "^^" a caret; in a replacement "^&"
// is the text found.
std::string special(std::string_view s, std::string_view found = {}) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A caret that ends the string is kept as a plain caret. Otherwise it and the next character
    // are read as one code. For example, "a^pb" becomes "a\rb", and an unknown code such as "^q"
    // is kept as both characters.
    if (s[i] != '^' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // The pre-increment makes the loop go on after the code letter, so that letter is never copied
    // on its own.
    const char c = s[++i];
    if (c == 'p' || c == 'P')
      out += '\r';
    else if (c == 't' || c == 'T')
      out += '\t';
    else if (c == 'l' || c == 'L')
      out += '\v';
    else if (c == '^')
      out += '^';
    else if (c == '&')
      out += found;
    else
      out += std::string{'^', c};
  }
  return out;
}

// A wildcard replacement: `\1` to `\9` the text of the groups, `\\` a backslash, and the
// rest as in any replacement.
std::string expanded(std::string_view with, std::string_view text,
                     const WildcardPattern::Match& m) {
  // The whole match, which "^&" stands for in the literal pieces between group references.
  const std::string_view found = text.substr(m.start, m.end - m.start);
  std::string out;
  std::size_t literal = 0;
  // The loop stops one short of the end, so a lone trailing backslash stays in the literal tail. A
  // backslash before anything other than a digit or a backslash is left in the literal for
  // special(). For example, with "\2-\1" and groups "ab" and "cd", the result is "cd-ab".
  for (std::size_t i = 0; i + 1 < with.size(); ++i) {
    if (with[i] != '\\') continue;
    const char d = with[i + 1];
    if (d != '\\' && (d < '1' || d > '9')) continue;
    out += special(with.substr(literal, i - literal), found);
    if (d == '\\') {
      out += '\\';
    } else if (const auto& g = m.groups[d - '0']) {
      out += text.substr(g->first, g->second - g->first);
    }
    // The next literal begins after the digit or the second backslash, which is i + 2 before this
    // increment.
    literal = ++i + 1;
  }
  return out + special(with.substr(literal), found);
}

// The story's text as searches see it: each paragraph followed by its mark.
std::string searchText(const Story& st) {
  std::string text;
  // A mark is written as '\r', so a "^p" in the needle, turned into '\r', can match paragraph
  // ends. Offsets in this string are used directly as story positions for hits.
  for (const Paragraph& p : st.paragraphs()) text += p.text() + '\r';
  return text;
}

// An absent or non-integer argument gives nullopt, so Execute keeps the stored setting. Any
// nonzero integer counts as true.
std::optional<bool> flagAt(const Args& args, std::size_t i) {
  const Value* v = argument(args, i);
  if (!v) return std::nullopt;
  const auto n = integerOf(*v);
  if (!n) return std::nullopt;
  return *n != 0;
}

class FindObject : public ole::AutomationObject {
 public:
  FindObject(std::shared_ptr<Session> s, ole::ObjectPtr range)
      : s_(std::move(s)), range_(std::move(range)) {}
  std::string typeName() const override { return "Find"; }

  // EXECUTE is tested before the argument check because it is the only member that takes
  // arguments. Every other member is a property read with no arguments.
  Result invoke(std::string_view m, const Args& args) override {
    FindSettings& f = settings();
    if (m == "EXECUTE") return execute(args);
    if (!args.empty()) return std::nullopt;
    if (m == "CLEARFORMATTING") {
      f.format = false;
      return Value();
    }
    if (m == "TEXT") return Value(f.text);
    if (m == "FORWARD") return Value(f.forward);
    if (m == "WRAP") return Value(f.wrap);
    if (m == "FORMAT") return Value(f.format);
    if (bool* flag = flagOf(m, f)) return Value(*flag);
    return std::nullopt;
  }

  // Text needs a text value and every other property needs an integer. Wrap is only accepted from
  // 0 to 2, and the Match flags are stored as nonzero or not.
  bool put(std::string_view m, const Args& args, const Value& value) override {
    if (!args.empty()) return false;
    FindSettings& f = settings();
    if (m == "TEXT") {
      const auto t = textOf(value);
      if (!t) return false;
      f.text = *t;
      return true;
    }
    const auto n = integerOf(value);
    if (!n) return false;
    if (m == "WRAP") {
      if (*n < 0 || *n > 2) return false;
      f.wrap = static_cast<int>(*n);
      return true;
    }
    if (m == "FORWARD") {
      f.forward = *n != 0;
      return true;
    }
    if (m == "FORMAT") {
      f.format = *n != 0;
      return true;
    }
    if (bool* flag = flagOf(m, f)) {
      *flag = *n != 0;
      return true;
    }
    return false;
  }

 private:
  static bool* flagOf(std::string_view m, FindSettings& f) {
    if (m == "MATCHCASE") return &f.matchCase;
    if (m == "MATCHWHOLEWORD") return &f.wholeWord;
    if (m == "MATCHWILDCARDS") return &f.wildcards;
    if (m == "MATCHSOUNDSLIKE") return &f.soundsLike;
    if (m == "MATCHALLWORDFORMS") return &f.allWordForms;
    return nullptr;
  }

  // Selection.Find keeps its settings in the session; each Range.Find has its own.
  FindSettings& settings() { return range_ ? own_ : s_->find; }

  // Execute works on a copy of the settings, so its arguments apply to this call only and never
  // change the Find object's stored properties.
  Result execute(const Args& args) {
    FindSettings f = settings();
    if (const Value* v = argument(args, 0)) {
      const auto t = textOf(*v);
      if (!t) return std::nullopt;
      f.text = *t;
    }
    // Arguments 1 to 6 fill the targets below in the same order as the Execute argument list.
    const std::optional<bool> given[] = {flagAt(args, 1), flagAt(args, 2), flagAt(args, 3),
                                         flagAt(args, 4), flagAt(args, 5), flagAt(args, 6)};
    bool* targets[] = {&f.matchCase,  &f.wholeWord,    &f.wildcards,
                       &f.soundsLike, &f.allWordForms, &f.forward};
    for (std::size_t i = 0; i < 6; ++i)
      if (given[i]) *targets[i] = *given[i];
    // Unlike the Wrap property, this argument is not range-checked. Any value other than
    // kWrapContinue simply does not wrap.
    if (const Value* v = argument(args, 7)) {
      const auto w = integerOf(*v);
      if (!w) return std::nullopt;
      f.wrap = static_cast<int>(*w);
    }
    std::string replaceWith;
    if (const Value* v = argument(args, kArgReplaceWith)) {
      const auto t = textOf(*v);
      if (!t) return std::nullopt;
      replaceWith = *t;
    }
    std::int64_t replace = 0;
    // A Replace argument that is not an integer becomes -1 and is refused on the next line.
    if (const Value* v = argument(args, kArgReplace)) replace = integerOf(*v).value_or(-1);
    if (replace < 0 || replace > kReplaceAll) return std::nullopt;
    // Sounds-like and word-form matching are refused before any pattern is compiled or any
    // document is looked up.
    if (f.soundsLike || f.allWordForms) {
      s_->refuse(
          "Cannot search: sounds-like and word-form matching need language data that is not "
          "available here");
      return std::nullopt;
    }
    const std::string needle = special(f.text);
    // Text that is empty after the special codes are expanded fails the call instead of matching
    // everywhere.
    if (needle.empty()) return std::nullopt;
    std::optional<WildcardPattern> pattern;
    if (f.wildcards) {
      std::string error;
      pattern = WildcardPattern::compile(needle, error);
      if (!pattern) {
        s_->refuse("Cannot search: the pattern " + f.text + " is not valid: " + error);
        return std::nullopt;
      }
    }

    std::shared_ptr<Document> d;
    StoryId story = StoryId::Main;
    std::size_t from = 0, to = 0;
    // Range.Find searches its range's own span. Selection.Find searches the whole of the story the
    // active document is seeking in.
    if (range_) {
      if (!rangeSpan(Value(range_), d, story, from, to)) return std::nullopt;
    } else {
      if (!s_->active) return std::nullopt;
      d = s_->active;
      story = d->seek;
      to = storyOf(*d, story).size();
    }
    Story& st = storyOf(*d, story);
    const bool inMain = story == StoryId::Main;
    const FindOptions options{f.matchCase, f.wholeWord, f.forward, f.wrap == kWrapContinue};
    const Search search{st, needle, pattern ? &*pattern : nullptr, options, replaceWith};

    // Replace-all returns whether anything was found, and it leaves the selection and the range
    // where they were.
    if (replace == kReplaceAll) return Value(search.replaceAll(from, to, inMain));
    // Selection.Find goes on from the selection; Range.Find looks inside its range.
    std::size_t at = f.forward ? from : to;
    if (!range_) at = f.forward ? st.selectionEnd() : st.selectionStart();
    const auto hit = search.find(at, from, to);
    if (!hit) return Value(false);
    std::size_t end = hit->span.second;
    // replaceSpan returns where the typed replacement ends, so the selection or range then covers
    // the new text.
    if (replace == kReplaceOne) {
      const std::string with = hit->replacement;
      end = replaceSpan(st, hit->span.first, hit->span.second, [&] { st.typeText(with, inMain); });
    }
    if (range_) {
      setRangeSpan(range_, hit->span.first, end);
    } else {
      st.select(hit->span.first, end);
    }
    return Value(true);
  }

  // One search of a story, by text or by pattern, with what a hit is to be replaced by.
  struct Search {
    Story& st;
    const std::string& needle;
    const WildcardPattern* pattern;
    FindOptions options;
    const std::string& replaceWith;

    struct Hit {
      std::pair<std::size_t, std::size_t> span;
      std::string replacement;
    };

    std::optional<Hit> find(std::size_t at, std::size_t from, std::size_t to) const {
      if (!pattern) {
        const auto span = st.find(needle, options, at, from, to);
        if (!span) return std::nullopt;
        return Hit{*span, special(replaceWith, st.text(span->first, span->second))};
      }
      // Patterns match letters as written: case and whole-word settings do not apply.
      const std::string text = searchText(st);
      to = std::min(to, text.size());
      from = std::min(from, to);
      at = std::clamp(at, from, to);
      std::optional<WildcardPattern::Match> m;
      // Forward: search from `at`, and when wrapping restart at `from`. Backward: search before
      // `at`, and when wrapping search the part from `at` to `to`.
      if (options.forward) {
        m = pattern->first(text, at, from, to);
        if (!m && options.wrap) m = pattern->first(text, from, from, to);
      } else {
        m = pattern->last(text, from, at);
        if (!m && options.wrap) m = pattern->last(text, at, to);
      }
      if (!m) return std::nullopt;
      return Hit{{m->start, m->end}, expanded(replaceWith, text, *m)};
    }

    // Every occurrence in [from, to), each replacement searched past; true when any was found.
    bool replaceAll(std::size_t from, std::size_t to, bool inMain) const {
      // The copy is forced forward with no wrap; with wrap on, the loop could come round to text
      // it had already replaced and never end.
      Search all = *this;
      all.options.forward = true;
      all.options.wrap = false;
      bool any = false;
      std::size_t at = from;
      while (auto hit = all.find(at, from, to)) {
        any = true;
        const auto [start, stop] = hit->span;
        const std::size_t end =
            replaceSpan(st, start, stop, [&] { st.typeText(hit->replacement, inMain); });
        // The span's end moves by the change in length. For example, a hit at 10–13 replaced by 5
        // characters gives end 15: `to` grows by 2, and the next search starts at 15, past the new
        // text.
        to = to - (stop - start) + (end - start);
        at = end;
      }
      return any;
    }
  };

  std::shared_ptr<Session> s_;
  ole::ObjectPtr range_;
  FindSettings own_;
};

}  // namespace

// A null range gives Selection.Find, which shares its settings with the session. A range gives
// Range.Find, which keeps its own settings.
ole::ObjectPtr makeFind(std::shared_ptr<Session> s, ole::ObjectPtr range) {
  return std::make_shared<FindObject>(std::move(s), std::move(range));
}

}  // namespace doc
