#pragma once
// Keeps every other open from writing a table without holding the table open: what a program
// takes before it closes a table it means to replace, so that no write slips in between the
// close and the replacement and is lost with the old file. Readers may still open the table
// (a replacement then waits for them). A replacement of the table by anyone else waits for the
// guard; COPY given the guard takes it over for the replacement.
#include <string>

#include "platform/files/lock_file.h"

namespace files {

class TableFile;

class DenyWriters {
 public:
  DenyWriters() = default;
  ~DenyWriters() { release(); }
  DenyWriters(const DenyWriters&) = delete;
  DenyWriters& operator=(const DenyWriters&) = delete;

  // On the table declared as `name`: waits like an OPEN for its writers to close. Sets
  // ERRORCODE() and answers it: 0, 5 while a writer stays, 90 when the lock file fails.
  int acquire(const std::string& name);
  // On the table `open` has open: when that open keeps writers out, nobody can be in the way
  // and nobody gets in while it closes. Otherwise as acquire(open.name()).
  int acquire(const TableFile& open);
  void release();
  bool held() const { return lock_.held(); }
  // The path of the guarded table ("" when none is held).
  const std::string& path() const { return path_; }

 private:
  friend void copy(TableFile& file, const std::string& target, DenyWriters& guard);
  int take(const std::string& name, Sharing sharing);

  LockFile lock_;
  std::string path_;
};

}  // namespace files
