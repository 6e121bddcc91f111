/*
 * Checks how convert::TerminalScreen draws the record counter. countText right-aligns counts in
 * eight columns. A screen that is not a terminal writes only the last count shown in each opened
 * window. A terminal screen redraws the count with carriage returns, no more often than the
 * interval given to its constructor. A message ends the current count line before it is printed,
 * and the count is drawn again after it.
 */
#include "convert/screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/text/cp1252.h"

namespace {

TEST(Screen, CountIsEightCharactersWide) {
  // A count of nine digits widens the field instead of being cut to eight.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "       0"}, {60, "      60"}, {12345678, "12345678"}, {123456789, "123456789"}};
  for (const auto& [count, shown] : cases) EXPECT_EQ(convert::countText(count), shown);
}

TEST(Screen, WithoutTerminalTheWindowLeavesOneFinalLinePerOpening) {
  std::ostringstream out;
  {
    convert::TerminalScreen screen(out, false);
    screen.progressOpen();
    // Eleven counts, 0 to 10, leave just the single line for 10 when the window closes.
    for (int i = 0; i <= 10; ++i) screen.progressShow(i);
    screen.progressClose();
    screen.note("convert5: FORMULAS.TPS is already in the new layout");
    screen.progressOpen();
    screen.progressShow(11);
    screen.message("convert5", "Error: Access Denied");
    // Count 11 is never written; only 12, the last one shown, is written when the screen is
    // destroyed with its window still open.
    screen.progressShow(12);
  }  // the program ends with the window open
  EXPECT_EQ(out.str(),
            "Converting File\n"
            "Converting Record #:       10\n"
            "convert5: FORMULAS.TPS is already in the new layout\n"
            "Converting File\n"
            "convert5: Error: Access Denied\n"
            "Converting Record #:       12\n");
}

TEST(Screen, OnATerminalTheCountIsRedrawnInPlace) {
  std::ostringstream out;
  {
    // A zero interval lets every progressShow redraw.
    convert::TerminalScreen screen(out, true, std::chrono::milliseconds(0));
    screen.progressOpen();
    screen.progressShow(1);
    // The message is given in Windows-1252 and comes out as UTF-8 in the expected text.
    screen.message("convert3", text::ansi("Error: Año"));
    screen.progressShow(2);
    screen.progressClose();
  }
  EXPECT_EQ(out.str(),
            "Converting File\n"
            "\rConverting Record #:        0"
            "\rConverting Record #:        1\n"
            "convert3: Error: A\xC3\xB1o\n"
            "\rConverting Record #:        1"
            "\rConverting Record #:        2"
            "\rConverting Record #:        2\n");
}

TEST(Screen, OnATerminalRedrawsAreThrottled) {
  std::ostringstream out;
  // With an hour between redraws, only the 0 drawn on opening and the final 1000 drawn on closing
  // appear.
  convert::TerminalScreen screen(out, true, std::chrono::hours(1));
  screen.progressOpen();
  for (int i = 1; i <= 1000; ++i) screen.progressShow(i);
  screen.progressClose();
  EXPECT_EQ(out.str(),
            "Converting File\n"
            "\rConverting Record #:        0"
            "\rConverting Record #:     1000\n");
}

}  // namespace
