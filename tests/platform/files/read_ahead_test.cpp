// What a sequential read has fetched ahead survives writes to other files and is fetched again
// after any write to its own file in this program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

class ReadAheadTest : public TempFolder {};

// Changes a stored record the way another program would: the driver of this program does not
// hear of it until its next query.
void changeElsewhere(const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2("LINES.TPS", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(ReadAheadTest, OnlyWritesToTheSameFileDropWhatWasReadAhead) {
  enum class Write { None, OtherFile, SameFileOtherOpen, SameFileSameOpen, OtherFileStream };
  struct Case {
    Write write;
    int second;  // INGREDIENTE of the record read after the write
  };
  const Case cases[] = {
      {Write::None, 2},               // record 2 was fetched with record 1
      {Write::OtherFile, 2},          // another file changed: the batch stands
      {Write::OtherFileStream, 2},    // the same through a batch of writes
      {Write::SameFileOtherOpen, 9},  // its own file changed: read again, so the change shows
      {Write::SameFileSameOpen, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.write));
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}});
    TableFile sameFile(linesLayout());
    sameFile.open();
    TableFile other(linesLayout(), "OTHER");
    makeLines(other, {});
    ASSERT_EQ(errorCode(), 0);

    t.setFile();
    t.next();
    ASSERT_EQ(L::INGREDIENTE.get(t.record()), 1);
    // Record 2 now reads as ingredient 9 in the file, but not yet in what was fetched.
    changeElsewhere(
        "UPDATE rec SET data = CAST(substr(data, 1, 4) || X'0900' || substr(data, 7) AS BLOB) "
        "WHERE id = 2");
    switch (c.write) {
      case Write::None:
        break;
      case Write::OtherFile:
        addLine(other, {5, 5, 5});
        break;
      case Write::OtherFileStream:
        other.stream();
        addLine(other, {5, 5, 5});
        other.flush();
        break;
      case Write::SameFileOtherOpen:
        addLine(sameFile, {7, 7, 7});
        break;
      case Write::SameFileSameOpen:
        addLine(t, {7, 7, 7});
        break;
    }
    t.next();
    ASSERT_EQ(errorCode(), 0);
    EXPECT_EQ(L::INGREDIENTE.get(t.record()), c.second);
    t.close();
    sameFile.close();
    other.close();
  }
}

}  // namespace
