// Pattern searches: what each piece of the syntax matches, refused patterns, and patterns made
// to take a backtracking matcher exponential time.
#include <gtest/gtest.h>

#include <string>

#include "platform/doc/wildcard.h"

namespace {

// The first match in the text as "[found]" with its groups after a "|", or "-" for none.
std::string firstMatch(const std::string& pattern, const std::string& text) {
  std::string error;
  const auto p = doc::WildcardPattern::compile(pattern, error);
  if (!p) return "error: " + error;
  const auto m = p->first(text, 0, 0, text.size());
  if (!m) return "-";
  std::string out = "[" + text.substr(m->start, m->end - m->start) + "]";
  for (int g = 1; g < 10; ++g)
    if (m->groups[g])
      out += "|" + text.substr(m->groups[g]->first, m->groups[g]->second - m->groups[g]->first);
  return out;
}

TEST(Wildcards, EachPieceOfThePatternMatches) {
  const struct {
    const char* pattern;
    const char* text;
    const char* expected;
  } cases[] = {
      {"s?t", "a sat, set", "[sat]"},
      {"s*t", "sell salt and sit", "[sell salt]"},  // as few as will do, from the first s
      {"s*d", "sand\rsold", "[sand]"},
      {"a*z", "ab\rcz", "-"},  // '*' stays in its paragraph
      {"[bc]at", "a rat, a cat", "[cat]"},
      {"[r-t]at", "a bat, a sat", "[sat]"},
      {"[!b]at", "bat hat", "[hat]"},
      {"[!a-y]", "abc\rz", "[z]"},  // a negated set takes no paragraph mark
      {"lo{2}t", "lot loot", "[loot]"},
      {"10{2,}", "10 100 1000", "[100]"},
      {"10{1,2}", "1000", "[100]"},
      {"lo@t", "lt lot looot", "[lot]"},
      {"<(inter)", "winter internal", "[inter]|inter"},
      {"(in)>", "internal begin", "[in]|in"},
      {"<*>", "  words here", "[words]"},
      {"\\?\\*\\[\\\\", "why?*[\\", "[?*[\\]"},
      {"[\\]]", "a]", "[]]"},
      {"(Smith), (John)", "Dear Smith, John:", "[Smith, John]|Smith|John"},
      {"(ab){2}c", "ababc", "[ababc]|ab"},
      {"([0-9]@)-([0-9]@)", "call 555-1234 now", "[555-1234]|555|1234"},
      {"ab", "AB ab", "[ab]"},  // letters as written
      {"x@", "xxx", "[xxx]"},
      {"(", "a", "error: a '(' is not closed"},
      {"a)", "a", "error: a ')' has no '(' before it"},
      {"[a", "a", "error: a '[' is not closed"},
      {"[z-a]", "a", "error: a range in '[ ]' runs backwards"},
      {"[]", "a", "error: a '[ ]' names no character"},
      {"a{3,1}", "a", "error: a '{n,m}' has m less than n, or 0"},
      {"a{2", "a", "error: a '{' is not closed"},
      {"a{300}", "a", "error: a count is larger than 255"},
      {"@a", "a", "error: a repeat does not follow a character, a '[ ]' or a group"},
      {"*{2}", "a", "error: a repeat does not follow a character, a '[ ]' or a group"},
      {"a\\", "a", "error: it ends in '\\'"},
      {"(((((((((())))))))))", "a", "error: it has more than 9 groups"},
      {"(a{255}){255}", "a", "error: it is too complex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(firstMatch(c.pattern, c.text), c.expected);
  }
}

TEST(Wildcards, MatchesAreNeverEmptyAndStayInTheirSpan) {
  std::string error;
  const auto p = doc::WildcardPattern::compile("a{0,3}", error);
  ASSERT_TRUE(p) << error;
  const std::string text = "xxaaay";
  const auto m = p->first(text, 0, 0, text.size());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, 2u);
  EXPECT_EQ(m->end, 5u);
  // Within [0, 4): the match is cut to what the span holds.
  const auto cut = p->first(text, 0, 0, 4);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->end, 4u);
  // `<` looks outside the span: "aay" from 3 is inside a word.
  const auto word = doc::WildcardPattern::compile("<a", error);
  EXPECT_FALSE(word->first(text, 3, 3, text.size()));
  // The last of the matches before a place, for searching backwards.
  const auto back = doc::WildcardPattern::compile("a", error);
  const auto last = back->last(text, 0, 4);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->start, 3u);
}

// Patterns of nested repeats over a long text without a match: a matcher that tries each way
// in turn would not finish.
TEST(Wildcards, HostilePatternsEndInTime) {
  const std::string text(5000, 'a');
  for (const char* pattern : {"(a@)@b", "(?@)@(?@)@(?@)@b", "(a{1,20}){1,20}b", "*a*a*a*a*b"}) {
    SCOPED_TRACE(pattern);
    std::string error;
    const auto p = doc::WildcardPattern::compile(pattern, error);
    ASSERT_TRUE(p) << error;
    EXPECT_FALSE(p->first(text, 0, 0, text.size()));
  }
}

}  // namespace
