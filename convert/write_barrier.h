#pragma once
// Keeps every other program from opening a table for writing, without holding the table open:
// taken while the migration still has the table open deny-write and kept until its file has
// been replaced, so no write can slip in between the close and the replacement and be lost.
// Readers may still open the table; the replacement then waits for them and is refused.
#include <string>

namespace convert {

class WriteBarrier {
 public:
  WriteBarrier() = default;
  ~WriteBarrier() { release(); }
  WriteBarrier(const WriteBarrier&) = delete;
  WriteBarrier& operator=(const WriteBarrier&) = delete;

  // `declaredName` as a table file is declared ("FORMULAS.TPS"). 0 when held, else errno.
  int acquire(const std::string& declaredName);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace convert
