/*
 * Gives engine handles owners that release them when destroyed. Stmt is move-only and finalizes
 * its statement, while Connection can be neither copied nor moved and closes its database. fail
 * turns an engine result into the driver's code. A Stmt is prepared on a Connection's handle, then
 * bound, stepped, read through its column accessors and reset before reuse.
 */
#pragma once
// Thin ownership wrappers over the database engine's handles, and the mapping of its result
// codes to the driver's error codes.
#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace files::db {

class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, std::string_view sql);
  // sqlite3_finalize does nothing for a null handle, so an empty or moved-from Stmt is destroyed
  // without effect.
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    // The old statement goes to o, and o's destructor finalizes it.
    std::swap(s_, o.s_);
    return *this;
  }
  explicit operator bool() const { return s_ != nullptr; }
  sqlite3_stmt* get() const { return s_; }

  void bind(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  // An empty view may hold a null pointer, which the engine would bind as SQL NULL. Passing ""
  // keeps it a zero-length blob. SQLITE_TRANSIENT makes the engine copy the bytes before
  // returning.
  void bind(int i, std::string_view blob) {
    sqlite3_bind_blob(s_, i, blob.empty() ? "" : blob.data(), static_cast<int>(blob.size()),
                      SQLITE_TRANSIENT);
  }
  // SQLITE_STATIC keeps only the pointer, so the bytes must outlive the binding: until this
  // parameter is rebound, reset() clears the bindings, or the statement is finalized.
  void bindStatic(int i, std::string_view blob) {
    sqlite3_bind_blob(s_, i, blob.empty() ? "" : blob.data(), static_cast<int>(blob.size()),
                      SQLITE_STATIC);
  }
  void bindStatic(int i, std::span<const std::uint8_t> blob) {
    bindStatic(i, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
  }
  void bindNull(int i) { sqlite3_bind_null(s_, i); }
  int step() { return sqlite3_step(s_); }
  void reset() {
    sqlite3_reset(s_);
    // After the reset, every parameter is cleared to NULL, so a reused statement keeps no value or
    // static pointer from its previous run.
    sqlite3_clear_bindings(s_);
  }
  std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
  bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string_view blob(int col) const {
    // The pointer is fetched before the byte count, as the engine's column rules ask. The view
    // lasts only until the next step, reset or finalize.
    const void* p = sqlite3_column_blob(s_, col);
    const int n = sqlite3_column_bytes(s_, col);
    return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string_view();
  }
  // A NULL column gives an empty view, just as empty text does; isNull tells the two apart.
  std::string_view text(int col) const {
    const unsigned char* p = sqlite3_column_text(s_, col);
    const int n = sqlite3_column_bytes(s_, col);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string_view();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

class Connection {
 public:
  Connection() = default;
  ~Connection() { close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // SQLite result code.
  int open(const std::string& path, int flags);
  void close();
  sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  // Returns the engine's result code; any rows the SQL produces are discarded.
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// Sets the thread's driver status from an engine result and answers the driver code.
int fail(sqlite3* db, int rc);

}  // namespace files::db
