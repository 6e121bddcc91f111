#include "platform/runtime/interrupt.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

TEST(Interrupt, ASignalIsNotedAndTakenOnceThenASecondOneWouldEndTheProcess) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    runtime::catchInterrupts();
    EXPECT_NO_THROW(runtime::throwIfInterrupted());
    std::raise(signal);  // noted, the process goes on
    try {
      runtime::throwIfInterrupted();
      ADD_FAILURE() << "no interrupt taken";
    } catch (const runtime::Interrupted& e) {
      EXPECT_EQ(e.signal(), signal);
    }
    EXPECT_NO_THROW(runtime::throwIfInterrupted());
    // The handler gave the signal back to its usual handling.
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    runtime::releaseInterrupts();
  }
}

// While a run's files are written, interrupts wait, a second one too; released, the first is
// handed back for the exit status.
TEST(Interrupt, HeldInterruptsWaitAndAreHandedBackOnRelease) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    runtime::catchInterrupts();
    runtime::holdInterrupts();
    std::raise(signal);
    std::raise(signal);
    EXPECT_NO_THROW(runtime::throwIfInterrupted());  // not even noted yet
    EXPECT_EQ(runtime::releaseInterrupts(), signal);
    EXPECT_EQ(runtime::releaseInterrupts(), 0);
  }
  // One noted before the hold is handed back too.
  runtime::catchInterrupts();
  std::raise(SIGTERM);
  runtime::holdInterrupts();
  EXPECT_EQ(runtime::releaseInterrupts(), SIGTERM);
}

TEST(Interrupt, WriteSignalsIgnoredMakeTheWriteFail) {
  EXPECT_EXIT(
      {
        runtime::ignoreWriteSignals();
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(2);
        ::close(fds[0]);
        const bool epipe = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
        std::raise(SIGXFSZ);
        std::_Exit(epipe ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Interrupt, ReleasedInterruptsAreNotTaken) {
  runtime::catchInterrupts();
  runtime::releaseInterrupts();
  EXPECT_NO_THROW(runtime::throwIfInterrupted());
}

}  // namespace
