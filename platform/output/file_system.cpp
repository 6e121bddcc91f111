/*
 * Chooses which FileSystem every caller gets and implements the system one as direct system calls.
 * fileSystem() reads an atomic pointer whose null starting value means the static
 * SystemFileSystem. setFileSystem installs a test double, and nullptr restores the system's.
 * callName gives each Call a readable name for messages.
 */
#include "platform/output/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace output {

namespace {

SystemFileSystem systemFileSystem;
// The release store pairs with the acquire load, so whatever a test set on its double before
// installing it is seen by a thread that then reads the pointer.
std::atomic<FileSystem*> current{nullptr};

}  // namespace

const char* callName(Call call) {
  switch (call) {
    case Call::Open:
      return "open";
    case Call::Read:
      return "read";
    case Call::Write:
      return "write";
    case Call::Fsync:
      return "fsync";
    case Call::Close:
      return "close";
    case Call::Chmod:
      return "chmod";
    case Call::Chown:
      return "chown";
    case Call::Rename:
      return "rename";
    case Call::RenameNoReplace:
      return "rename without replacing";
    case Call::Link:
      return "link";
    case Call::Unlink:
      return "unlink";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

FileSystem& fileSystem() {
  FileSystem* fs = current.load(std::memory_order_acquire);
  return fs ? *fs : systemFileSystem;
}

void setFileSystem(FileSystem* fs) {
  current.store(fs, std::memory_order_release);
}

int SystemFileSystem::open(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

ssize_t SystemFileSystem::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t SystemFileSystem::write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int SystemFileSystem::fsync(int fd) {
  return ::fsync(fd);
}

int SystemFileSystem::close(int fd) {
  return ::close(fd);
}

int SystemFileSystem::fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int SystemFileSystem::fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int SystemFileSystem::rename(const char* from, const char* to) {
  return ::rename(from, to);
}

int SystemFileSystem::renameNoReplace(const char* from, const char* to) {
  // renameat2 with RENAME_NOREPLACE fails with EEXIST when `to` exists and with EINVAL where the
  // file system does not support the flag.
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int SystemFileSystem::link(const char* from, const char* to) {
  return ::link(from, to);
}

int SystemFileSystem::unlink(const char* path) {
  return ::unlink(path);
}

}  // namespace output
