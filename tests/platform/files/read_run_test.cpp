// Runs of reads: one read transaction per open across a loader's reads, never in a writer's way
// for longer than a slice, and the same records as reads made one by one.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/files/read_run.h"
#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::ReadRun;
using files::TableFile;

// Each test starts with LINES holding C, A and B, added in that order, so file order and name
// order differ.
class ReadRunTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 3, 0, "", "C"}, {1, 1, 1, 0, "", "A"}, {1, 2, 2, 0, "", "B"}});
  }

  // Whether another connection could take the file for writing right now.
  static bool writableByOthers() {
    sqlite3* db = nullptr;
    sqlite3_open_v2("LINES.TPS", &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
  }
};

struct Snapshot {
  std::vector<int> byFile, byName;
  std::int64_t records = 0;
  std::vector<int> gets;
};

// Reads in file order, in name order, the count, and three gets by name. A found get records its
// ingredient; a miss records the negated error code so it cannot be taken for an ingredient.
Snapshot readAll(TableFile& t) {
  Snapshot s;
  t.setFile();
  s.byFile = readIngredients(t);
  t.clear();
  t.setKey(L::KNOMBRE);
  s.byName = readIngredients(t);
  s.records = t.records();
  for (const char* name : {"B", "Z", "A"}) {
    t.clear();
    L::NOMBRE.set(t.record(), name);
    t.get(L::KNOMBRE);
    s.gets.push_back(errorCode() == 0 ? L::INGREDIENTE.get(t.record()) : -errorCode());
  }
  return s;
}

TEST_F(ReadRunTest, ReadsInsideARunGiveTheSameRecordsAsOutside) {
  TableFile t(linesLayout());
  t.open();
  const Snapshot outside = readAll(t);
  EXPECT_EQ(outside.byName, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(outside.gets, (std::vector<int>{2, -files::kRecordNotFound, 1}));
  // The run lasts as long as this object.
  ReadRun run;
  const Snapshot inside = readAll(t);
  EXPECT_EQ(inside.byFile, outside.byFile);
  EXPECT_EQ(inside.byName, outside.byName);
  EXPECT_EQ(inside.records, outside.records);
  EXPECT_EQ(inside.gets, outside.gets);
}

TEST_F(ReadRunTest, OnlyARunHoldsTheFileBetweenReadsAndItsEndLetsGo) {
  TableFile t(linesLayout());
  t.open();
  t.setFile();
  // A finished read outside a run leaves nothing held.
  t.next();
  EXPECT_TRUE(writableByOthers());
  {
    ReadRun outer;
    {
      ReadRun inner;
      t.setFile();
      t.next();
      ASSERT_EQ(errorCode(), 0);
      EXPECT_FALSE(writableByOthers());
    }
    EXPECT_FALSE(writableByOthers()) << "an inner run's end is not the run's end";
    // releaseHeld lets go in the middle of a run.
    ReadRun::releaseHeld();
    EXPECT_TRUE(writableByOthers());
    // The next read inside the run takes the file again.
    t.records();
    EXPECT_FALSE(writableByOthers());
  }
  EXPECT_TRUE(writableByOthers());
}

TEST_F(ReadRunTest, WritesInsideARunGoThroughAndTheNextReadSeesThem) {
  TableFile t(linesLayout());
  t.open();
  TableFile other(linesLayout());
  other.open();
  ReadRun run;
  EXPECT_EQ(t.records(), 3);
  EXPECT_EQ(other.records(), 3);
  // Both opens hold a read transaction now; a write through either must not wait on the other.
  addLine(t, {1, 3, 4, 0, "", "D"});
  EXPECT_EQ(other.records(), 4);
  addLine(other, {1, 3, 5, 0, "", "E"});
  EXPECT_EQ(t.records(), 5);
  t.clear();
  L::NOMBRE.set(t.record(), "E");
  t.get(L::KNOMBRE);
  ASSERT_EQ(errorCode(), 0);
  L::CANT.set(t.record(), 7);
  t.put();
  ASSERT_EQ(errorCode(), 0);
  other.clear();
  L::NOMBRE.set(other.record(), "E");
  other.get(L::KNOMBRE);
  EXPECT_EQ(L::CANT.get(other.record()), 7);
  t.stream();
  addLine(t, {1, 3, 6, 0, "", "F"});
  // The record F counts only after flush.
  t.flush();
  ASSERT_EQ(errorCode(), 0);
  other.setFile();
  EXPECT_EQ(readIngredients(other), (std::vector<int>{3, 1, 2, 4, 5, 6}));
}

// Another program adding a record to LINES; its ERRORCODE() comes back through a pipe.
class OtherWriter {
 public:
  OtherWriter() {
    if (pipe(result_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      TableFile t(linesLayout());
      t.open();
      if (errorCode() == 0) {
        fill(t, {2, 1, 9, 0, "", "Z"});
        t.add();
      }
      const char code = static_cast<char>(errorCode());
      (void)!write(result_[1], &code, 1);
      _exit(0);
    }
  }
  // Reaps the child so no zombie is left behind.
  ~OtherWriter() {
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  // The writer's code once it has finished, without waiting.
  std::optional<int> done() const {
    // Zero timeout: nullopt while the child has not written yet, -1 if the byte cannot be read.
    pollfd p{result_[0], POLLIN, 0};
    if (poll(&p, 1, 0) != 1) return std::nullopt;
    char code = -1;
    if (read(result_[0], &code, 1) != 1) return -1;
    return code;
  }

 private:
  int result_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST_F(ReadRunTest, AnotherProgramWritesWhileARunKeepsReading) {
  TableFile t(linesLayout());
  t.open(files::kReadOnlyDenyNone);
  ReadRun run;
  EXPECT_EQ(t.records(), 3);
  OtherWriter writer;
  std::optional<int> code;
  // The reader scans over and over inside one run. The child can still finish, because the run
  // gives up the file between slices.
  while (!(code = writer.done())) {
    t.setFile();
    do t.next();
    while (errorCode() == 0);
  }
  EXPECT_EQ(*code, 0);
  t.clear();
  L::NOMBRE.set(t.record(), "Z");
  t.get(L::KNOMBRE);
  EXPECT_EQ(errorCode(), 0) << "a new slice sees the other program's record";
}

TEST_F(ReadRunTest, AnotherProgramWritesOnceTheRunIsOver) {
  TableFile t(linesLayout());
  t.open(files::kReadOnlyDenyNone);
  {
    ReadRun run;
    EXPECT_EQ(t.records(), 3);
  }
  OtherWriter writer;
  std::optional<int> code;
  while (!(code = writer.done())) usleep(1000);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(t.records(), 4);
}

}  // namespace
