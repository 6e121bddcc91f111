/*
 * Drives one table file, stored as an SQLite database beside a lock file. Opening checks the
 * header and layout over a read-only connection before any writing connection is made. Reads go
 * through a ReadAhead window filled by scan queries that depend on the key. Writes compute a key
 * image for each key from the record buffer and insert or update a row. APPEND drops the indexes
 * until BUILD rebuilds them, and STREAM gathers writes into one transaction that FLUSH or CLOSE
 * commits. Every call leaves the thread's status set, and the free functions copy and remove files
 * under exclusive locks.
 */
#include "platform/files/table_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/files/db.h"
#include "platform/files/deny_writers.h"
#include "platform/files/entry.h"
#include "platform/files/fields.h"
#include "platform/files/held_read.h"
#include "platform/files/key_image.h"
#include "platform/files/lock_file.h"
#include "platform/files/names.h"
#include "platform/files/read_ahead.h"
#include "platform/files/read_run.h"
#include "platform/files/replace.h"
#include "platform/files/status.h"
#include "platform/files/store.h"
#include "platform/files/write_count.h"
#include "platform/text/cp1252.h"

namespace files {

namespace {

// Shared by every thread and read through busyWait().
std::atomic<std::int64_t> busyWaitMs{3000};

// The low nibble asks for writing and the high nibble chooses sharing. For example, 0x10 is
// Exclusive, 0x22 is DenyWrite, 0x20 is ReadDenyWrite, and 0x42 falls to the default, which is
// Write.
Sharing sharingOf(int access) {
  const bool writes = (access & 0x0F) != 0;
  switch (access & 0xF0) {
    case 0x10:
      return Sharing::Exclusive;
    case 0x20:
      return writes ? Sharing::DenyWrite : Sharing::ReadDenyWrite;
    default:
      return writes ? Sharing::Write : Sharing::Read;
  }
}

int done() {
  status::set(kNoError);
  return kNoError;
}

int fail(int code) {
  status::set(code);
  return code;
}

}  // namespace

void setFixedReadAhead(int records) {
  ReadAhead::fixSize(records);
}

void setBusyWait(std::chrono::milliseconds wait) {
  busyWaitMs = wait.count();
}
std::chrono::milliseconds busyWait() {
  return std::chrono::milliseconds(busyWaitMs.load());
}

struct TableFile::Impl {
  Layout layout;
  std::string name;
  RecordBytes record;
  std::string memo;

  db::Connection conn;
  LockFile lock;
  int accessMode = 0;
  bool writable = false;
  // Mirrors the file's keys_built row: false between APPEND and BUILD, while the file has no key
  // indexes.
  bool keysBuilt = true;
  // Whether every key image stored in the file is known to be the one this driver computes from
  // the record: true for a file whose keys were built when it was opened (every write since
  // stores its images); false for one opened between APPEND and BUILD, which may come from a
  // crashed or foreign writer, until a BUILD has computed its images again.
  bool imagesTrusted = true;
  // A STREAM transaction is open on the connection.
  bool inStream = false;
  // A write of the batch failed (other than on a duplicate key): the engine may already have
  // rolled the batch back, so nothing more is written in it, record by record or otherwise,
  // until it is ended. The failure is kept to be reported again.
  bool batchLost = false;
  int lostCode = kNoError;
  std::string lostText;
  // The record number that PUT rewrites: the last one read, found or inserted, and empty after a
  // failure.
  std::optional<std::int64_t> current;

  ReadAhead ahead;
  // Declared after the connection it ends its transaction on.
  HeldRead heldRead{conn};

  db::Stmt insertStmt, updateStmt, fileStmt, countStmt;
  std::vector<db::Stmt> keyFromStmt, keyAfterStmt, keyGetStmt;

  Impl(const Layout& l, std::string n) : layout(l), name(std::move(n)), ahead(layout.keys.size()) {
    // A negative record size gives an empty buffer.
    record.assign(static_cast<std::size_t>(std::max(0, layout.recordSize)), 0);
    clearRecord();
  }

  bool isOpen() const { return static_cast<bool>(conn); }

  // A batch is a transaction of its own already.
  void beginRead() {
    if (!inStream && isOpen()) heldRead.begin();
  }

  // Before a write statement: no read transaction of this thread may stand in its way (another
  // open of the same file would hold its shared lock), nor this open's own.
  void releaseForWrite() {
    // Held reads of other opens are ended first, then this open's own.
    ReadRun::releaseHeld();
    heldRead.endRead();
  }
  std::size_t memoWidth() const {
    return layout.memo ? static_cast<std::size_t>(std::max(0, layout.memo->width)) : 0;
  }

  // Numeric bytes become zero and string fields become blanks; a field byte past the buffer's end
  // is skipped.
  void clearRecord() {
    std::fill(record.begin(), record.end(), 0);
    for (const FieldDecl& f : layout.fields) {
      if (f.type != FieldType::String) continue;
      for (int i = 0; i < f.width; ++i) {
        const auto at = static_cast<std::size_t>(f.offset + i);
        if (at < record.size()) record[at] = ' ';
      }
    }
    memo.assign(memoWidth(), ' ');
  }

  void normalizeBuffers() {
    record.resize(static_cast<std::size_t>(std::max(0, layout.recordSize)), 0);
    // The memo is padded or cut to its declared width; a layout without a memo keeps an empty one.
    if (memo.size() != memoWidth()) memo = text::fixed(memo, memoWidth());
  }

  std::string_view storedMemo() const {
    // Trailing blanks are not stored; a shorter memo reads back blank-padded.
    return text::clip(memo);
  }

  void loadRow(std::string_view data, std::string_view storedMemo, bool memoNull) {
    record.assign(static_cast<std::size_t>(std::max(0, layout.recordSize)), 0);
    // Stored data shorter than the record leaves trailing zeros, and longer data is cut.
    std::memcpy(record.data(), data.data(), std::min(data.size(), record.size()));
    if (layout.memo) {
      memo = memoNull ? std::string(memoWidth(), ' ') : text::fixed(storedMemo, memoWidth());
    }
  }

  // The statements belong to the connection, so they are dropped before it closes.
  void resetStatements() {
    insertStmt = {};
    updateStmt = {};
    fileStmt = {};
    countStmt = {};
    keyFromStmt.clear();
    keyAfterStmt.clear();
    keyGetStmt.clear();
  }

  // Prepared on first use and reused afterwards; a failed prepare leaves the slot empty, so the
  // next call tries again.
  db::Stmt& stmt(db::Stmt& s, const std::string& sql) {
    if (!s) s = db::Stmt(conn.get(), sql);
    return s;
  }

  db::Stmt& keyStmt(std::vector<db::Stmt>& v, std::size_t key, const std::string& sql) {
    if (v.size() < layout.keys.size()) v.resize(layout.keys.size());
    return stmt(v[key], sql);
  }

  std::vector<std::string> images(std::vector<bool>& present) {
    std::vector<std::string> out(layout.keys.size());
    present.assign(layout.keys.size(), false);
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      // A key without an image stays absent and is bound as NULL.
      if (auto img = keyImage(layout, layout.keys[k], record)) {
        out[k] = std::move(*img);
        present[k] = true;
      }
    }
    return out;
  }

  // Without indexes (between APPEND and BUILD) unique keys are checked by hand.
  int checkUniqueByHand(const std::vector<std::string>& imgs, const std::vector<bool>& present,
                        std::int64_t exceptId) {
    // With the indexes in place, the unique indexes refuse duplicates themselves.
    if (keysBuilt) return kNoError;
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      if (!layout.keys[k].unique || !present[k]) continue;
      db::Stmt s(conn.get(),
                 "SELECT 1 FROM rec WHERE " + store::keyColumn(k) + " = ?1 AND id <> ?2");
      if (!s) return db::fail(conn.get(), sqlite3_errcode(conn.get()));
      s.bind(1, imgs[k]);
      // For an update, exceptId keeps the record from counting as its own duplicate.
      s.bind(2, exceptId);
      const int rc = s.step();
      if (rc == SQLITE_ROW) return fail(kCreatesDuplicateKey);
      if (rc != SQLITE_DONE) return db::fail(conn.get(), rc);
    }
    return kNoError;
  }

  int insert(bool keyed) {
    normalizeBuffers();
    std::vector<bool> present;
    const auto imgs = images(present);
    if (keyed) {
      if (int rc = checkUniqueByHand(imgs, present, 0)) return rc;
    }
    std::string sql = "INSERT INTO rec(data, memo";
    std::string values = "VALUES(?1, ?2";
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      sql += ", " + store::keyColumn(k);
      // Parameter 1 is data, 2 is memo, and key k is k + 3, so a layout with two keys uses ?3 and
      // ?4.
      values += ", ?" + std::to_string(k + 3);
    }
    db::Stmt& s = stmt(insertStmt, sql + ") " + values + ")");
    if (!s) return db::fail(conn.get(), sqlite3_errcode(conn.get()));
    bindRow(s, imgs, present);
    const int rc = s.step();
    s.reset();
    // The write count moves before rc is judged, so every window of the file queries again even
    // after a failed step.
    ahead.wrote();
    if (rc != SQLITE_DONE) return writeFailed(rc);
    // The new record becomes current, so a PUT right after rewrites it.
    current = sqlite3_last_insert_rowid(conn.get());
    return done();
  }

  void bindRow(db::Stmt& s, const std::vector<std::string>& imgs,
               const std::vector<bool>& present) {
    // The bound buffers are not copied, so they must stay unchanged until step, which follows at
    // once.
    s.bindStatic(1, std::span<const std::uint8_t>(record));
    if (layout.memo) {
      s.bindStatic(2, storedMemo());
    } else {
      s.bindNull(2);
    }
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      const int at = static_cast<int>(k) + 3;
      if (present[k]) {
        s.bindStatic(at, imgs[k]);
      } else {
        s.bindNull(at);
      }
    }
  }

  int update(std::int64_t id) {
    normalizeBuffers();
    std::vector<bool> present;
    const auto imgs = images(present);
    if (int rc = checkUniqueByHand(imgs, present, id)) return rc;
    std::string sql = "UPDATE rec SET data = ?1, memo = ?2";
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      sql += ", " + store::keyColumn(k) + " = ?" + std::to_string(k + 3);
    }
    // The id is the last parameter: with two keys it is ?5.
    sql += " WHERE id = ?" + std::to_string(layout.keys.size() + 3);
    db::Stmt& s = stmt(updateStmt, sql);
    if (!s) return db::fail(conn.get(), sqlite3_errcode(conn.get()));
    bindRow(s, imgs, present);
    s.bind(static_cast<int>(layout.keys.size()) + 3, id);
    const int rc = s.step();
    s.reset();
    ahead.wrote();
    if (rc != SQLITE_DONE) return writeFailed(rc);
    // No row has that id any more, so nothing is current.
    if (sqlite3_changes(conn.get()) == 0) {
      current.reset();
      return fail(kRecordNotAvailable);
    }
    return done();
  }

  // Computes every record's key images again from its bytes, in batches by record number.
  // Driver code; the caller undoes the work on failure.
  int recomputeImages() {
    if (layout.keys.empty()) return kNoError;
    std::string setSql = "UPDATE rec SET ";
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      setSql += (k ? ", " : "") + store::keyColumn(k) + " = ?" + std::to_string(k + 1);
    }
    setSql += " WHERE id = ?" + std::to_string(layout.keys.size() + 1);
    // Reads at most 512 rows at a time, and each read is finished before its rows are rewritten.
    db::Stmt read(conn.get(), "SELECT id, data FROM rec WHERE id >= ?1 ORDER BY id LIMIT 512");
    db::Stmt write(conn.get(), setSql);
    if (!read || !write) return db::fail(conn.get(), sqlite3_errcode(conn.get()));
    // Record numbers need not start at 1: a file written elsewhere may hold 0 or negative ones.
    std::int64_t from = INT64_MIN;
    std::vector<std::pair<std::int64_t, RecordBytes>> batch;
    for (;;) {
      batch.clear();
      read.bind(1, from);
      int rc;
      while ((rc = read.step()) == SQLITE_ROW) {
        const std::string_view data = read.blob(1);
        RecordBytes r(static_cast<std::size_t>(std::max(0, layout.recordSize)), 0);
        std::memcpy(r.data(), data.data(), std::min(data.size(), r.size()));
        batch.emplace_back(read.integer(0), std::move(r));
      }
      read.reset();
      if (rc != SQLITE_DONE) return db::fail(conn.get(), rc);
      if (batch.empty()) return kNoError;
      for (const auto& [id, r] : batch) {
        std::vector<std::optional<std::string>> imgs;
        imgs.reserve(layout.keys.size());  // bound without copying, so never moved
        for (std::size_t k = 0; k < layout.keys.size(); ++k) {
          imgs.push_back(keyImage(layout, layout.keys[k], r));
          if (imgs.back()) {
            write.bindStatic(static_cast<int>(k) + 1, *imgs.back());
          } else {
            write.bindNull(static_cast<int>(k) + 1);
          }
        }
        write.bind(static_cast<int>(layout.keys.size()) + 1, id);
        rc = write.step();
        write.reset();
        if (rc != SQLITE_DONE) return db::fail(conn.get(), rc);
      }
      // The highest record number is the last possible one; adding 1 to it would overflow.
      if (batch.back().first == INT64_MAX) return kNoError;
      from = batch.back().first + 1;
    }
  }

  // The query that reads the records after `at` in its order, its position bound; its limit is
  // parameter `limitAt`.
  db::Stmt& scanQuery(const ScanPosition& at, int& limitAt) {
    // The limit is parameter 2 for physical order and unique keys, and parameter 3 for non-unique
    // keys, whose position takes two values.
    limitAt = 2;
    if (at.key < 0) {
      db::Stmt& s = stmt(
          fileStmt, "SELECT id, data, memo, NULL FROM rec WHERE id >= ?1 ORDER BY id LIMIT ?2");
      // An exclusive position starts one past the last record; startFill has already stopped the
      // case of the highest record number.
      if (s) s.bind(1, at.inclusive ? at.id : at.id + 1);
      return s;
    }
    const auto key = static_cast<std::size_t>(at.key);
    const std::string col = store::keyColumn(key);
    const std::string head = "SELECT id, data, memo, " + col + " FROM rec WHERE ";
    // Unique images order the rows alone; an inclusive position also returns a row equal to the
    // image.
    if (layout.keys[key].unique) {
      db::Stmt& s =
          at.inclusive
              ? keyStmt(keyFromStmt, key, head + col + " >= ?1 ORDER BY " + col + " LIMIT ?2")
              : keyStmt(keyAfterStmt, key, head + col + " > ?1 ORDER BY " + col + " LIMIT ?2");
      if (s) s.bindStatic(1, at.image);
      return s;
    }
    // Compares (image, id) pairs, so a scan goes on among records with equal images in
    // record-number order. Rows with no image are left out, and both inclusive and exclusive scans
    // use this one cached statement.
    db::Stmt& s = keyStmt(keyAfterStmt, key,
                          head + col + " IS NOT NULL AND (" + col + ", id) > (?1, ?2) ORDER BY " +
                              col + ", id LIMIT ?3");
    if (s) {
      s.bindStatic(1, at.image);
      s.bind(2, at.inclusive ? std::int64_t{-1} : at.id);
    }
    limitAt = 3;
    return s;
  }

  // Makes sure the next record in order (if any) is the first one the read-ahead holds.
  int ensureAhead() {
    // Ready means a record is waiting, or the end is known, and no write has happened since the
    // fill.
    if (ahead.ready()) return kNoError;
    beginRead();
    // False means the end was reached without a query.
    if (!ahead.startFill()) return kNoError;
    int limitAt = 0;
    db::Stmt& s = scanQuery(ahead.position(), limitAt);
    if (!s) return db::fail(conn.get(), sqlite3_errcode(conn.get()));
    return ahead.fill(s, limitAt);
  }

  int requireOpen() { return isOpen() ? kNoError : fail(kAccessDenied); }
  int requireWritable() {
    if (int rc = requireOpen()) return rc;
    // Once a batch is lost, every write reports the kept failure until the batch ends.
    if (batchLost) return failAgain();
    return writable ? kNoError : fail(kAccessDenied);
  }

  int failAgain() const {
    if (lostCode == kFileSystemError) {
      status::setSystem(lostText);
    } else {
      status::set(lostCode);
    }
    return lostCode;
  }

  // After a failed write statement: inside a batch, anything but a duplicate key loses the
  // whole batch.
  int writeFailed(int rc) {
    const int code = db::fail(conn.get(), rc);
    // Outside a batch, or on a duplicate key, only this one write fails.
    if (!inStream || code == kCreatesDuplicateKey) return code;
    lostText = fileErrorText();
    lostCode = code;
    batchLost = true;
    // Rolls back only if the engine has not already ended the transaction.
    if (!sqlite3_get_autocommit(conn.get())) conn.exec("ROLLBACK");
    return failAgain();
  }

  // Ends the batch without writing it.
  void dropBatch() {
    if (inStream && !sqlite3_get_autocommit(conn.get())) conn.exec("ROLLBACK");
    inStream = false;
    batchLost = false;
  }

  void closeAll() {
    // The held read ends before the connection closes, and the lock is released only after that.
    heldRead.endRead();
    ahead.detach();
    resetStatements();
    conn.close();
    lock.release();
    inStream = false;
    batchLost = false;
    current.reset();
  }
};

TableFile::TableFile(const Layout& layout, std::string name)
    : impl_(std::make_unique<Impl>(layout, std::move(name))) {}

TableFile::~TableFile() {
  if (impl_->isOpen()) {
    // An error status from before the destructor ran survives the close; otherwise close's own
    // status stands.
    const int saved = errorCode();
    close();
    if (saved != kNoError) status::set(saved);
  }
}

const Layout& TableFile::layout() const {
  return impl_->layout;
}
const std::string& TableFile::name() const {
  return impl_->name;
}
void TableFile::setName(std::string name) {
  impl_->name = std::move(name);
}
std::vector<std::uint8_t>& TableFile::record() {
  return impl_->record;
}
std::string& TableFile::memo() {
  return impl_->memo;
}
bool TableFile::isOpen() const {
  return impl_->isOpen();
}
int TableFile::access() const {
  return impl_->accessMode;
}

TableFile::Bookmark TableFile::bookmark() const {
  const Impl& d = *impl_;
  const ScanPosition& at = d.ahead.position();
  // Captures the scan position together with the current record and both buffers.
  return {at.key, at.inclusive, at.image, at.id, d.current, d.record, d.memo};
}

void TableFile::restore(Bookmark mark) {
  Impl& d = *impl_;
  // The fetch size returns to its first value.
  d.ahead.restore({mark.key, mark.inclusive, std::move(mark.image), mark.id});
  d.current = mark.current;
  d.record = std::move(mark.record);
  d.memo = std::move(mark.memo);
}

void TableFile::open(int access) {
  Impl& d = *impl_;
  if (d.isOpen()) {
    close();
    // A failed close leaves its status, and the file is not opened again.
    if (errorCode() != kNoError) return;
  }
  const names::Resolved where = names::resolve(d.name);
  if (!where.exists) {
    fail(kFileNotFound);
    return;
  }
  if (entry::requireRegular(where) != kNoError) return;
  const Sharing sharing = sharingOf(access);
  // Write and DenyWrite sharing always write; Exclusive writes only when the low nibble asks for
  // it.
  const bool writes = sharing == Sharing::Write || sharing == Sharing::DenyWrite ||
                      (sharing == Sharing::Exclusive && (access & 0x0F) != 0);
  if (writes && !entry::mayWrite(where.path)) {
    fail(kAccessDenied);
    return;
  }
  if (int rc = d.lock.acquire(names::lockPath(where), sharing); rc != kNoError) {
    // Any other failure code is set here; a file-system failure is not set again.
    if (rc != kFileSystemError) fail(rc);
    return;
  }
  // Nothing may be written to a file before it is known to be ours, in this layout.
  int rc = d.conn.open(where.path, SQLITE_OPEN_READONLY);
  // checkLayout also reads keys_built into the open.
  int code = rc == SQLITE_OK ? store::checkLayout(d.conn, d.layout, d.keysBuilt)
                             : db::fail(d.conn.get(), rc);
  // Only an access-denied answer with a journal beside the file is tried again over a writing
  // connection.
  if (code == kAccessDenied && ::access(names::journalPath(where).c_str(), F_OK) == 0) {
    // A crashed writer left a journal that only a writing connection can roll back; the
    // rollback restores the last committed state and changes nothing of the layout.
    ReadRun::releaseHeld();
    rc = d.conn.open(where.path, SQLITE_OPEN_READWRITE);
    code = rc == SQLITE_OK ? store::checkLayout(d.conn, d.layout, d.keysBuilt)
                           : db::fail(d.conn.get(), rc);
  }
  if (code == kNoError && writes) {
    // The layout has been checked, so writing access now reopens the file read-write.
    rc = d.conn.open(where.path, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) code = db::fail(d.conn.get(), rc);
  }
  if (code != kNoError) {
    d.closeAll();
    return;
  }
  d.accessMode = access;
  d.writable = writes;
  // Images are trusted only when the keys were built at open.
  d.imagesTrusted = d.keysBuilt;
  d.ahead.attach(writeCountOf(where.path));
  d.inStream = false;
  d.current.reset();
  // Reading starts in physical order from the lowest record number.
  d.ahead.start(-1, {});
  done();
}

void TableFile::create() {
  Impl& d = *impl_;
  if (d.isOpen()) {
    fail(kAccessDenied);
    return;
  }
  // A held read of this thread would keep the exclusive lock from being granted.
  ReadRun::releaseHeld();
  const names::Resolved where = names::resolve(d.name);
  if (where.exists) {
    if (entry::requireRegular(where) != kNoError) return;
    if (!entry::mayWrite(where.path)) {
      fail(kAccessDenied);
      return;
    }
  }
  LockFile lock;
  if (int rc = lock.acquire(names::lockPath(where), Sharing::Exclusive); rc != kNoError) {
    if (rc != kFileSystemError) fail(rc);
    return;
  }
  // A linked table is replaced where it lives, under the lock its own folder's users take too.
  const names::Resolved target = entry::replacementTarget(where);
  LockFile targetLock;
  if (target.path != where.path) {
    if (int rc = targetLock.acquire(names::lockPath(target), Sharing::Exclusive); rc) {
      if (rc != kFileSystemError) fail(rc);
      return;
    }
  }
  const std::string temp = names::tempPath(target);
  if (store::createEmpty(temp, d.layout) != kNoError) {
    replace::discard(temp);
    return;
  }
  // With no target file yet, the temporary file keeps its own attributes.
  if (int err = replace::keepAttributes(temp, target.path)) {
    replace::discard(temp);
    status::setErrno(err);
    return;
  }
  // commit sets the status and removes the temporary file on failure.
  replace::commit(temp, target);
}

void TableFile::close() {
  Impl& d = *impl_;
  if (!d.isOpen()) {
    done();
    return;
  }
  // Held reads end before COMMIT, which needs the write lock.
  d.releaseForWrite();
  int code = kNoError;
  // A lost batch is reported again and rolled back, and the file is still closed.
  if (d.batchLost) {
    code = d.failAgain();
    d.dropBatch();
  }
  if (d.inStream) {
    // Windows of every open are marked stale before the batch's writes become visible.
    d.ahead.wrote();
    const int rc = d.conn.exec("COMMIT");
    if (rc != SQLITE_OK) {
      code = db::fail(d.conn.get(), rc);
      d.conn.exec("ROLLBACK");
    }
  }
  // Kept so the system text can be set again after closeAll.
  const std::string text = fileErrorText();
  d.closeAll();
  if (code == kNoError) {
    done();
  } else if (code == kFileSystemError) {
    status::setSystem(text);
  } else {
    fail(code);
  }
}

void TableFile::clear() {
  impl_->clearRecord();
  done();
}

void TableFile::setKey(int key) {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  if (key < 0 || key >= static_cast<int>(d.layout.keys.size())) {
    fail(kRecordNotAvailable);
    return;
  }
  d.normalizeBuffers();
  // A buffer with no value in the key starts at the key's first entry, so a scan with no
  // range values reads the whole key (negative numbers sort before zero).
  const KeyDecl& k = d.layout.keys[static_cast<std::size_t>(key)];
  auto image = keyImage(d.layout, k, d.record);
  d.ahead.start(key, image ? std::move(*image) : std::string());
  done();
}

void TableFile::setFile() {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  // Sets the scan back to physical order from the lowest record number.
  d.ahead.start(-1, {});
  done();
}

void TableFile::next() {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  if (d.ensureAhead() != kNoError) return;
  const auto row = d.ahead.take();
  // The end of the scan reads as record not available.
  if (!row) {
    fail(kRecordNotAvailable);
    return;
  }
  d.loadRow(row->data, row->memo, row->memoNull);
  d.current = row->id;
  done();
}

bool TableFile::eof() {
  Impl& d = *impl_;
  if (d.requireOpen()) return true;
  if (d.ensureAhead() != kNoError) return true;
  done();
  // True at the end, and also after any failure.
  return d.ahead.empty();
}

void TableFile::get(int key) {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  // An unknown key number reads as record not found, and nothing is current.
  if (key < 0 || key >= static_cast<int>(d.layout.keys.size())) {
    d.current.reset();
    fail(kRecordNotFound);
    return;
  }
  d.normalizeBuffers();
  const auto k = static_cast<std::size_t>(key);
  auto image = keyImage(d.layout, d.layout.keys[k], d.record);
  if (!image) {
    d.current.reset();
    fail(kRecordNotFound);
    return;
  }
  const std::string col = store::keyColumn(k);
  // For a non-unique key, the lowest record number with that image is found.
  db::Stmt& s = d.keyStmt(
      d.keyGetStmt, k, "SELECT id, data, memo FROM rec WHERE " + col + " = ?1 ORDER BY id LIMIT 1");
  if (!s) {
    db::fail(d.conn.get(), sqlite3_errcode(d.conn.get()));
    return;
  }
  s.bindStatic(1, *image);
  d.beginRead();
  const int rc = s.step();
  if (rc == SQLITE_ROW) {
    d.current = s.integer(0);
    d.loadRow(s.blob(1), s.blob(2), s.isNull(2));
    // Reset only after loadRow, since the blob views belong to the statement.
    s.reset();
    done();
    return;
  }
  s.reset();
  d.current.reset();
  if (rc == SQLITE_DONE) {
    fail(kRecordNotFound);
  } else {
    db::fail(d.conn.get(), rc);
  }
}

void TableFile::add() {
  Impl& d = *impl_;
  if (d.requireWritable()) return;
  d.releaseForWrite();
  // insert(true) checks unique keys by hand while there are no indexes.
  if (d.insert(true) != kNoError) d.current.reset();
}

void TableFile::put() {
  Impl& d = *impl_;
  if (d.requireWritable()) return;
  d.releaseForWrite();
  // PUT rewrites the current record; with none there is nothing to rewrite.
  if (!d.current) {
    fail(kRecordNotAvailable);
    return;
  }
  d.update(*d.current);
}

void TableFile::append() {
  Impl& d = *impl_;
  if (d.requireWritable()) return;
  d.releaseForWrite();
  // Only the first APPEND after a BUILD drops the indexes. keys_built = 0 is written in the same
  // savepoint, so a later open knows a BUILD is still due.
  if (d.keysBuilt) {
    // Bulk loading: the indexes go until BUILD, and the file says so.
    std::string sql = "SAVEPOINT append_start; UPDATE decl SET v = '0' WHERE k = 'keys_built';";
    for (std::size_t k = 0; k < d.layout.keys.size(); ++k) sql += store::dropIndexSql(k) + ";";
    sql += "RELEASE append_start;";
    const int rc = d.conn.exec(sql.c_str());
    if (rc != SQLITE_OK) {
      const int code = db::fail(d.conn.get(), rc);
      d.conn.exec("ROLLBACK TO append_start; RELEASE append_start;");
      d.current.reset();
      fail(code);
      return;
    }
    d.keysBuilt = false;
  }
  // Appends skip the duplicate check; BUILD's unique indexes find duplicates then.
  if (d.insert(false) != kNoError) d.current.reset();
}

void TableFile::build() {
  Impl& d = *impl_;
  if (d.requireWritable()) return;
  d.releaseForWrite();
  // Marked before the rebuild and again after it, so no window survives either side.
  d.ahead.wrote();
  int rc = d.conn.exec("SAVEPOINT build_keys");
  if (rc != SQLITE_OK) {
    db::fail(d.conn.get(), rc);
    return;
  }
  auto undo = [&](int code) {
    const std::string text = fileErrorText();
    d.conn.exec("ROLLBACK TO build_keys; RELEASE build_keys;");
    if (code == kFileSystemError) {
      status::setSystem(text);
    } else {
      fail(code);
    }
  };
  std::string drop;
  for (std::size_t k = 0; k < d.layout.keys.size(); ++k) drop += store::dropIndexSql(k) + ";";
  // Indexes are dropped first, so every index is rebuilt from scratch.
  if ((rc = d.conn.exec(drop.c_str())) != SQLITE_OK) return undo(db::fail(d.conn.get(), rc));
  // Images that a foreign or crashed writer may have stored are computed again before the indexes
  // are built on them.
  if (!d.imagesTrusted) {
    if (int code = d.recomputeImages()) return undo(code);
  }
  std::string finish;
  for (std::size_t k = 0; k < d.layout.keys.size(); ++k) {
    finish += store::indexSql(d.layout, k) + ";";
  }
  finish += "UPDATE decl SET v = '1' WHERE k = 'keys_built';";
  if ((rc = d.conn.exec(finish.c_str())) != SQLITE_OK) return undo(db::fail(d.conn.get(), rc));
  if ((rc = d.conn.exec("RELEASE build_keys")) != SQLITE_OK) {
    return undo(db::fail(d.conn.get(), rc));
  }
  d.keysBuilt = true;
  d.imagesTrusted = true;
  d.ahead.wrote();
  done();
}

void TableFile::stream() {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  if (d.inStream) {
    done();
    return;
  }
  d.releaseForWrite();
  // A writable open takes the write lock at once with IMMEDIATE; a read-only open only defers a
  // read transaction.
  const int rc = d.conn.exec(d.writable ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) {
    db::fail(d.conn.get(), rc);
    return;
  }
  d.inStream = true;
  done();
}

void TableFile::flush() {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  if (!d.inStream) {
    done();
    return;
  }
  if (d.batchLost) {
    // Nothing of a lost batch is committed; the kept failure is reported.
    d.dropBatch();
    d.failAgain();
    return;
  }
  d.releaseForWrite();
  const int rc = d.conn.exec("COMMIT");
  if (rc != SQLITE_OK) {
    db::fail(d.conn.get(), rc);
    return;
  }
  d.inStream = false;
  // The committed writes become visible, so every window queries again.
  d.ahead.wrote();
  done();
}

void TableFile::rollback() {
  Impl& d = *impl_;
  if (d.requireOpen()) return;
  d.releaseForWrite();
  // dropBatch rolls back an open batch; outside a batch it only clears the flags.
  d.dropBatch();
  d.ahead.wrote();
  done();
}

bool TableFile::batchLost() const {
  return impl_->batchLost;
}

std::int64_t TableFile::records() {
  Impl& d = *impl_;
  if (d.requireOpen()) return 0;
  db::Stmt& s = d.stmt(d.countStmt, "SELECT count(*) FROM rec");
  if (!s) {
    db::fail(d.conn.get(), sqlite3_errcode(d.conn.get()));
    return 0;
  }
  d.beginRead();
  const int rc = s.step();
  // Any answer other than a row gives 0, with the engine's failure set.
  const std::int64_t n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) {
    db::fail(d.conn.get(), rc);
    return 0;
  }
  done();
  return n;
}

namespace {

// What COPY does once the source keeps writers out and the target is held exclusively: the
// engine copies its own file, so its locks on the source are never disturbed.
void copyOver(const names::Resolved& from, const names::Resolved& name) {
  // A linked table is replaced where it lives: the link stays, and so does everyone else's view
  // of the shared file. Its own folder's lock is held too.
  const names::Resolved to = entry::replacementTarget(name);
  // A linked target's own folder lock is held for the whole replacement.
  LockFile targetLock;
  if (to.path != name.path) {
    if (int rc = targetLock.acquire(names::lockPath(to), Sharing::Exclusive); rc) {
      if (rc != kFileSystemError) status::set(rc);
      return;
    }
  }
  const std::string temp = names::tempPath(to);
  // Made by us and for nobody else's eyes until it has the table's own permissions.
  if (int err = replace::reserve(temp)) {
    // Nothing is created if the temporary name is taken.
    status::setErrno(err);
    return;
  }
  {
    db::Connection src;
    db::Connection dst;
    int rc = src.open(from.path, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK) {
      db::fail(src.get(), rc);
      replace::discard(temp);
      return;
    }
    rc = dst.open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
      db::fail(dst.get(), rc);
      replace::discard(temp);
      return;
    }
    // The engine copies the source database into the temporary file, page by page.
    sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!b) {
      db::fail(dst.get(), sqlite3_errcode(dst.get()));
      dst.close();
      replace::discard(temp);
      return;
    }
    // -1 copies every page in a single step.
    rc = sqlite3_backup_step(b, -1);
    // The backup is finished before rc is judged, so it is always released.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
      db::fail(dst.get(), rc);
      dst.close();
      replace::discard(temp);
      return;
    }
  }
  // The copy takes the replaced table's permissions, owner and group, when one exists.
  if (int err = replace::keepAttributes(temp, to.path)) {
    replace::discard(temp);
    status::setErrno(err);
    return;
  }
  replace::commit(temp, to);
}

// Resolves both ends of a COPY and holds the source against writers. False when the statement
// is already over (status set).
bool startCopy(TableFile& file, const std::string& target, names::Resolved& from,
               names::Resolved& to, LockFile& sourceLock) {
  ReadRun::releaseHeld();
  if (file.isOpen()) {
    status::set(kAccessDenied);
    return false;
  }
  from = names::resolve(file.name());
  if (!from.exists) {
    status::set(kFileNotFound);
    return false;
  }
  if (entry::requireRegular(from) != kNoError) return false;
  to = names::resolve(target);
  // Copying a file onto itself does nothing and reports success.
  if (to.exists && to.path == from.path) {
    status::set(kNoError);
    return false;
  }
  if (to.exists) {
    if (entry::requireRegular(to) != kNoError) return false;
    if (!entry::mayWrite(to.path)) {
      status::set(kAccessDenied);
      return false;
    }
  }
  // Writers are kept out of the source for the whole copy, while readers may go on.
  if (int rc = sourceLock.acquire(names::lockPath(from), Sharing::ReadDenyWrite); rc) {
    if (rc != kFileSystemError) status::set(rc);
    return false;
  }
  return true;
}

}  // namespace

void copy(TableFile& file, const std::string& target) {
  names::Resolved from, to;
  LockFile sourceLock;
  if (!startCopy(file, target, from, to, sourceLock)) return;
  LockFile targetLock;
  // The target is held exclusively until copyOver returns.
  if (int rc = targetLock.acquire(names::lockPath(to), Sharing::Exclusive); rc) {
    if (rc != kFileSystemError) status::set(rc);
    return;
  }
  copyOver(from, to);
}

void copy(TableFile& file, const std::string& target, DenyWriters& guard) {
  // The guard is used only when it holds the target's own name; otherwise this is a plain copy.
  if (!guard.held() || names::resolve(target).path != guard.path()) {
    copy(file, target);
    return;
  }
  names::Resolved from, to;
  LockFile sourceLock;
  if (!startCopy(file, target, from, to, sourceLock)) return;
  // The guard itself becomes the replacement's lock, so no writer gets in between.
  if (int rc = guard.lock_.widen(); rc) {
    if (rc != kFileSystemError) status::set(rc);
    return;
  }
  copyOver(from, to);
  // The guard goes back to its narrow form whether copyOver succeeded or not.
  guard.lock_.narrow();
}

// Deletes a closed table's file and its journal under an exclusive lock.
void remove(TableFile& file) {
  if (file.isOpen()) {
    status::set(kAccessDenied);
    return;
  }
  ReadRun::releaseHeld();
  const names::Resolved where = names::resolve(file.name());
  if (!where.exists) {
    status::set(kFileNotFound);
    return;
  }
  LockFile lock;
  if (int rc = lock.acquire(names::lockPath(where), Sharing::Exclusive); rc) {
    if (rc != kFileSystemError) status::set(rc);
    return;
  }
  ::unlink(names::journalPath(where).c_str());
  // A failed unlink leaves the system's message as the status.
  if (::unlink(where.path.c_str()) != 0) {
    status::setErrno(errno);
    return;
  }
  status::set(kNoError);
}

}  // namespace files
