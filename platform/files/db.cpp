/*
 * Opens connections, prepares statements, and maps engine result codes to driver codes, recording
 * each outcome through status for the calling thread.
 */
#include "platform/files/db.h"

#include <cerrno>

#include "platform/files/status.h"
#include "platform/files/table_file.h"

namespace files::db {

Stmt::Stmt(sqlite3* db, std::string_view sql) {
  // On failure the handle is finalized and set to null, so the Stmt tests false and its destructor
  // does nothing.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &s_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s_);
    s_ = nullptr;
  }
}

int Connection::open(const std::string& path, int flags) {
  close();
  // NOMUTEX leaves the connection without the engine's per-connection locking, so only one thread
  // may use it at a time.
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return rc;
  // Extended codes carry detail in the bits above the low byte, which is why fail masks rc with
  // 0xFF.
  sqlite3_extended_result_codes(db_, 1);
  // When the database is locked, the engine keeps retrying for busyWait() milliseconds before it
  // reports busy.
  sqlite3_busy_timeout(db_, static_cast<int>(busyWait().count()));
  return SQLITE_OK;
}

void Connection::close() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

int fail(sqlite3* db, int rc) {
  // Only the primary code in the low byte is compared, so a unique-constraint failure maps to
  // kCreatesDuplicateKey like any SQLITE_CONSTRAINT.
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      status::set(kNoError);
      return kNoError;
    case SQLITE_CONSTRAINT:
      status::set(kCreatesDuplicateKey);
      return kCreatesDuplicateKey;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      status::set(kAccessDenied);
      return kAccessDenied;
    default:
      break;
  }
  // Without a handle there is no system errno to read, so only the text for rc can be reported.
  const int err = db ? sqlite3_system_errno(db) : 0;
  // A file that cannot be opened because it does not exist is reported as not found, not as a
  // system error.
  if ((rc & 0xFF) == SQLITE_CANTOPEN && err == ENOENT) {
    status::set(kFileNotFound);
    return kFileNotFound;
  }
  if (err != 0) {
    status::setErrno(err);
  } else {
    status::setSystem(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  }
  return kFileSystemError;
}

}  // namespace files::db
