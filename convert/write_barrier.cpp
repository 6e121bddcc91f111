#include "convert/write_barrier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/names.h"

namespace convert {

namespace {
// The byte of the table's lock file that an open denying write holds shared; an open that
// writes is refused while anyone holds it. The replacement itself locks only the "open" byte,
// so this barrier does not stand in its way.
constexpr off_t kDenyWriteByte = 2;
}  // namespace

int WriteBarrier::acquire(const std::string& declaredName) {
  release();
  const files::names::Resolved where = files::names::resolve(declaredName);
  fd_ = ::open(files::names::lockPath(where).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return errno;
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kDenyWriteByte;
  fl.l_len = 1;
  if (fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    const int err = errno;
    release();
    return err;
  }
  return 0;
}

void WriteBarrier::release() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the lock file's own description drops only its locks
    fd_ = -1;
  }
}

}  // namespace convert
