#include "platform/files/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "platform/files/status.h"
#include "platform/files/table_file.h"

namespace files {

namespace {

constexpr off_t kOpenByte = 0;
constexpr off_t kWritingByte = 1;
constexpr off_t kDenyByte = 2;

struct flock lockOf(short type, off_t byte) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  return fl;
}

// 0 when set, else errno (EAGAIN/EACCES when another description holds a conflicting lock).
int setLock(int fd, short type, off_t byte) {
  struct flock fl = lockOf(type, byte);
  return fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

// Whether another open file description holds `byte` in a way that conflicts with `type`.
bool othersHold(int fd, short type, off_t byte) {
  struct flock fl = lockOf(type, byte);
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
  return fl.l_type != F_UNLCK;
}

bool busy(int err) {
  return err == EAGAIN || err == EACCES;
}

}  // namespace

LockFile::Try LockFile::tryOnce(Sharing sharing) {
  auto step = [&](short type, off_t byte) -> Try {
    const int err = setLock(fd_, type, byte);
    if (err == 0) return Try::Held;
    if (busy(err)) return Try::Busy;
    status::setErrno(err);
    return Try::Failed;
  };
  if (sharing == Sharing::Guard || sharing == Sharing::GuardHandOver) {
    Try t = step(F_RDLCK, kDenyByte);
    // On a hand-over the only writer is the open that keeps the others out.
    if (t == Try::Held && sharing == Sharing::Guard && othersHold(fd_, F_WRLCK, kWritingByte)) {
      return Try::Busy;
    }
    return t;
  }
  Try t = step(sharing == Sharing::Exclusive ? F_WRLCK : F_RDLCK, kOpenByte);
  if (t != Try::Held || sharing == Sharing::Read) return t;
  if (sharing == Sharing::Exclusive) return step(F_WRLCK, kDenyByte);

  const bool writes = sharing == Sharing::Write || sharing == Sharing::DenyWrite;
  const bool denies = sharing == Sharing::DenyWrite || sharing == Sharing::ReadDenyWrite;
  // Each side publishes its own lock before it looks for the other's, so of two opens racing
  // at least one sees the other.
  if (writes && (t = step(F_RDLCK, kWritingByte)) != Try::Held) return t;
  if (denies && (t = step(F_RDLCK, kDenyByte)) != Try::Held) return t;
  if (writes && othersHold(fd_, F_WRLCK, kDenyByte)) return Try::Busy;
  if (denies && othersHold(fd_, F_WRLCK, kWritingByte)) return Try::Busy;
  return Try::Held;
}

void LockFile::unlockAll() {
  struct flock fl = lockOf(F_UNLCK, 0);
  fl.l_len = 0;
  fcntl(fd_, F_OFD_SETLK, &fl);
}

template <class Attempt, class Undo>
int LockFile::retry(Attempt attempt, Undo undo) {
  const auto deadline = std::chrono::steady_clock::now() + busyWait();
  for (;;) {
    const Try t = attempt();
    if (t == Try::Held) return kNoError;
    undo();
    if (t == Try::Failed) return kFileSystemError;
    if (std::chrono::steady_clock::now() >= deadline) return kAccessDenied;
    // A random pause, so two opens that keep meeting each other do not stay in step.
    thread_local std::minstd_rand jitter{std::random_device{}()};
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + jitter() % 8000));
  }
}

int LockFile::acquire(const std::string& lockPath, Sharing sharing) {
  release();
  // A link here is never followed (it could make us create a file wherever it points), and
  // nothing that is not a plain file may block the open.
  constexpr int kSafe = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kSafe, 0666);
  if (fd_ < 0 && errno != ELOOP && sharing != Sharing::Exclusive) {
    // Shared locks need only read access to an existing lock file.
    fd_ = ::open(lockPath.c_str(), O_RDONLY | kSafe);
  }
  if (fd_ < 0) {
    const int err = errno;
    if (err == ELOOP) {
      status::setSystem("the lock file " + lockPath + " is a symbolic link");
      return kFileSystemError;
    }
    // In a folder nobody may write to, nobody writes the table either: reading goes unlocked.
    if (sharing == Sharing::Read && (err == EACCES || err == EROFS)) return kNoError;
    status::setErrno(err);
    return kFileSystemError;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    release();
    status::setSystem("the lock file " + lockPath + " is not a regular file");
    return kFileSystemError;
  }
  const int rc = retry([&] { return tryOnce(sharing); }, [&] { unlockAll(); });
  if (rc != kNoError) release();
  return rc;
}

LockFile::Try LockFile::tryWiden() {
  int err = setLock(fd_, F_WRLCK, kOpenByte);
  if (err == 0) {
    // Turning the guard's own shared lock exclusive; a refused change leaves it as it was.
    err = setLock(fd_, F_WRLCK, kDenyByte);
    if (err == 0) return Try::Held;
    setLock(fd_, F_UNLCK, kOpenByte);
  }
  if (busy(err)) return Try::Busy;
  status::setErrno(err);
  return Try::Failed;
}

int LockFile::widen() {
  if (fd_ < 0) {
    status::set(kAccessDenied);
    return kAccessDenied;
  }
  return retry([&] { return tryWiden(); }, [] {});
}

void LockFile::narrow() {
  if (fd_ < 0) return;
  setLock(fd_, F_RDLCK, kDenyByte);
  setLock(fd_, F_UNLCK, kOpenByte);
}

void LockFile::release() {
  if (fd_ >= 0) {
    ::close(fd_);  // dropping the description drops its locks
    fd_ = -1;
  }
}

}  // namespace files
