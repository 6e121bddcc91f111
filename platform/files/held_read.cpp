#include "platform/files/held_read.h"

namespace files {

void HeldRead::begin() {
  if (!ReadRun::active()) {
    endRead();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (held_) {
    if (now - since_ < readRunSlice()) return;
    endRead();
  }
  if (conn_.exec("BEGIN") != SQLITE_OK) return;
  held_ = true;
  since_ = now;
  readrun::hold(this);
}

void HeldRead::endRead() {
  if (!held_) return;
  held_ = false;
  readrun::drop(this);
  // Only reads ran in it, so ending it cannot fail for want of a lock.
  if (conn_.exec("COMMIT") != SQLITE_OK) conn_.exec("ROLLBACK");
}

}  // namespace files
