/*
 * Tests ui::Window. A window is found in the registry by key and label without regard to case.
 * Each bound window gets its own copy of the controls and its own handle. Open, display and close
 * each reach the screen once, and display goes to the top window. Events come out in the order
 * posted. A TerminalScreen whose stderr is captured prints the caption and the last displayed
 * line.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace {

ui::WindowDescription statusWindow() {
  ui::WindowDescription d;
  d.caption = "Status";
  d.width = 150;
  d.height = 55;
  // The control ids are 1, 2 and 4. Id 3 is left out so a lookup of it can be checked for null.
  d.controls = {{1, "?IMAGE1", ui::ControlKind::Image, "a.ico"},
                {2, "?OLE", ui::ControlKind::OleContainer, ""},
                {4, "?STRING1", ui::ControlKind::Text, "Working..."}};
  return d;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The description is registered under a key and label that the tests look up. The screen is
    // global and is cleared in TearDown.
    ui::registerWindow("prog$mod001", "P1$WINDOW", statusWindow());
    ui::setScreen(screen_);
  }
  void TearDown() override { ui::setScreen(nullptr); }
  std::shared_ptr<ui::RecordingScreen> screen_ = std::make_shared<ui::RecordingScreen>();
};

TEST_F(WindowTest, BindFindsTheDescriptionByKeyAndLabelWithoutRegardToCase) {
  struct Case {
    const char* key;
    const char* label;
    bool found;
  } cases[] = {{"prog$mod001", "P1$WINDOW", true},
               {"PROG$MOD001", "p1$window", true},
               {"prog$mod002", "P1$WINDOW", false},
               {"prog$mod001", "P2$WINDOW", false}};
  for (const Case& c : cases) {
    auto w = ui::Window::bind(c.key, c.label);
    // An unknown key or label returns nullptr.
    EXPECT_EQ(w != nullptr, c.found) << c.key << " " << c.label;
  }
}

TEST_F(WindowTest, BoundWindowCarriesItsOwnControls) {
  auto a = ui::Window::bind("prog$mod001", "P1$WINDOW");
  auto b = ui::Window::bind("prog$mod001", "P1$WINDOW");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->caption(), "Status");
  ASSERT_NE(a->control(2), nullptr);
  EXPECT_EQ(a->control(2)->kind, ui::ControlKind::OleContainer);
  EXPECT_EQ(a->control(3), nullptr);
  a->control(4)->content = "Changed";
  // A change in one bound window's control does not reach another window bound from the same
  // description.
  EXPECT_EQ(b->control(4)->content, "Working...");
  EXPECT_NE(a->handle(), b->handle());
}

TEST_F(WindowTest, OpenDisplayCloseAreShownOnceEachAndDisplayFollowsTheTopWindow) {
  auto w = ui::Window::bind("prog$mod001", "P1$WINDOW");
  ui::display();  // nothing open: nothing shown
  w->open();
  // A second open of an open window shows nothing more, and the same holds for a second close.
  w->open();
  ui::display();
  // This event is still pending at the close and must be dropped by it.
  w->post(7);
  w->close();
  w->close();
  // After the close no window is on top, so display shows nothing.
  ui::display();
  EXPECT_EQ(screen_->log(),
            (std::vector<std::string>{"open Status", "display Status", "close Status"}));
  EXPECT_FALSE(w->takeEvent().has_value()) << "closing drops pending events";
  EXPECT_EQ(ui::topWindow(), nullptr);
}

TEST_F(WindowTest, EventsComeOutInPostingOrder) {
  ui::Window w(statusWindow());
  w.post(1);
  w.post(513);
  w.post(2);
  EXPECT_EQ(w.takeEvent(), 1);
  EXPECT_EQ(w.takeEvent(), 513);
  EXPECT_EQ(w.takeEvent(), 2);
  EXPECT_EQ(w.takeEvent(), std::nullopt);
}

TEST(TerminalScreen, PrintsTheCaptionOnceAndTheLastDisplayedLineAtCloseWhenNotATerminal) {
  // The default TerminalScreen writes to stderr, which is captured below.
  ui::setScreen(std::make_shared<ui::TerminalScreen>());
  ui::Window w(statusWindow());
  ::testing::internal::CaptureStderr();
  w.open();
  w.display();
  w.control(4)->content = "Record 12";
  w.display();
  w.close();
  const std::string out = ::testing::internal::GetCapturedStderr();
  ui::setScreen(nullptr);
  // The caption appears at open and the last displayed line at close. The earlier "Working..."
  // line is never printed.
  EXPECT_EQ(out, "Status\nRecord 12\n");
}

}  // namespace
