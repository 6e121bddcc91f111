#pragma once
// The file-system calls that putting a file in place makes (the output service, and the table
// layer replacing a table), behind one narrow interface: the system's calls in the programs, a
// double in tests that fails any one of them, so that every step of a write can be shown to
// leave the old file or the whole new one, and no temporary file.
//
// Each call answers what the system call answers: the descriptor, byte count or 0, or -1 with
// errno set. Checks that only look (stat, lstat) are not part of it.
#include <sys/types.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace output {

enum class Call {
  Open,
  Read,
  Write,
  Fsync,
  Close,
  Chmod,
  Chown,
  Rename,
  RenameNoReplace,
  Link,
  Unlink,
};
const char* callName(Call call);

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  // Replaces `to` when it exists.
  virtual int rename(const char* from, const char* to) = 0;
  // Fails with EEXIST when `to` exists; EINVAL (or ENOSYS, EOPNOTSUPP) where the file system
  // cannot refuse a replacing rename.
  virtual int renameNoReplace(const char* from, const char* to) = 0;
  virtual int link(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
};

// The file system every write uses: the system's unless a test set another. The caller keeps
// `fs` alive until it sets nullptr again (back to the system's).
FileSystem& fileSystem();
void setFileSystem(FileSystem* fs);

// Calls the system.
class SystemFileSystem : public FileSystem {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int rename(const char* from, const char* to) override;
  int renameNoReplace(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int unlink(const char* path) override;
};

// Passes every call to the system and keeps a record of it; fails, without calling the system,
// the one call a test asks to fail, and every call of a kind a test refuses (as a file system
// without hard links refuses every link).
class FaultyFileSystem : public FileSystem {
 public:
  struct Record {
    Call call;
    std::string path;       // the path named, or the one the descriptor was opened with
    bool writable = false;  // a descriptor call: whether the descriptor was opened to write
    int failedWith = 0;     // errno when this call was made to fail
    int error = 0;          // errno of the call when it failed (made to, or for real)
  };

  // Fails the n-th call (counting from 1) of `call` with `error`.
  void failAt(Call call, int n, int error);
  // Fails every call of `call` with `error`.
  void refuse(Call call, int error);
  std::vector<Record> records() const;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* data, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int rename(const char* from, const char* to) override;
  int renameNoReplace(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int unlink(const char* path) override;

 private:
  struct Open {
    int fd;
    std::string path;
    bool writable;
  };
  // Records the call: which record it is, and the errno it is to fail with (0 to pass it on).
  std::pair<std::size_t, int> enter(Call call, std::string path, int fd = -1);
  // Keeps the error the system answered the call recorded at `record`.
  template <typename Result>
  Result leave(std::size_t record, Result result);

  SystemFileSystem system_;
  mutable std::mutex mutex_;
  std::vector<Record> records_;
  std::vector<Open> open_;
  std::vector<std::pair<Call, int>> refused_;
  Call failCall_ = Call::Open;
  int failN_ = 0;
  int failError_ = 0;
};

}  // namespace output
