#include "platform/files/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/files/status.h"
#include "platform/files/table_file.h"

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

int syncPath(const std::string& path, bool directory) {
  // Only files no engine connection holds are opened here (a fresh temporary file, a folder),
  // so closing this descriptor cannot drop anyone's locks.
  const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

void discard(const std::string& tempPath) {
  ::unlink(tempPath.c_str());
  ::unlink((tempPath + "-journal").c_str());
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
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return failWith(errno);
  if (std::rename(tempPath.c_str(), target.path.c_str()) != 0) return failWith(errno);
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
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return errno;
  struct stat st {};
  int err = ::fstat(in, &st) == 0 ? 0 : errno;
  const int out = err ? -1
                      : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                               st.st_mode & 07777);
  if (!err && out < 0) err = errno;
  if (!err && ::fchmod(out, st.st_mode & 07777) != 0) err = errno;
  char buffer[1 << 16];
  while (!err) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) err = errno;
      break;
    }
    for (ssize_t done = 0; !err && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err = w == 0 ? EIO : errno;
      } else {
        done += w;
      }
    }
  }
  if (!err && ::fsync(out) != 0) err = errno;
  if (out >= 0 && ::close(out) != 0 && !err) err = errno;
  ::close(in);
  if (err && out >= 0) ::unlink(to.c_str());
  if (!err) ::unlink(from.c_str());
  return err;
}

// rename() that refuses to replace; where the file system cannot do that, a hard link does,
// and without hard links (vfat, some network shares) an exclusive create and a copy.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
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
  // Only our own journal could be there, left by a writer of an earlier file of this name.
  ::unlink(names::journalPath(target).c_str());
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
  if (::chown(tempPath.c_str(), st.st_uid, st.st_gid) != 0) {
    // Not allowed to give the owner away: keep at least the group.
    if (::chown(tempPath.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) {
      return errno;
    }
  }
  // After chown, which may clear the set-id bits.
  if (::chmod(tempPath.c_str(), st.st_mode & 07777) != 0) return errno;
  return 0;
}

}  // namespace replace
}  // namespace files
