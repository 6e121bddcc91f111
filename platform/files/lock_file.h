#pragma once
// Sharing between programs and threads: open-file-description locks on the hidden lock file
// beside a table. Byte 0 is "open" (held shared by every open, exclusively by a replacement),
// byte 1 "writing" (shared by every open that may write), byte 2 "denying write" (shared by
// every open that lets nobody else write). The table file itself is never touched here, so
// the database engine's own locks on it stay intact.
#include <string>

namespace files {

enum class Sharing {
  Read,           // read, others may do anything
  Write,          // read and write, others may do anything but deny writing
  DenyWrite,      // read and write, nobody else writes
  ReadDenyWrite,  // read, nobody writes (the source of a copy)
  Exclusive,      // nobody else has the file open (replacement, removal)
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

 private:
  enum class Try { Held, Busy, Failed };
  Try tryOnce(Sharing sharing);
  void unlockAll();

  int fd_ = -1;
};

}  // namespace files
