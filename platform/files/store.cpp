#include "platform/files/store.h"

#include "platform/files/status.h"
#include "platform/files/table_file.h"

namespace files::store {

std::string keyColumn(std::size_t key) {
  // Key numbers count from 0 and column names from 1, so key 0 gives column "k1" and index
  // "rec_k1".
  return "k" + std::to_string(key + 1);
}

std::string indexSql(const Layout& layout, std::size_t key) {
  const std::string col = keyColumn(key);
  // A unique index makes the engine refuse duplicate images. A non-unique index also carries id,
  // so equal images come out in record-number order, the order the scans ask for.
  return layout.keys[key].unique ? "CREATE UNIQUE INDEX rec_" + col + " ON rec(" + col + ")"
                                 : "CREATE INDEX rec_" + col + " ON rec(" + col + ", id)";
}

std::string dropIndexSql(std::size_t key) {
  return "DROP INDEX IF EXISTS rec_" + keyColumn(key);
}

int createEmpty(const std::string& path, const Layout& layout) {
  db::Connection c;
  int rc = c.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return db::fail(c.get(), rc);

  // Tables and indexes are committed together; the decl rows go in afterwards, each insert a
  // transaction of its own.
  std::string sql =
      "PRAGMA journal_mode=DELETE;"
      "PRAGMA application_id=" +
      std::to_string(kApplicationId) +
      ";"
      "PRAGMA user_version=" +
      std::to_string(kUserVersion) +
      ";"
      "BEGIN;"
      "CREATE TABLE decl(k TEXT PRIMARY KEY, v TEXT NOT NULL);"
      "CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL, memo BLOB";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) sql += ", " + keyColumn(k) + " BLOB";
  sql += ");";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) sql += indexSql(layout, k) + ";";
  sql += "COMMIT;";
  rc = c.exec(sql.c_str());
  if (rc != SQLITE_OK) return db::fail(c.get(), rc);

  db::Stmt ins(c.get(), "INSERT INTO decl(k, v) VALUES(?1, ?2)");
  if (!ins) return db::fail(c.get(), sqlite3_errcode(c.get()));
  const std::string rows[3][2] = {
      {"label", layout.label}, {"layout", layout.signature()}, {"keys_built", "1"}};
  for (const auto& row : rows) {
    sqlite3_bind_text(ins.get(), 1, row[0].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins.get(), 2, row[1].c_str(), -1, SQLITE_TRANSIENT);
    rc = ins.step();
    ins.reset();
    // The statement is reset before rc is judged, so that it can run again for the next row.
    if (rc != SQLITE_DONE) return db::fail(c.get(), rc);
  }
  status::set(kNoError);
  return kNoError;
}

namespace {

int invalid() {
  status::set(kInvalidRecordDeclaration);
  return kInvalidRecordDeclaration;
}

// One integer from a pragma; false when the file cannot be read as a database.
bool pragmaValue(db::Connection& c, const char* sql, std::int64_t& value, int& rc) {
  db::Stmt s(c.get(), sql);
  if (!s) {
    rc = sqlite3_errcode(c.get());
    return false;
  }
  rc = s.step();
  if (rc != SQLITE_ROW) return false;
  value = s.integer(0);
  rc = SQLITE_OK;
  return true;
}

bool isForeign(int rc) {
  // Extended result codes carry the primary code in their low byte.
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_EMPTY;
}

}  // namespace

int checkLayout(db::Connection& c, const Layout& layout, bool& keysBuilt) {
  std::int64_t appId = 0;
  std::int64_t version = 0;
  int rc = SQLITE_OK;
  if (!pragmaValue(c, "PRAGMA application_id", appId, rc) ||
      !pragmaValue(c, "PRAGMA user_version", version, rc)) {
    // A file that is not a database, or is damaged, reads as a wrong declaration rather than as an
    // engine failure.
    return isForeign(rc) ? invalid() : db::fail(c.get(), rc);
  }
  if (appId != kApplicationId || version != kUserVersion) return invalid();

  db::Stmt s(c.get(), "SELECT k, v FROM decl WHERE k IN ('layout', 'keys_built')");
  if (!s) {
    rc = sqlite3_errcode(c.get());
    // A plain error when the query is prepared, such as a missing decl table, also means the file
    // is not ours.
    return (rc & 0xFF) == SQLITE_ERROR || isForeign(rc) ? invalid() : db::fail(c.get(), rc);
  }
  bool layoutMatches = false;
  // With no keys_built row the keys count as built; a missing layout row leaves layoutMatches
  // false.
  keysBuilt = true;
  while ((rc = s.step()) == SQLITE_ROW) {
    if (s.text(0) == "layout") layoutMatches = s.text(1) == layout.signature();
    // Only the exact text "0" marks the indexes as dropped.
    if (s.text(0) == "keys_built") keysBuilt = s.text(1) != "0";
  }
  if (rc != SQLITE_DONE) return isForeign(rc) ? invalid() : db::fail(c.get(), rc);
  if (!layoutMatches) return invalid();
  status::set(kNoError);
  return kNoError;
}

}  // namespace files::store
