#include "platform/runtime/interrupt.h"

#include <gtest/gtest.h>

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

TEST(Interrupt, ReleasedInterruptsAreNotTaken) {
  runtime::catchInterrupts();
  runtime::releaseInterrupts();
  EXPECT_NO_THROW(runtime::throwIfInterrupted());
}

}  // namespace
