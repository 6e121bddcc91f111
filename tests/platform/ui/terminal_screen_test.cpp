// What the terminal shows of a window's DISPLAY, as drawn in place or as a final line, and of
// message boxes and notes among the draws.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

class TerminalScreenTest : public ::testing::Test {
 protected:
  void use(bool terminal, ui::InPlaceStyle style = {}) {
    ui::setScreen(std::make_shared<ui::TerminalScreen>(out, terminal, style));
  }
  void TearDown() override { ui::setScreen(nullptr); }
  void show(std::string_view text) {
    window.control(1)->content = std::string(text);
    window.display();
  }

  std::ostringstream out;
  ui::Window window{ui::WindowDescription{
      "Status", 100, 40, "", 0, "", {{1, "?STRING1", ui::ControlKind::Text, ""}}}};
};

TEST_F(TerminalScreenTest, EveryDisplayIsDrawnInPlaceOnATerminalAndTheLastOnceElsewhere) {
  struct Case {
    bool terminal;
    const char* shown;
  } cases[] = {
      {true, "Status\n\rWorking on a long line\x1b[K\rDone\x1b[K\n"},
      {false, "Status\nDone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    out.str("");
    use(c.terminal);
    window.open();
    show("Working on a long line");
    show("Done");
    window.close();
    EXPECT_EQ(out.str(), c.shown);
  }
}

// Throttled, the line waits for its time; a box shows the line again below it, a note does not,
// and closing draws the line the window ended with.
TEST_F(TerminalScreenTest, ThrottledDrawsLeaveTheLastLineShownAtTheClose) {
  use(true, ui::InPlaceStyle{std::chrono::hours(1), false});
  window.open();
  show("1");  // the first after the opening: drawn at once
  show("2");
  ui::screen().message("Job", "Disk full");
  ui::screen().note("a note");
  show("3");
  window.close();
  ui::screen().message("Job", "again");  // nothing shown in place any more
  EXPECT_EQ(out.str(), "Status\n\r1\nJob: Disk full\n\r2\na note\n\r3\nJob: again\n");
}

}  // namespace
