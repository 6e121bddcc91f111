/*
 * Backs the global lock with one recursive mutex and a per-thread count of the levels held, so
 * unlockThread can ignore a thread that holds nothing.
 */
#include "platform/ole/thread_lock.h"

#include <mutex>

namespace ole {

namespace {

std::recursive_mutex& globalLock() {
  static std::recursive_mutex lock;
  return lock;
}

thread_local int heldDepth = 0;

}  // namespace

void lockThread() {
  globalLock().lock();
  ++heldDepth;
}

void unlockThread() {
  if (heldDepth == 0) return;
  --heldDepth;
  globalLock().unlock();
}

bool threadLockHeld() {
  return heldDepth > 0;
}

// The depth is read before unlocking; a depth of 2 unlocks twice here and locks twice in the
// destructor.
ThreadLockRelease::ThreadLockRelease() : depth_(heldDepth) {
  for (int i = 0; i < depth_; ++i) unlockThread();
}

ThreadLockRelease::~ThreadLockRelease() {
  for (int i = 0; i < depth_; ++i) lockThread();
}

}  // namespace ole
