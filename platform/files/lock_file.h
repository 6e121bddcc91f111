#pragma once
// Sharing between programs and threads: open-file-description locks on the hidden lock file
// beside a table. Byte 0 is "open" (held shared by every open, exclusively by a replacement),
// byte 1 "writing" (shared by every open that may write), byte 2 "denying write" (shared by
// every open that lets nobody else write, and by a guard that keeps writers out of a table
// nobody holds open; exclusively by a replacement, so guards and replacements wait for each
// other). The table file itself is never touched here, so the database engine's own locks on
// it stay intact.
#include <string>

namespace files {

enum class Sharing {
  Read,           // read, others may do anything
  Write,          // read and write, others may do anything but deny writing
  DenyWrite,      // read and write, nobody else writes
  ReadDenyWrite,  // read, nobody writes (the source of a copy)
  Exclusive,      // nobody else has the file open (replacement, removal)
  Guard,          // nobody writes, without the file being open; waits for writers to close
  GuardHandOver,  // Guard, taken while an open of this program already keeps writers out
};

class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { release(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Waits up to the configured busy wait; 0 when held, else the driver error code (5 when
  // another open is in the way, 90 with the system text set when the lock file fails).
  int acquire(const std::string& lockPath, Sharing sharing);
  void release();
  bool held() const { return fd_ >= 0; }

  // A held guard made exclusive on the same description, so nobody gets in between; waits like
  // acquire. On failure the guard is held as before.
  int widen();
  // Back from widen() to the guard alone.
  void narrow();

 private:
  enum class Try { Held, Busy, Failed };
  Try tryOnce(Sharing sharing);
  Try tryWiden();
  // Calls `attempt` until it holds, fails or the busy wait is over; `undo` after each miss.
  template <class Attempt, class Undo>
  int retry(Attempt attempt, Undo undo);
  void unlockAll();

  int fd_ = -1;
};

}  // namespace files
