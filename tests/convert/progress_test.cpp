// The progress window drawn on the terminal as the programs draw it, a message and a note
// among the counts.
#include "convert/progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/text/cp1252.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

TEST(Progress, CountIsEightCharactersWide) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "       0"}, {60, "      60"}, {12345678, "12345678"}, {123456789, "123456789"}};
  for (const auto& [count, shown] : cases) EXPECT_EQ(convert::countText(count), shown);
}

// A terminal screen on `out`, drawing as the programs do but with redraws `every`.
class ProgressTest : public ::testing::Test {
 protected:
  void draw(bool terminal, std::chrono::milliseconds every = std::chrono::milliseconds(100)) {
    ui::InPlaceStyle style = convert::kProgressStyle;
    style.redrawEvery = every;
    ui::setScreen(std::make_shared<ui::TerminalScreen>(out, terminal, style));
  }
  void TearDown() override { ui::setScreen(nullptr); }
  // As a table's copy begins: the window opens on the count so far.
  static void open(ui::Window& window, std::int32_t count) {
    window.open();
    convert::showCount(window, count);
  }

  std::ostringstream out;
};

TEST_F(ProgressTest, WithoutTerminalTheWindowLeavesOneFinalLinePerOpening) {
  draw(false);
  {
    ui::Window window(convert::progressWindow());
    open(window, 0);
    for (int i = 1; i <= 10; ++i) convert::showCount(window, i);
    window.close();
    ui::screen().note("convert5: FORMULAS.TPS is already in the new layout");
    open(window, 11);
    ui::screen().message("convert5", "Error: Access Denied");
    convert::showCount(window, 12);
  }  // the program ends with the window open
  EXPECT_EQ(out.str(),
            "Converting File\n"
            "Converting Record #:       10\n"
            "convert5: FORMULAS.TPS is already in the new layout\n"
            "Converting File\n"
            "convert5: Error: Access Denied\n"
            "Converting Record #:       12\n");
}

TEST_F(ProgressTest, OnATerminalTheCountIsRedrawnInPlace) {
  draw(true, std::chrono::milliseconds(0));
  {
    ui::Window window(convert::progressWindow());
    open(window, 0);
    convert::showCount(window, 1);
    ui::screen().message("convert3", text::ansi("Error: Año"));
    convert::showCount(window, 2);
    window.close();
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

TEST_F(ProgressTest, OnATerminalRedrawsAreThrottled) {
  draw(true, std::chrono::hours(1));
  ui::Window window(convert::progressWindow());
  open(window, 0);
  for (int i = 1; i <= 1000; ++i) convert::showCount(window, i);
  window.close();
  // The next window's first count is drawn at once, however recent the last draw.
  open(window, 1000);
  window.close();
  EXPECT_EQ(out.str(),
            "Converting File\n"
            "\rConverting Record #:        0"
            "\rConverting Record #:     1000\n"
            "Converting File\n"
            "\rConverting Record #:     1000"
            "\rConverting Record #:     1000\n");
}

}  // namespace
