#pragma once
// The runtime's global thread lock: one process-wide recursive lock that a thread holds while it
// runs program code and lets go around calls that may take long (automation). A thread may ask
// whether it holds the lock.
namespace ole {

void lockThread();
// Does nothing when the calling thread does not hold the lock.
void unlockThread();
bool threadLockHeld();

// Holds the lock for a scope (taken once more when already held).
class ThreadLockGuard {
 public:
  ThreadLockGuard() { lockThread(); }
  ~ThreadLockGuard() { unlockThread(); }
  ThreadLockGuard(const ThreadLockGuard&) = delete;
  ThreadLockGuard& operator=(const ThreadLockGuard&) = delete;
};

// Lets go of every level the calling thread holds for a scope and takes them all back after.
class ThreadLockRelease {
 public:
  ThreadLockRelease();
  ~ThreadLockRelease();
  ThreadLockRelease(const ThreadLockRelease&) = delete;
  ThreadLockRelease& operator=(const ThreadLockRelease&) = delete;

 private:
  int depth_;
};

}  // namespace ole
