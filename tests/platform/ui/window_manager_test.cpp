/*
 * Tests the order in which WindowManager::run calls init, open, event handling and kill, using
 * LoggingManager, which records each override. If init returns nonzero, the run ends at once with
 * 0. Otherwise open follows, then events are taken, then kill, and the run returns the response.
 * An exception from open still closes the window and kills once before it passes on. The recording
 * screen logs the window's open and close, and all() appends those lines after the manager's
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "platform/ui/stop.h"
#include "platform/ui/window_manager.h"

namespace {

// Chooses what open does after the base open has run.
enum class OnOpen { CloseWithResponse, PostNothing, Throw, Abort };

// A manager that logs each override call and what it sees.
class LoggingManager : public ui::WindowManager {
 public:
  LoggingManager(ui::Window& w, std::vector<std::string>& log, OnOpen onOpen, int initResult = 0)
      : WindowManager(w), log_(log), onOpen_(onOpen), initResult_(initResult) {}

  // A nonzero result from the base init is passed on unchanged. Otherwise the window is opened
  // only when initResult_ is 0, and initResult_ is returned.
  int init() override {
    log_.push_back("INIT");
    if (int rc = WindowManager::init()) return rc;
    if (initResult_ == 0) window().open();
    return initResult_;
  }
  void open() override {
    WindowManager::open();
    // This logs whether init left the window open by the time open runs.
    log_.push_back(window().isOpen() ? "OPEN (window open)" : "OPEN (window closed)");
    switch (onOpen_) {
      case OnOpen::CloseWithResponse:
        // The response is set before the close is posted, and run returns it.
        response = ui::kRequestCompleted;
        post(ui::kEventCloseWindow);
        break;
      case OnOpen::PostNothing:
        break;
      case OnOpen::Throw:
        throw std::runtime_error("fatal");
      case OnOpen::Abort:
        // The test queues Abort on the screen, so this throws ui::ProgramAbort out of open.
        ui::stop("Broken");
        break;
    }
  }
  int takeEvent(int event) override {
    log_.push_back("TAKEEVENT " + std::to_string(event));
    return WindowManager::takeEvent(event);
  }
  int kill() override {
    const int rc = WindowManager::kill();
    log_.push_back("KILL " + std::to_string(rc));
    return rc;
  }

 private:
  // The vector belongs to the fixture, which outlives each manager.
  std::vector<std::string>& log_;
  OnOpen onOpen_;
  int initResult_;
};

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::WindowDescription d;
    d.caption = "Main";
    window_ = std::make_unique<ui::Window>(d);
    ui::setScreen(screen_);
  }
  void TearDown() override { ui::setScreen(nullptr); }

  // Manager calls come first, then the screen lines, so the order between the two sources is not
  // compared.
  std::vector<std::string> all() const {
    std::vector<std::string> out = calls_;
    for (const std::string& s : screen_->log()) out.push_back("screen: " + s);
    return out;
  }

  std::shared_ptr<ui::RecordingScreen> screen_ = std::make_shared<ui::RecordingScreen>();
  std::unique_ptr<ui::Window> window_;
  std::vector<std::string> calls_;
};

TEST_F(WindowManagerTest, RunCallsTheOverridesInOrderAndReturnsTheResponse) {
  LoggingManager m(*window_, calls_, OnOpen::CloseWithResponse);
  // The run takes two events, 514 then 513, before kill, and returns the response set in open.
  EXPECT_EQ(m.run(), ui::kRequestCompleted);
  EXPECT_EQ(all(), (std::vector<std::string>{"INIT", "OPEN (window open)", "TAKEEVENT 514",
                                             "TAKEEVENT 513", "KILL 0", "screen: open Main",
                                             "screen: close Main"}));
  EXPECT_FALSE(window_->isOpen());
}

TEST_F(WindowManagerTest, FailingInitEndsTheRunWithoutOpenOrKill) {
  LoggingManager m(*window_, calls_, OnOpen::CloseWithResponse, 5);
  // An init result of 5 makes run return 0, with only INIT logged.
  EXPECT_EQ(m.run(), 0);
  EXPECT_EQ(all(), (std::vector<std::string>{"INIT"}));
}

TEST_F(WindowManagerTest, WithNoEventsLeftTheWindowClosesAsItsUserWould) {
  LoggingManager m(*window_, calls_, OnOpen::PostNothing);
  // With nothing posted, the same two events are taken and the response stays 0.
  EXPECT_EQ(m.run(), 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"INIT", "OPEN (window open)", "TAKEEVENT 514",
                                              "TAKEEVENT 513", "KILL 0"}));
}

TEST_F(WindowManagerTest, AnExceptionInOpenStillClosesTheWindowAndKillsOnce) {
  struct Case {
    OnOpen onOpen;
    bool abort;
  } cases[] = {{OnOpen::Throw, false}, {OnOpen::Abort, true}};
  for (const Case& c : cases) {
    calls_.clear();
    screen_->clear();
    // A fresh screen log and an Abort answer are set for each case, since the fixture is shared by
    // both.
    screen_->answerStop(ui::StopAnswer::Abort);
    LoggingManager m(*window_, calls_, c.onOpen);
    if (c.abort) {
      EXPECT_THROW(m.run(), ui::ProgramAbort);
    } else {
      EXPECT_THROW(m.run(), std::runtime_error);
    }
    EXPECT_FALSE(window_->isOpen());
    EXPECT_EQ(calls_, (std::vector<std::string>{"INIT", "OPEN (window open)", "KILL 0"}));
    // The second kill returns ui::kLevelNotify.
    EXPECT_EQ(m.kill(), ui::kLevelNotify) << "a second KILL finds nothing to do";
  }
}

TEST_F(WindowManagerTest, ToolbarIsHeldByTheManagerUntilKill) {
  ui::ToolbarClass toolbar;
  LoggingManager m(*window_, calls_, OnOpen::PostNothing);
  m.init();
  m.addItem(toolbar);
  // addItem makes the manager the toolbar's owner, and kill sets the owner back to null.
  EXPECT_EQ(toolbar.owner, &m);
  EXPECT_EQ(m.items().size(), 1u);
  m.kill();
  EXPECT_EQ(toolbar.owner, nullptr);
}

}  // namespace
