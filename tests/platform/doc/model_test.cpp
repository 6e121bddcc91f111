/*
 * Tests doc::Story and doc::PageSetup directly. Typed text splits into paragraphs at line ends,
 * takes the current character format, and joins a neighbouring run of the same format. New
 * paragraphs inherit alignment and format, and home moves the insertion point so that typing
 * inserts there. The parameterised Typing suite covers each line-end and control character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/doc/model.h"

namespace {

using doc::CharFormat;
using doc::RunKind;
using doc::Story;

// One string per paragraph, without its paragraph mark.
std::vector<std::string> texts(const Story& s) {
  std::vector<std::string> out;
  for (const auto& p : s.paragraphs()) out.push_back(p.text());
  return out;
}

// pageBreaks is typeText's second argument. When it is true a form feed ends its paragraph and
// stays in its text, and when it is false the form feed is dropped.
struct TypingCase {
  const char* name;
  std::string typed;
  bool pageBreaks;
  std::vector<std::string> paragraphs;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class Typing : public testing::TestWithParam<TypingCase> {};

TEST_P(Typing, SplitsParagraphsAtLineEnds) {
  Story s;
  s.typeText(GetParam().typed, GetParam().pageBreaks);
  EXPECT_EQ(texts(s), GetParam().paragraphs);
}

// Cases are named by their name field. "\r\n" counts as one line end and "\v" stays inside its
// paragraph. The NUL case is built with an explicit length so that the NUL is kept.
INSTANTIATE_TEST_SUITE_P(
    Model, Typing,
    testing::Values(
        TypingCase{"plain", "abc", true, {"abc"}}, TypingCase{"cr", "a\rb", true, {"a", "b"}},
        TypingCase{"emptyLine", "a\r\r", true, {"a", "", ""}},
        TypingCase{"crlfIsOne", "a\r\nb", true, {"a", "b"}},
        TypingCase{"lf", "a\nb", true, {"a", "b"}},
        TypingCase{"lineBreakStays", "a\vb", true, {"a\vb"}},
        TypingCase{"formFeedBreaksPage", "a\fb", true, {"a\f", "b"}},
        TypingCase{"formFeedDroppedInHeader", "a\fb", false, {"ab"}},
        TypingCase{"tabAndBlanksKept", "x\ty  ", true, {"x\ty  "}},
        TypingCase{
            "otherControlsKept", std::string("a\0b\x1F", 4), true, {std::string("a\0b\x1F", 4)}}),
    [](const auto& info) { return info.param.name; });

// Both typeText calls share one format and so one run. The second changeFormat edits only bold and
// colour, so the new run still has 20 half-points.
TEST(Model, TypedTextTakesTheCurrentFormatAndEqualFormatsShareARun) {
  Story s;
  s.changeFormat([](CharFormat& f) {
    f.font = "Courier New";
    f.halfPoints = 20;
    f.bold = true;
  });
  s.typeText("Complejo: ", true);
  s.typeText("Uno", true);
  s.changeFormat([](CharFormat& f) {
    f.bold = false;
    f.color = 0x0000FF;
  });
  s.typeText(" rojo", true);
  const auto& runs = s.paragraphs()[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Complejo: Uno");
  EXPECT_TRUE(runs[0].format->bold);
  EXPECT_EQ(runs[0].format->font, "Courier New");
  EXPECT_EQ(runs[1].text, " rojo");
  EXPECT_FALSE(runs[1].format->bold);
  EXPECT_EQ(runs[1].format->color, 0x0000FFu);
  EXPECT_EQ(runs[1].format->halfPoints, 20);
}

TEST(Model, NewParagraphInheritsAlignmentAndFormat) {
  Story s;
  s.setAlignment(doc::kCenter);
  s.changeFormat([](CharFormat& f) {
    f.italic = true;
    f.halfPoints = 14;
  });
  s.typeText("one\rtwo", true);
  ASSERT_EQ(s.paragraphs().size(), 2u);
  const auto& second = s.paragraphs()[1];
  EXPECT_EQ(second.alignment, doc::kCenter);
  EXPECT_TRUE(second.runs[0].format->italic);
  EXPECT_EQ(second.runs[0].format->halfPoints, 14);
  // Changing the second paragraph leaves the first as it was.
  s.setAlignment(doc::kRight);
  EXPECT_EQ(s.paragraphs()[0].alignment, doc::kCenter);
  EXPECT_EQ(s.paragraphs()[1].alignment, doc::kRight);
}

TEST(Model, EmptyParagraphMarkFollowsTheFormat) {
  Story s;
  s.typeText("a\r", true);
  s.changeFormat([](CharFormat& f) { f.halfPoints = 14; });
  // After "a\r" the insertion point is in the empty second paragraph, so the change reaches that
  // paragraph's mark while the first keeps the default 22 half-points.
  EXPECT_EQ(s.paragraphs()[1].mark->halfPoints, 14);
  EXPECT_EQ(s.paragraphs()[0].mark->halfPoints, 22);
}

TEST(Model, PageBreakEndsItsParagraph) {
  Story s;
  s.typeText("line\r", true);
  s.insertPageBreak();
  s.typeText("next", true);
  ASSERT_EQ(texts(s), (std::vector<std::string>{"line", "\f", "next"}));
  EXPECT_EQ(s.paragraphs()[1].runs[0].kind, RunKind::PageBreak);
}

// home returns the position it moved from, so the second call gives 0. Typing "X\rY" at the start
// then splits before "ab".
TEST(Model, HomeMovesToTheStartAndTypingInsertsThere) {
  Story s;
  s.changeFormat([](CharFormat& f) { f.bold = true; });
  s.typeText("ab\rcd", true);
  s.changeFormat([](CharFormat& f) { f.bold = false; });
  EXPECT_EQ(s.home(), 5u);       // "ab", the paragraph mark, "cd"
  EXPECT_TRUE(s.format().bold);  // picks up the format found at the start
  EXPECT_EQ(s.home(), 0u);
  s.typeText("X\rY", true);
  EXPECT_EQ(texts(s), (std::vector<std::string>{"X", "Yab", "cd"}));
}

// Inserting at the start of "world" with italic set gives two runs, with the new text first.
TEST(Model, TypingInsideARunSplitsIt) {
  Story s;
  s.typeText("world", true);
  s.home();
  s.changeFormat([](CharFormat& f) { f.italic = true; });
  s.typeText("hello ", true);
  const auto& runs = s.paragraphs()[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "hello ");
  EXPECT_TRUE(runs[0].format->italic);
  EXPECT_EQ(runs[1].text, "world");
  EXPECT_FALSE(runs[1].format->italic);
}

TEST(Model, PageSizesFollowOrientation) {
  doc::PageSetup p;
  EXPECT_EQ(p.widthTwips(), 12240);  // Letter by default
  // Paper size 7 gives 11906 by 16838 twips, orientation 1 swaps width and height, and 12 is not a
  // known size.
  p.paperSize = 7;
  EXPECT_EQ(p.widthTwips(), 11906);
  EXPECT_EQ(p.heightTwips(), 16838);
  p.orientation = 1;
  EXPECT_EQ(p.widthTwips(), 16838);
  EXPECT_EQ(p.heightTwips(), 11906);
  EXPECT_FALSE(doc::PageSetup::knownPaperSize(12));
}

}  // namespace
