/*
 * Checks the clipboard's open and close rules and the putClipboardText helper. A Clipboard takes
 * setText, empty and close only while open, and a second open fails. putClipboardText works on the
 * shared clipboard(): it clips trailing blanks, keeps leading ones, clears for blank text and
 * leaves the board closed.
 */
#include <gtest/gtest.h>

#include "platform/ole/clipboard.h"

namespace ole {
namespace {

TEST(ClipboardTest, StoresAndEmptiesOnlyWhileOpen) {
  Clipboard board;
  EXPECT_FALSE(board.setText("x"));
  EXPECT_FALSE(board.empty());
  EXPECT_FALSE(board.close());
  EXPECT_TRUE(board.open());
  EXPECT_FALSE(board.open());
  EXPECT_TRUE(board.setText("=SUM(A1:A3)"));
  EXPECT_TRUE(board.close());
  EXPECT_EQ(board.text(), "=SUM(A1:A3)");
  EXPECT_TRUE(board.open());
  // Setting empty text stores nothing: text() answers nullopt, not an empty string.
  EXPECT_TRUE(board.setText(""));
  EXPECT_EQ(board.text(), std::nullopt);
  EXPECT_TRUE(board.setText("a"));
  EXPECT_TRUE(board.empty());
  EXPECT_EQ(board.text(), std::nullopt);
  EXPECT_TRUE(board.close());
}

TEST(ClipboardTest, PutTextClipsAndLeavesEmptyForBlankText) {
  struct Case {
    const char* put;
    std::optional<std::string> held;
  };
  const Case cases[] = {
      {"@SUM(B2:B9)   ", "@SUM(B2:B9)"},
      {"  lead", "  lead"},
      {"", std::nullopt},
      {"     ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.put);
    // Priming with "previous" shows that a blank put clears old text rather than leaving it in
    // place.
    putClipboardText("previous");
    EXPECT_TRUE(putClipboardText(c.put));
    EXPECT_EQ(clipboard().text(), c.held);
    EXPECT_FALSE(clipboard().isOpen());
  }
}

TEST(ClipboardTest, PutTextChangesNothingWhenAlreadyOpen) {
  putClipboardText("kept");
  ASSERT_TRUE(clipboard().open());
  EXPECT_FALSE(putClipboardText("other"));
  EXPECT_TRUE(clipboard().close());
  EXPECT_EQ(clipboard().text(), "kept");
  // Leaves the shared clipboard cleared for the tests that follow.
  putClipboardText("");
}

}  // namespace
}  // namespace ole
