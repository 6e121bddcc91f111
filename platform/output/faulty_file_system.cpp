/*
 * Implements the test double. Every call first goes through enter, which records it, maps a
 * descriptor back to the path it was opened with, and decides whether to fail it. A call made to
 * fail sets errno and answers -1 without reaching the system; the others go to the real system,
 * and leave stores any errno the system reports. open keeps a list of open descriptors for that
 * mapping, and close drops the entry. One mutex guards the records, the open list and the failure
 * settings.
 */
#include <fcntl.h>

#include <cerrno>

#include "platform/output/file_system.h"

namespace output {

// Only one counted failure is armed at a time, and arming again replaces it; n of 0, the starting
// value, matches no call because counting starts at 1.
void FaultyFileSystem::failAt(Call call, int n, int error) {
  std::lock_guard guard(mutex_);
  failCall_ = call;
  failN_ = n;
  failError_ = error;
}

void FaultyFileSystem::refuse(Call call, int error) {
  std::lock_guard guard(mutex_);
  refused_.emplace_back(call, error);
}

std::vector<FaultyFileSystem::Record> FaultyFileSystem::records() const {
  std::lock_guard guard(mutex_);
  return records_;
}

std::pair<std::size_t, int> FaultyFileSystem::enter(Call call, std::string path, int fd) {
  std::lock_guard guard(mutex_);
  Record r{call, std::move(path)};
  if (fd >= 0) {
    for (const Open& o : open_) {
      if (o.fd != fd) continue;
      r.path = o.path;
      r.writable = o.writable;
    }
  }
  int seen = 0;
  // Earlier calls of the same kind are counted, failed ones and those made before failAt included;
  // failAt(Write, 2, EIO) fails the second write ever recorded.
  for (const Record& earlier : records_) seen += earlier.call == call;
  if (call == failCall_ && seen + 1 == failN_) r.failedWith = failError_;
  // Refusals are checked last, so a refusal overrides a counted failure, and when several refusals
  // match the last one applies.
  for (const auto& [refusedCall, error] : refused_) {
    if (refusedCall == call) r.failedWith = error;
  }
  // The error starts as the injected one; leave overwrites it only for calls passed to the system
  // that then fail.
  r.error = r.failedWith;
  records_.push_back(r);
  return {records_.size() - 1, r.failedWith};
}

template <typename Result>
Result FaultyFileSystem::leave(std::size_t record, Result result) {
  if (result < 0) {
    // errno is read before the lock is taken and set again after, so the caller still sees the
    // system's error.
    const int error = errno;
    std::lock_guard guard(mutex_);
    records_[record].error = error;
    errno = error;
  }
  return result;
}

namespace {

// The answer of a call made to fail.
int fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

int FaultyFileSystem::open(const char* path, int flags, mode_t mode) {
  const auto [record, error] = enter(Call::Open, path);
  if (error) return fail(error);
  const int fd = leave(record, system_.open(path, flags, mode));
  if (fd >= 0) {
    std::lock_guard guard(mutex_);
    // O_WRONLY and O_RDWR both mark the descriptor writable.
    records_[record].writable = (flags & O_ACCMODE) != O_RDONLY;
    open_.push_back({fd, path, (flags & O_ACCMODE) != O_RDONLY});
  }
  return fd;
}

ssize_t FaultyFileSystem::read(int fd, void* buffer, std::size_t size) {
  const auto [record, error] = enter(Call::Read, {}, fd);
  if (error) return fail(error);
  return leave(record, system_.read(fd, buffer, size));
}

ssize_t FaultyFileSystem::write(int fd, const void* data, std::size_t size) {
  const auto [record, error] = enter(Call::Write, {}, fd);
  if (error) return fail(error);
  return leave(record, system_.write(fd, data, size));
}

int FaultyFileSystem::fsync(int fd) {
  const auto [record, error] = enter(Call::Fsync, {}, fd);
  if (error) return fail(error);
  return leave(record, system_.fsync(fd));
}

int FaultyFileSystem::close(int fd) {
  // Unlike the other calls, a close made to fail still reaches the system, so the descriptor
  // really closes while the caller sees the injected error.
  const auto [record, error] = enter(Call::Close, {}, fd);
  {
    std::lock_guard guard(mutex_);
    std::erase_if(open_, [fd](const Open& o) { return o.fd == fd; });
  }
  // The descriptor is gone either way, as after a close that failed.
  const int r = leave(record, system_.close(fd));
  return error ? fail(error) : r;
}

int FaultyFileSystem::fchmod(int fd, mode_t mode) {
  const auto [record, error] = enter(Call::Chmod, {}, fd);
  if (error) return fail(error);
  return leave(record, system_.fchmod(fd, mode));
}

int FaultyFileSystem::fchown(int fd, uid_t owner, gid_t group) {
  const auto [record, error] = enter(Call::Chown, {}, fd);
  if (error) return fail(error);
  return leave(record, system_.fchown(fd, owner, group));
}

int FaultyFileSystem::rename(const char* from, const char* to) {
  const auto [record, error] = enter(Call::Rename, from);
  if (error) return fail(error);
  return leave(record, system_.rename(from, to));
}

int FaultyFileSystem::renameNoReplace(const char* from, const char* to) {
  const auto [record, error] = enter(Call::RenameNoReplace, from);
  if (error) return fail(error);
  return leave(record, system_.renameNoReplace(from, to));
}

int FaultyFileSystem::link(const char* from, const char* to) {
  const auto [record, error] = enter(Call::Link, from);
  if (error) return fail(error);
  return leave(record, system_.link(from, to));
}

int FaultyFileSystem::unlink(const char* path) {
  const auto [record, error] = enter(Call::Unlink, path);
  if (error) return fail(error);
  return leave(record, system_.unlink(path));
}

}  // namespace output
