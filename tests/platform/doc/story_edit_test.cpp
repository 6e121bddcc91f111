// Editing a story by position: erasing across paragraphs, finding, bookmarks that follow the
// edits, lines turned into a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/doc/model.h"

namespace {

using doc::FindOptions;
using doc::Story;

// Types the text into a fresh Story, so each '\r' ends a paragraph; "ab\rcd\r" gives the
// paragraphs "ab", "cd" and a final empty one.
Story typed(std::string_view text) {
  Story s;
  s.typeText(text, true);
  return s;
}

// Collects each paragraph's text in order, without its mark, so results can be compared as plain
// lists.
std::vector<std::string> texts(const Story& s) {
  std::vector<std::string> out;
  for (const auto& p : s.paragraphs()) out.push_back(p.text());
  return out;
}

TEST(StoryEdit, EraseJoinsParagraphsAndMovesBookmarks) {
  struct Case {
    const char* name;
    std::size_t from, to;
    std::vector<std::string> paragraphs;
    std::size_t markStart, markEnd;  // bookmark "m" was on "cd" (3..5)
  };
  // Positions in "ab\rcd\r" run a=0, b=1, mark=2, c=3, d=4, mark=5. Erasing 1..4 leaves "ad", and
  // the bookmark start inside the erased span moves to 1 while its end moves from 5 to 2. Erasing
  // 0..99 keeps only the final mark.
  const Case cases[] = {
      {"inside one paragraph, before the bookmark", 0, 1, {"b", "cd", ""}, 2, 4},
      {"across a mark", 1, 4, {"ad", ""}, 1, 2},
      {"the bookmark's text", 3, 5, {"ab", "", ""}, 3, 3},
      {"never the last mark", 0, 99, {""}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Story s = typed("ab\rcd\r");
    s.setBookmark("m", 3, 5);
    s.erase(c.from, c.to);
    EXPECT_EQ(texts(s), c.paragraphs);
    // The bookmark was set as "m" and is looked up as "M", so these checks expect names to match
    // regardless of letter case.
    ASSERT_NE(s.bookmark("M"), nullptr);
    EXPECT_EQ(s.bookmark("M")->start, c.markStart);
    EXPECT_EQ(s.bookmark("M")->end, c.markEnd);
    // The caret ends at the erase start, held at the last mark; in the 0..99 case size() is 1, so
    // the caret is at 0.
    EXPECT_EQ(s.position(), std::min(c.from, s.size() - 1));
  }
}

// The bookmark on "two" (4..7) becomes empty at 4 when its text is erased. Typing there fills it
// to 4..5. Replacing "one" with "1" then moves it back by 2.
TEST(StoryEdit, TypingReplacesTheSelectionAndFillsAnEmptyBookmark) {
  Story s = typed("one two three");
  s.setBookmark("b", 4, 7);
  s.select(4, 7);
  s.erase(s.selectionStart(), s.selectionEnd());
  s.typeText("2", true);
  EXPECT_EQ(texts(s), std::vector<std::string>{"one 2 three"});
  EXPECT_EQ(s.text(s.bookmark("b")->start, s.bookmark("b")->end), "2");
  // Here typing over a selection replaces it without a separate erase.
  s.select(0, 3);
  s.typeText("1", true);
  EXPECT_EQ(texts(s), std::vector<std::string>{"1 2 three"});
  EXPECT_EQ(s.bookmark("b")->start, 2u);
}

TEST(StoryEdit, FindHonoursCaseWholeWordDirectionAndWrap) {
  const Story s = typed("Cat scatter\rcat");
  struct Case {
    const char* name;
    std::string needle;
    FindOptions options;
    std::size_t at;
    std::optional<std::size_t> start;
  };
  // In "Cat scatter\rcat" the matches start at 0, 5 and 12, and the mark sits at 11. Going by the
  // case names, the option flags are letter case, whole word, forward and wrap. Searching backward
  // from 12 finds 5, so a match starting at the search point is not counted.
  const Case cases[] = {
      {"any case, from the start", "cat", {}, 0, 0},
      {"matching case", "cat", {true, false, true, false}, 0, 5},
      {"whole words only", "cat", {false, true, true, false}, 1, 12},
      {"past the last, no wrap", "cat", {}, 13, std::nullopt},
      {"past the last, wrapping", "cat", {false, false, true, true}, 13, 0},
      {"backward", "cat", {false, false, false, false}, 12, 5},
      {"across a mark", "r\rc", {}, 0, 10},
      {"absent", "dog", {false, false, true, true}, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two arguments bound the search to the whole story. The first member of the result
    // is the match start.
    const auto hit = s.find(c.needle, c.options, c.at, 0, s.size());
    ASSERT_EQ(hit.has_value(), c.start.has_value());
    if (hit) {
      EXPECT_EQ(hit->first, *c.start);
    }
  }
}

// The selection 5..9 covers "Name", and inserting the field replaces it. The field then takes one
// position, so the caret lands at 6. Paragraph text shows the field as one placeholder character,
// while text() shows the field's own text between markers.
TEST(StoryEdit, FieldsAndPicturesAreNeverFoundAndShowAsObjects) {
  Story s = typed("Dear Name,");
  s.select(5, 9);
  doc::Run field;
  field.kind = doc::RunKind::Field;
  field.text = "Name";
  s.insertObject(field);
  EXPECT_EQ(s.paragraphs()[0].text(), "Dear \x13,");
  EXPECT_FALSE(s.find("Name", {}, 0, 0, s.size()));
  EXPECT_EQ(s.text(0, s.size()), "Dear \xABName\xBB,\r");
  EXPECT_EQ(s.position(), 6u);
}

// Paragraphs 1..2 become rows a|b|c and d|e. The shorter row is padded to three cells, and the
// empty paragraph after the table is not a cell. The selection runs from 6, the start of "a", up
// to the start of that trailing paragraph.
TEST(StoryEdit, LinesBecomeATableRowByRow) {
  Story s = typed("intro\ra\tb\tc\rd\te\r");
  ASSERT_TRUE(s.convertToTable(1, 2, '\t', 16));
  EXPECT_EQ(texts(s), (std::vector<std::string>{"intro", "a", "b", "c", "d", "e", "", ""}));
  const auto& p = s.paragraphs();
  ASSERT_TRUE(p[6].cell);
  EXPECT_EQ(*p[6].cell, (doc::CellRef{0, 1, 2}));  // the row too short gets an empty cell
  EXPECT_FALSE(p[7].cell);
  EXPECT_EQ(s.tables().at(0).format, 16);
  EXPECT_EQ(s.selectionStart(), 6u);
  EXPECT_EQ(s.selectionEnd(), s.startOf(7));
  EXPECT_FALSE(s.convertToTable(2, 3, '\t', 0));  // already a table
  Story last = typed("x\ty");
  // When the table is made from the last paragraph, an empty paragraph is added after it.
  ASSERT_TRUE(last.convertToTable(0, 0, '\t', 0));
  EXPECT_EQ(texts(last), (std::vector<std::string>{"x", "y", ""}));  // a paragraph follows
}

}  // namespace
