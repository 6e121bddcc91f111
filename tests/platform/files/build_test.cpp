// BUILD over images APPEND stored, and over a file whose images cannot be trusted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

class BuildTest : public TempFolder {};

void rawExec(const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2("LINES.TPS", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// KFORMULA order of the whole file.
std::vector<int> inKeyOrder(TableFile& t) {
  t.clear();
  t.setKey(L::KFORMULA);
  return readIngredients(t);
}

TEST_F(BuildTest, AppendedImagesAreKeptAndStaleOnesComputedAgain) {
  struct Case {
    const char* name;
    bool reopen;         // BUILD on an open that finds the file between APPEND and BUILD
    const char* tamper;  // done to the stored images before that open ("" for nothing)
    int code;            // of BUILD
    std::vector<int> order;
  };
  const Case cases[] = {
      {"same open", false, "", 0, {1, 2, 3, 4}},
      {"reopened", true, "", 0, {1, 2, 3, 4}},
      // Images left by a foreign or crashed writer: the record bytes decide.
      {"images missing", true, "UPDATE rec SET k1 = NULL, k2 = NULL, k3 = NULL", 0, {1, 2, 3, 4}},
      {"images out of order", true, "UPDATE rec SET k1 = zeroblob(6) || id", 0, {1, 2, 3, 4}},
      {"duplicate hidden",
       true,
       "UPDATE rec SET data = (SELECT data FROM rec WHERE id = 1), k1 = X'FF' WHERE id = 4",
       files::kCreatesDuplicateKey,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFile t(linesLayout());
    makeLines(t, {});
    t.stream();
    for (std::int16_t i : {3, 1, 4, 2}) {
      fill(t, {1, 1, i});
      t.append();
      ASSERT_EQ(errorCode(), 0);
    }
    t.flush();
    if (c.reopen) {
      t.close();
      if (*c.tamper) rawExec(c.tamper);
      t.open();
      ASSERT_EQ(errorCode(), 0);
    }
    t.build();
    EXPECT_EQ(errorCode(), c.code);
    if (c.code == 0) {
      EXPECT_EQ(inKeyOrder(t), c.order);
      fill(t, {1, 1, 2});
      t.get(L::KFORMULA);
      EXPECT_EQ(errorCode(), 0);
      t.add();
      EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
    } else {
      EXPECT_EQ(t.records(), 4);  // nothing lost, and the file still opens
      t.close();
      t.open();
      EXPECT_EQ(errorCode(), 0);
    }
    t.close();
  }
}

// A file first built by computing its images again: later appends and builds on the same open
// start from images that are all sound.
TEST_F(BuildTest, BuildAfterARecomputeTrustsTheImagesAgain) {
  TableFile t(linesLayout());
  makeLines(t, {});
  fill(t, {1, 1, 2});
  t.append();
  t.close();
  rawExec("UPDATE rec SET k1 = NULL");
  t.open();
  t.build();
  ASSERT_EQ(errorCode(), 0);
  fill(t, {1, 1, 1});
  t.append();
  t.build();
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(inKeyOrder(t), (std::vector<int>{1, 2}));
}

}  // namespace
