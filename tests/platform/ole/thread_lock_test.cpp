/*
 * Checks the thread lock: guards hold it recursively, a ThreadLockRelease drops every hold for its
 * scope and restores them at its end, and unlocking or releasing without a hold does nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ole/thread_lock.h"

namespace ole {
namespace {

// Answers whether a fresh thread held the lock after lockThread; the thread is joined before
// returning.
bool otherThreadCanLock() {
  std::atomic<bool> got{false};
  std::thread other([&] {
    lockThread();
    got = threadLockHeld();
    unlockThread();
  });
  other.join();
  return got;
}

TEST(ThreadLockTest, RecursiveHoldAndFullRelease) {
  EXPECT_FALSE(threadLockHeld());
  unlockThread();  // not held: nothing happens
  EXPECT_FALSE(threadLockHeld());
  {
    ThreadLockGuard outer;
    ThreadLockGuard inner;
    EXPECT_TRUE(threadLockHeld());
    {
      ThreadLockRelease released;
      EXPECT_FALSE(threadLockHeld());
      EXPECT_TRUE(otherThreadCanLock());
    }
    // Both holds of outer and inner are back after the release.
    EXPECT_TRUE(threadLockHeld());
  }
  EXPECT_FALSE(threadLockHeld());
  {
    ThreadLockRelease nothingHeld;
    EXPECT_FALSE(threadLockHeld());
  }
  EXPECT_FALSE(threadLockHeld());
}

}  // namespace
}  // namespace ole
