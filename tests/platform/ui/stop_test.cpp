/*
 * Tests ui::stop, which asks the current screen whether to go on. An Abort answer throws
 * ui::ProgramAbort, and an Ignore answer returns. RecordingScreen answers from queued answers,
 * takes Ignore when none is queued, and logs each question and answer. TerminalScreen with no
 * terminal on stdin takes Ignore and writes both the question and that choice to stderr.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/ui/screen.h"
#include "platform/ui/stop.h"

namespace {

TEST(Stop, AbortThrowsAndIgnoreReturns) {
  auto screen = std::make_shared<ui::RecordingScreen>();
  ui::setScreen(screen);
  // Each queued answer serves a single stop call.
  screen->answerStop(ui::StopAnswer::Ignore);
  EXPECT_NO_THROW(ui::stop("Row 3 is empty"));
  screen->answerStop(ui::StopAnswer::Abort);
  EXPECT_THROW(ui::stop(), ui::ProgramAbort);
  EXPECT_NO_THROW(ui::stop("no answer queued"));
  // The screen is global, so it is cleared for the tests that follow.
  ui::setScreen(nullptr);
  EXPECT_EQ(screen->log(),
            (std::vector<std::string>{"stop Row 3 is empty -> Ignore", "stop  -> Abort",
                                      "stop no answer queued -> Ignore"}));
}

// With stdin not a terminal nobody can answer: the box takes Ignore and says so.
TEST(Stop, TerminalWithoutATerminalOnStdinTakesIgnore) {
  // Stdin is saved so it can be put back after /dev/null, which is not a terminal, stands in for
  // it.
  const int saved = dup(STDIN_FILENO);
  const int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(saved, 0);
  ASSERT_GE(null, 0);
  dup2(null, STDIN_FILENO);
  ui::setScreen(std::make_shared<ui::TerminalScreen>());
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(ui::stop("Bad row"));
  const std::string out = ::testing::internal::GetCapturedStderr();
  ui::setScreen(nullptr);
  // Stdin is restored before the check, so a failed expectation does not leave it replaced.
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(null);
  EXPECT_EQ(out, "Stop: Bad row\nExit? (no terminal to answer: taken as Ignore)\n");
}

}  // namespace
