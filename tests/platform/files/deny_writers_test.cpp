// A guard that keeps writers out of a table nobody holds open, and COPY taking it over.
#include "platform/files/deny_writers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::DenyWriters;
using files::errorCode;
using files::TableFile;

// Every test starts with LINES holding one record and SOURCE holding two, so a record count of 2
// in LINES shows that a copy replaced it.
class DenyWritersTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}});
    TableFile source(linesLayout(), "SOURCE");
    makeLines(source, {{2, 2, 2}, {2, 2, 3}});
  }

  // Opens read-only, denying nothing, so that counting does not itself keep writers out. It
  // returns -1 on a failed open, so a refusal cannot be mistaken for an empty table.
  static std::int64_t recordsOf(const char* name) {
    TableFile t(linesLayout(), name);
    t.open(files::kReadOnlyDenyNone);
    return errorCode() == 0 ? t.records() : -1;
  }
  // What an open for writing of LINES gets now.
  static int writerCode() {
    TableFile w(linesLayout());
    w.open(files::kReadWriteDenyNone);
    return errorCode();
  }
};

// Runs `take` in a forked program, which keeps what it took until told to let go.
class OtherProgram {
 public:
  // The child runs `take`, reports 'y' or 'n' on one pipe, then blocks reading the other pipe
  // until finish() writes to it. Because it leaves through _exit, no destructors run and whatever
  // it took stays held until then. The parent blocks on the report, so took() is settled when the
  // constructor returns. If a pipe cannot be made, pid_ stays -1, took() is false and finish()
  // does nothing.
  explicit OtherProgram(const std::function<bool()>& take) {
    if (pipe(ready_) != 0 || pipe(go_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const char status = take() ? 'y' : 'n';
      (void)!write(ready_[1], &status, 1);
      char c;
      (void)!read(go_[0], &c, 1);
      _exit(0);
    }
    char status = 'n';
    (void)!read(ready_[0], &status, 1);
    took_ = status == 'y';
  }
  ~OtherProgram() { finish(); }
  bool took() const { return took_; }
  // Setting pid_ to -1 after the wait makes a second call, such as the one from the destructor, do
  // nothing.
  void finish() {
    if (pid_ <= 0) return;
    (void)!write(go_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool took_ = false;
};

TEST_F(DenyWritersTest, WritersAndReplacementsWaitReadersDoNot) {
  enum class Try { Open, Copy, Create, Remove };
  struct Case {
    Try what;
    int access;
    int code;
  };
  // While a guard is held, opens for reading still succeed. Opens for writing, and any copy,
  // create or remove of the table, get kAccessDenied.
  const Case cases[] = {
      {Try::Open, files::kReadWriteDenyNone, files::kAccessDenied},
      {Try::Open, files::kReadWriteDenyWrite, files::kAccessDenied},
      {Try::Open, files::kReadOnlyDenyNone, 0},
      {Try::Open, 0x20, 0},  // read-only, denying write: no writer either
      {Try::Copy, 0, files::kAccessDenied},
      {Try::Create, 0, files::kAccessDenied},
      {Try::Remove, 0, files::kAccessDenied},
  };
  auto attempt = [](const Case& c) {
    TableFile t(linesLayout());
    TableFile source(linesLayout(), "SOURCE");
    switch (c.what) {
      case Try::Open:
        t.open(c.access);
        break;
      case Try::Copy:
        files::copy(source, "LINES");
        break;
      case Try::Create:
        t.create();
        break;
      case Try::Remove:
        files::remove(t);
        break;
    }
    return errorCode();
  };
  // The same cases run against a guard held in this program, taken by the name "lines.tps", and
  // against one held by a forked program, taken by the name "LINES".
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "guard in another program" : "guard in this program");
    DenyWriters here;
    std::optional<OtherProgram> there;
    if (elsewhere) {
      // The guard in the child is never destroyed, so it holds until the child exits.
      there.emplace([] { return (new DenyWriters)->acquire("LINES") == 0; });
      ASSERT_TRUE(there->took());
    } else {
      ASSERT_EQ(here.acquire("lines.tps"), 0);
    }
    for (const Case& c : cases) {
      EXPECT_EQ(attempt(c), c.code) << static_cast<int>(c.what) << " " << std::hex << c.access;
    }
    // Every refused copy, create or remove has left the original single record in place.
    EXPECT_EQ(recordsOf("LINES"), 1);
  }
  // Both `here` and `there` end with each pass of the loop, so by now writers are let in again.
  EXPECT_EQ(writerCode(), 0);  // both guards gone
}

TEST_F(DenyWritersTest, GuardWaitsForWritersUnlessAnOpenThatDeniesWritingHandsOver) {
  struct Case {
    int access;     // of an open of LINES in this program (-1: none)
    bool handOver;  // the guard is taken from that open rather than by name
    int code;
  };
  // Taking the guard by name is refused while a writer holds LINES open. Handing it over from an
  // open works only when that open itself denies writing, and then a writer's open is no obstacle.
  const Case cases[] = {
      {-1, false, 0},
      {files::kReadOnlyDenyNone, false, 0},
      {files::kReadOnlyDenyNone, true, 0},
      {files::kReadWriteDenyNone, false, files::kAccessDenied},
      {files::kReadWriteDenyNone, true, files::kAccessDenied},  // it keeps nobody out
      {files::kReadWriteDenyWrite, false, files::kAccessDenied},
      {files::kReadWriteDenyWrite, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.access) + (c.handOver ? " handed over" : " by name"));
    TableFile open(linesLayout());
    if (c.access >= 0) {
      open.open(c.access);
      ASSERT_EQ(errorCode(), 0);
    }
    DenyWriters guard;
    EXPECT_EQ(c.handOver ? guard.acquire(open) : guard.acquire("LINES"), c.code);
    EXPECT_EQ(errorCode(), c.code);
    EXPECT_EQ(guard.held(), c.code == 0);
    // After the hand-over, closing the open leaves the guard in place, and writers are still shut
    // out.
    open.close();
    if (guard.held()) {
      EXPECT_EQ(writerCode(), files::kAccessDenied);
    }
  }
}

// The guard is taken from an open that denies writing, and that open is then closed, leaving only
// the guard.
TEST_F(DenyWritersTest, CopyTakesTheGuardOverAndHandsItBack) {
  TableFile from(linesLayout());
  from.open(files::kReadWriteDenyWrite);
  DenyWriters guard;
  ASSERT_EQ(guard.acquire(from), 0);
  from.close();

  TableFile source(linesLayout(), "SOURCE");
  {
    TableFile reader(linesLayout());
    reader.open(files::kReadOnlyDenyNone);
    files::copy(source, "LINES", guard);  // a reader is in the way
    EXPECT_EQ(errorCode(), files::kAccessDenied);
    EXPECT_EQ(writerCode(), files::kAccessDenied);  // the guard stands after the refusal
  }
  EXPECT_EQ(recordsOf("LINES"), 1);
  files::copy(source, "LINES");  // without the guard the copy waits for it
  EXPECT_EQ(errorCode(), files::kAccessDenied);

  // A copy given the table's own guard goes through, and the caller holds the guard again
  // afterwards.
  files::copy(source, "LINES", guard);
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(recordsOf("LINES"), 2);
  EXPECT_TRUE(guard.held());
  EXPECT_EQ(writerCode(), files::kAccessDenied);
  guard.release();
  EXPECT_EQ(writerCode(), 0);
}

TEST_F(DenyWritersTest, CopyWaitsForAGuardOfAnotherProgram) {
  OtherProgram other([] { return (new DenyWriters)->acquire("LINES") == 0; });
  ASSERT_TRUE(other.took());
  DenyWriters mine;
  // Guards taken by name can be held at once by two programs. A copy through one still waits until
  // the other lets go.
  ASSERT_EQ(mine.acquire("LINES"), 0);  // guards share
  TableFile source(linesLayout(), "SOURCE");
  files::copy(source, "LINES", mine);
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(recordsOf("LINES"), 1);
  other.finish();
  files::copy(source, "LINES", mine);
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(recordsOf("LINES"), 2);
}

// A guard on OTHER does not stop a copy onto LINES, and OTHER stays guarded after that copy.
TEST_F(DenyWritersTest, AGuardOfAnotherTableIsNoPartOfTheCopy) {
  TableFile other(linesLayout(), "OTHER");
  makeLines(other, {});
  other.close();
  DenyWriters guard;
  ASSERT_EQ(guard.acquire("OTHER"), 0);
  TableFile source(linesLayout(), "SOURCE");
  files::copy(source, "LINES", guard);
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(recordsOf("LINES"), 2);
  TableFile w(linesLayout(), "OTHER");
  w.open(files::kReadWriteDenyNone);
  EXPECT_EQ(errorCode(), files::kAccessDenied);  // still guarded
}

}  // namespace
