/*
 * Takes a writer guard on a table's lock file, records the guarded path only when the lock is
 * held, and reports the outcome in the driver status. release drops both the lock and the path.
 */
#include "platform/files/deny_writers.h"

#include "platform/files/names.h"
#include "platform/files/status.h"
#include "platform/files/table_file.h"

namespace files {

int DenyWriters::take(const std::string& name, Sharing sharing) {
  release();
  const names::Resolved where = names::resolve(name);
  const int rc = lock_.acquire(names::lockPath(where), sharing);
  if (rc == kNoError) {
    path_ = where.path;
    status::set(kNoError);
  } else if (rc != kFileSystemError) {
    // On 90 the lock file has already set the system text, so it is not overwritten here.
    status::set(rc);
  }
  return rc;
}

int DenyWriters::acquire(const std::string& name) {
  return take(name, Sharing::Guard);
}

int DenyWriters::acquire(const TableFile& open) {
  const bool keepsWritersOut = open.isOpen() && (open.access() & 0xF0) == 0x20;
  return take(open.name(), keepsWritersOut ? Sharing::GuardHandOver : Sharing::Guard);
}

void DenyWriters::release() {
  lock_.release();
  path_.clear();
}

}  // namespace files
