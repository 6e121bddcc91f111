#include "platform/files/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/files/status.h"
#include "platform/files/table_file.h"
#include "platform/output/file_system.h"

namespace files {

namespace {

std::mutex hookMutex;
std::function<int(ReplaceStep)> faultHook;

int injected(ReplaceStep step) {
  std::function<int(ReplaceStep)> hook;
  {
    std::lock_guard guard(hookMutex);
    hook = faultHook;
  }
  return hook ? hook(step) : 0;
}

}  // namespace

void setReplaceFaultHook(std::function<int(ReplaceStep)> hook) {
  std::lock_guard guard(hookMutex);
  faultHook = std::move(hook);
}

namespace replace {

using output::fileSystem;
using output::FileSystem;

int syncPath(const std::string& path, bool directory) {
  FileSystem& sys = fileSystem();
  // Only files no engine connection holds are opened here (a fresh temporary file, a folder),
  // so closing this descriptor cannot drop anyone's locks.
  const int fd = sys.open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = sys.fsync(fd) == 0 ? 0 : errno;
  sys.close(fd);
  return err;
}

int reserve(const std::string& tempPath) {
  FileSystem& sys = fileSystem();
  const int fd =
      sys.open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  if (sys.close(fd) != 0) {
    const int err = errno;
    discard(tempPath);
    return err;
  }
  return 0;
}

void discard(const std::string& tempPath) {
  FileSystem& sys = fileSystem();
  sys.unlink(tempPath.c_str());
  sys.unlink((tempPath + "-journal").c_str());
}

int commit(const std::string& tempPath, const names::Resolved& target) {
  auto failWith = [&](int err) {
    discard(tempPath);
    status::setErrno(err);
    return kFileSystemError;
  };
  if (int err = injected(ReplaceStep::Written)) return failWith(err);
  if (int err = syncPath(tempPath, false)) return failWith(err);
  if (int err = injected(ReplaceStep::Synced)) return failWith(err);
  // A journal left by a crashed writer would be rolled back into the new file.
  const std::string journal = names::journalPath(target);
  FileSystem& sys = fileSystem();
  if (sys.unlink(journal.c_str()) != 0 && errno != ENOENT) return failWith(errno);
  if (sys.rename(tempPath.c_str(), target.path.c_str()) != 0) return failWith(errno);
  if (int err = syncPath(target.folder, true)) {
    status::setErrno(err);
    return kFileSystemError;
  }
  status::set(kNoError);
  return kNoError;
}

namespace {

// The flushed file copied into `to`, created here exclusively; a half copy is removed again.
int copyNew(const std::string& from, const std::string& to) {
  FileSystem& sys = fileSystem();
  const int in = sys.open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return errno;
  struct stat st {};
  int err = ::fstat(in, &st) == 0 ? 0 : errno;
  const int out = err ? -1
                      : sys.open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                 st.st_mode & 07777);
  if (!err && out < 0) err = errno;
  if (!err && sys.fchmod(out, st.st_mode & 07777) != 0) err = errno;
  char buffer[1 << 16];
  while (!err) {
    const ssize_t n = sys.read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) err = errno;
      break;
    }
    for (ssize_t done = 0; !err && done < n;) {
      const ssize_t w = sys.write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err = w == 0 ? EIO : errno;
      } else {
        done += w;
      }
    }
  }
  if (!err && sys.fsync(out) != 0) err = errno;
  if (out >= 0 && sys.close(out) != 0 && !err) err = errno;
  sys.close(in);
  if (err && out >= 0) sys.unlink(to.c_str());
  if (!err) sys.unlink(from.c_str());
  return err;
}

// rename() that refuses to replace; where the file system cannot do that, a hard link does,
// and without hard links (vfat, some network shares) an exclusive create and a copy.
int renameNoReplace(const std::string& from, const std::string& to) {
  FileSystem& sys = fileSystem();
  if (sys.renameNoReplace(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (sys.link(from.c_str(), to.c_str()) == 0) {
    sys.unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  return copyNew(from, to);
}

}  // namespace

int commitNew(const std::string& tempPath, const names::Resolved& target, bool& appeared) {
  appeared = false;
  auto failWith = [&](int err) {
    discard(tempPath);
    status::setErrno(err);
    return kFileSystemError;
  };
  if (int err = injected(ReplaceStep::Written)) return failWith(err);
  if (int err = syncPath(tempPath, false)) return failWith(err);
  if (int err = injected(ReplaceStep::Synced)) return failWith(err);
  if (int err = renameNoReplace(tempPath, target.path)) {
    if (err != EEXIST) return failWith(err);
    discard(tempPath);
    appeared = true;
    status::set(kNoError);
    return kNoError;
  }
  // Only our own journal could be there, left by a writer of an earlier file of this name; one
  // that stayed would be rolled back into the new file.
  if (fileSystem().unlink(names::journalPath(target).c_str()) != 0 && errno != ENOENT) {
    status::setErrno(errno);
    return kFileSystemError;
  }
  if (int err = syncPath(target.folder, true)) {
    status::setErrno(err);
    return kFileSystemError;
  }
  status::set(kNoError);
  return kNoError;
}

int keepAttributes(const std::string& tempPath, const std::string& targetPath) {
  struct stat st {};
  if (::stat(targetPath.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  FileSystem& sys = fileSystem();
  const int fd = sys.open(tempPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  int err = 0;
  if (sys.fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not allowed to give the owner away: keep at least the group.
    if (sys.fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) err = errno;
  }
  // After chown, which may clear the set-id bits.
  if (!err && sys.fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  sys.close(fd);
  return err;
}

}  // namespace replace
}  // namespace files
