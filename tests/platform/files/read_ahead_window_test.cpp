// The read-ahead window on its own, over a small table whose key runs against record-number
// order: what it fetches, when it fetches again and how many records each query asks for.
#include "platform/files/read_ahead.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/table_file.h"

namespace {

using files::ReadAhead;
using files::ScanPosition;

// A fresh write counter at zero. Windows attached to the same counter count as one file, so a
// wrote() on any of them makes the others refetch, as the write test checks.
files::WriteCount newCount() {
  return std::make_shared<std::atomic<std::uint64_t>>(0);
}

// Key images that sort against the record numbers.
std::string imageOf(std::int64_t id) {
  // Subtracting from 100000 reverses the order for record numbers up to 100000. For example, 1
  // gives 99999 and 2 gives 99998, so a key scan over records 1 to 30 runs 30, 29, ..., 1.
  const auto v = static_cast<std::uint32_t>(100000 - id);
  // The most significant byte goes first, so SQLite's bytewise BLOB comparison orders the images
  // as the numbers.
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// An in-memory table plus the two queries a driver runs to fill a window. byId_ reads in record
// order and byKey_ reads in k1 order. Both return the same four columns, id, data, memo and key
// image.
class ReadAheadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ":memory:" gives every test its own empty database, dropped at close.
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    exec("CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL, memo BLOB, k1 BLOB)");
    // ?1 is the first record number to return and ?2 the row limit. Record order has no key image,
    // so the fourth column is NULL. The numbers next() passes to fill are the positions of these
    // LIMIT parameters.
    byId_ = files::db::Stmt(
        db_, "SELECT id, data, memo, NULL FROM rec WHERE id >= ?1 ORDER BY id LIMIT ?2");
    // The row-value comparison resumes strictly after the position in key order. The id breaks
    // ties between equal images.
    byKey_ = files::db::Stmt(db_,
                             "SELECT id, data, memo, k1 FROM rec WHERE (k1, id) > (?1, ?2) "
                             "ORDER BY k1, id LIMIT ?3");
    ASSERT_TRUE(byId_ && byKey_);
  }
  void TearDown() override {
    // The fixed size is static, so it is put back to 0 here. Otherwise a size fixed in one test
    // would carry into the next.
    ReadAhead::fixSize(0);
    // Statements are finalized before sqlite3_close, which refuses to close a connection that
    // still has statements.
    byId_ = {};
    byKey_ = {};
    sqlite3_close(db_);
  }

  void exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // Records first..last: data "r<id>", a memo on the even ones only.
  void addRecords(std::int64_t first, std::int64_t last) {
    // One prepared insert is bound, stepped and reset for each row.
    files::db::Stmt s(db_, "INSERT INTO rec VALUES(?1, ?2, ?3, ?4)");
    // The loop breaks after inserting `last` instead of testing id <= last. With last = INT64_MAX,
    // a loop bound would need a value past the largest int64.
    for (std::int64_t id = first;; ++id) {
      s.bind(1, id);
      s.bind(2, "r" + std::to_string(id));
      if (id % 2 == 0) s.bind(3, "m" + std::to_string(id));
      // k1 gets imageOf(id), so key order is the reverse of record order.
      s.bind(4, imageOf(id));
      ASSERT_EQ(s.step(), SQLITE_DONE);
      s.reset();
      if (id == last) break;
    }
  }

  // The next record, querying the way the driver does when the window needs it. Each query
  // adds to `windows` how many records were taken from what it fetched; -1 stands for an end
  // found without a query.
  std::optional<ReadAhead::Record> next(ReadAhead& a) {
    // An entry is pushed only when the window has nothing ready. startFill says whether a query is
    // needed; false means the end is already known.
    if (!a.ready()) {
      windows.push_back(0);
      if (a.startFill()) {
        const ScanPosition& at = a.position();
        int rc;
        // A negative key marks a record-order scan. An inclusive position starts at its id; an
        // exclusive one starts just past it, for example 9 after record 8 was taken.
        if (at.key < 0) {
          byId_.bind(1, at.inclusive ? at.id : at.id + 1);
          rc = a.fill(byId_, 2);
        } else {
          byKey_.bindStatic(1, at.image);
          // For an inclusive position, id -1 sorts before every stored id, so the record holding
          // exactly that image is included. For an exclusive position, binding the last id resumes
          // after it.
          byKey_.bind(2, at.inclusive ? std::int64_t{-1} : at.id);
          rc = a.fill(byKey_, 3);
        }
        EXPECT_EQ(rc, files::kNoError);
      } else {
        // No query ran, so -1 replaces the 0 just pushed.
        windows.back() = -1;
      }
    }
    // Only a record actually taken adds to the entry. A query that returns nothing leaves its
    // entry at 0.
    auto r = a.take();
    if (r) ++windows.back();
    return r;
  }
  // Record numbers of up to `records` records from the current position.
  std::vector<std::int64_t> read(ReadAhead& a, int records = INT_MAX) {
    std::vector<std::int64_t> ids;
    for (; records > 0; --records) {
      const auto r = next(a);
      if (!r) break;
      ids.push_back(r->id);
    }
    return ids;
  }
  // windows is cleared after start(), so the counts cover only this scan. Key 0 scans k1 order and
  // -1 scans record order.
  std::vector<std::int64_t> scan(ReadAhead& a, int key, int records = INT_MAX) {
    a.start(key, {});
    windows.clear();
    return read(a, records);
  }

  sqlite3* db_ = nullptr;
  files::db::Stmt byId_, byKey_;
  std::vector<int> windows;
};

// Both ends are included, counting up or down; range(30, 1) is 30, 29, ..., 1.
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> out;
  for (std::int64_t id = from; id != to; id += from < to ? 1 : -1) out.push_back(id);
  out.push_back(to);
  return out;
}

TEST_F(ReadAheadWindowTest, FillsWindowsInOrderUntilOneComesBackShort) {
  addRecords(1, 30);
  ReadAhead a(1);
  a.attach(newCount());
  // Thirty records in key order. Windows of 8 and 16 come back full, then a window of 32 returns
  // only 6.
  EXPECT_EQ(scan(a, 0), range(30, 1));
  EXPECT_EQ(windows, (std::vector<int>{8, 16, 6}));
  // Record order keeps its own size, so its first scan also starts at 8, not at anything learned
  // from the key scan.
  EXPECT_EQ(scan(a, -1), range(1, 30));
  EXPECT_EQ(windows, (std::vector<int>{8, 16, 6}));
  // The short window was the end: asking again runs no query.
  EXPECT_TRUE(a.ready());
  // The short window marked the end, so ready() is true. next() then pushes no entry and take()
  // returns nothing.
  EXPECT_FALSE(next(a));
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(windows.size(), 3u);
}

TEST_F(ReadAheadWindowTest, ATakenRecordCarriesItsBytesAndMovesThePositionPastIt) {
  addRecords(1, 2);
  ReadAhead a(1);
  a.attach(newCount());
  a.start(0, {});
  // Before any take, start with a default position sits inclusively at id 0.
  EXPECT_EQ(a.position().id, 0);
  EXPECT_TRUE(a.position().inclusive);
  const auto first = next(a);
  ASSERT_TRUE(first);
  // imageOf(2) sorts before imageOf(1), so key order yields record 2 first.
  EXPECT_EQ(first->id, 2);
  EXPECT_EQ(first->data, "r2");
  EXPECT_FALSE(first->memoNull);
  EXPECT_EQ(first->memo, "m2");
  EXPECT_EQ(a.position().key, 0);
  // After a take, the position is exclusive at that record's image and id. The next query then
  // asks for (k1, id) > (image, 2).
  EXPECT_FALSE(a.position().inclusive);
  EXPECT_EQ(a.position().image, imageOf(2));
  EXPECT_EQ(a.position().id, 2);
  const auto second = next(a);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->data, "r1");
  // Odd records were stored without a memo, so memo reads back as null and empty.
  EXPECT_TRUE(second->memoNull);
  EXPECT_EQ(second->memo, "");
}

TEST_F(ReadAheadWindowTest, WindowsGrowAndAScanStartsWithOneMoreThanTheLastOnItsKey) {
  struct Case {
    const char* name;
    // Each case gives its scans, a size fixed only for the last scan, and the windows of that last
    // scan. Case one: 8+16+32+64+128+256 = 504 under the cap of 256, plus 96 taken, is 600. Case
    // two starts at 21, one more than the 20 read, and needs one query. In "record order
    // remembered apart", 8 plus 12 taken of 16 makes 20. A 300-record scan gives min(301, 256) =
    // 256, plus 44.
    std::vector<std::pair<int, int>> scans;  // key and records read, the last one measured
    int fixed;
    std::vector<int> windows;
  };
  const Case cases[] = {
      {"first scan doubles up to the cap", {{0, 600}}, 0, {8, 16, 32, 64, 128, 256, 96}},
      {"same length again: one query", {{0, 20}, {0, 20}}, 0, {20}},
      {"record order remembered apart", {{0, 20}, {-1, 20}}, 0, {8, 12}},
      {"key remembered across other scans", {{0, 20}, {-1, 5}, {0, 20}}, 0, {20}},
      {"an empty scan forgets nothing", {{0, 20}, {0, 0}, {0, 20}}, 0, {20}},
      {"never more than the cap", {{0, 300}, {0, 300}}, 0, {256, 44}},
      {"a fixed size overrides the sizing", {{0, 20}, {0, 12}}, 5, {5, 5, 2}},
      {"one at a time", {{0, 3}}, 1, {1, 1, 1}},
  };
  addRecords(1, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window per case, so remembered sizes never pass from one case to the next.
    ReadAhead a(1);
    a.attach(newCount());
    for (std::size_t i = 0; i < c.scans.size(); ++i) {
      const auto [key, records] = c.scans[i];
      // Only the last scan of a case gets the fixed size; the earlier ones run with the sizing.
      ReadAhead::fixSize(i + 1 == c.scans.size() ? c.fixed : 0);
      // With 1000 records none of these scans reaches the end, so each reads exactly its count.
      EXPECT_EQ(scan(a, key, records).size(), static_cast<std::size_t>(records));
    }
    EXPECT_EQ(windows, c.windows);
  }
}

TEST_F(ReadAheadWindowTest, AWriteToItsFileRefetchesEveryWindowOfThatFile) {
  enum class Writer { None, ThisWindow, OtherWindowSameFile, OtherFile };
  struct Case {
    const char* name;
    Writer writer;
    const char* second;  // the data of the record read after the write
  };
  const Case cases[] = {
      {"no write: fetched with record 1", Writer::None, "r2"},
      {"this window wrote", Writer::ThisWindow, "new"},
      {"another window of the file wrote", Writer::OtherWindowSameFile, "new"},
      {"a window of another file wrote", Writer::OtherFile, "r2"},
  };
  for (const auto& [name, writer, second] : cases) {
    SCOPED_TRACE(name);
    // Each case rebuilds the table, since the update below changed record 2.
    exec("DELETE FROM rec");
    addRecords(1, 3);
    const files::WriteCount count = newCount();
    ReadAhead a(1), sameFile(1), otherFile(1);
    a.attach(count);
    sameFile.attach(count);
    otherFile.attach(newCount());
    // The first window fetches more than record 1, so record 2 is already held with its old data.
    EXPECT_EQ(scan(a, -1, 1), (std::vector<std::int64_t>{1}));
    // As another program would, unknown to the window.
    exec("UPDATE rec SET data = 'new' WHERE id = 2");
    // Only a wrote() on a window sharing a's counter makes a refetch. A write counted on another
    // file's counter leaves the held "r2" in place.
    if (writer == Writer::ThisWindow) a.wrote();
    if (writer == Writer::OtherWindowSameFile) sameFile.wrote();
    if (writer == Writer::OtherFile) otherFile.wrote();
    const auto r = next(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 2);
    EXPECT_EQ(r->data, second);
  }
}

TEST_F(ReadAheadWindowTest, RestoreRefetchesFromTheKeptPositionWithTheFirstSize) {
  addRecords(1, 100);
  ReadAhead a(1);
  a.attach(newCount());
  // Thirty records read on key 0, so the next scan on that key would start with a window of 31.
  ASSERT_EQ(scan(a, 0, 30).size(), 30u);  // a long scan before: the next one would start at 31
  a.start(0, {});
  read(a, 10);
  const ScanPosition kept = a.position();
  // Key order runs from 100 down, so ten records are 100 to 91, and the position sits just past
  // 91.
  EXPECT_EQ(kept.id, 91);
  read(a, 5);
  exec("UPDATE rec SET data = 'new' WHERE id = 90");
  // restore drops the held window, so the update to 90, already fetched before, is read anew.
  a.restore(kept);
  EXPECT_EQ(a.position().id, kept.id);
  EXPECT_FALSE(a.ready());
  windows.clear();
  const auto r = next(a);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 90);
  EXPECT_EQ(r->data, "new");
  EXPECT_EQ(read(a, 20), range(89, 70));
  // Restoring starts over at 8 rather than 31. A window of 16 then gives 13 more: 1 + 20 = 8 + 13.
  EXPECT_EQ(windows, (std::vector<int>{8, 13}));
}

TEST_F(ReadAheadWindowTest, TheLargestRecordNumberEndsARecordOrderScanWithoutAQuery) {
  addRecords(INT64_MAX - 1, INT64_MAX);
  // Windows of 1 make every record take its own fill, so the entry for the end shows on its own.
  ReadAhead::fixSize(1);
  ReadAhead a(1);
  a.attach(newCount());
  EXPECT_EQ(scan(a, -1, 3), (std::vector<std::int64_t>{INT64_MAX - 1, INT64_MAX}));
  // After record INT64_MAX no record number can follow, so startFill reports the end without a
  // query and the entry is -1.
  EXPECT_EQ(windows, (std::vector<int>{1, 1, -1}));
  EXPECT_TRUE(a.ready());
}

}  // namespace
