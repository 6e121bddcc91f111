// One open's held read transaction on its own: held only inside a run, ended by every way a run
// lets go, renewed once its slice is over, and never in the way of another program's writer
// after it has ended.
#include "platform/files/held_read.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/runtime/user_wait.h"
#include "tests/platform/files/fixture.h"

namespace {

using namespace std::chrono_literals;
using files::HeldRead;
using files::ReadRun;

// Another program that adds a row to HELD.DB on request, waiting for the file up to the time it
// is given. It starts before this program opens the file: a child forked while the engine holds
// a lock inherits the engine's own bookkeeping of that lock and could never write.
class Writer {
 public:
  Writer() {
    int ask[2], answer[2];
    if (pipe(ask) != 0 || pipe(answer) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ask[1]);
      close(answer[0]);
      serve(ask[0], answer[1]);
    }
    close(ask[0]);
    close(answer[1]);
    ask_ = ask[1];
    answer_ = answer[0];
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    close(ask_);
    close(answer_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  void start(std::chrono::milliseconds busy) {
    const std::int32_t ms = static_cast<std::int32_t>(busy.count());
    EXPECT_EQ(write(ask_, &ms, sizeof ms), static_cast<ssize_t>(sizeof ms));
  }
  // Waits for the write started last; whether it went through.
  bool wrote() {
    char ok = 0;
    return read(answer_, &ok, 1) == 1 && ok == 1;
  }
  // Whether a write that does not wait goes through now.
  bool writes() {
    start(0ms);
    return wrote();
  }

 private:
  [[noreturn]] static void serve(int ask, int answer) {
    std::int32_t ms = 0;
    while (read(ask, &ms, sizeof ms) == sizeof ms) {
      sqlite3* db = nullptr;
      int rc = sqlite3_open_v2("HELD.DB", &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(db, ms);
      if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT INTO t VALUES(9); COMMIT", nullptr, nullptr,
                          nullptr);
      }
      sqlite3_close(db);
      const char ok = rc == SQLITE_OK ? 1 : 0;
      if (write(answer, &ok, 1) != 1) break;
    }
    _exit(0);
  }

  pid_t pid_ = -1;
  int ask_ = -1;
  int answer_ = -1;
};

class HeldReadTest : public filestest::TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    ASSERT_EQ(conn_.open("HELD.DB", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
    ASSERT_EQ(conn_.exec("CREATE TABLE t(x); INSERT INTO t VALUES(1)"), SQLITE_OK);
    conn_.close();
    other_.emplace();
    ASSERT_EQ(conn_.open("HELD.DB", SQLITE_OPEN_READWRITE), SQLITE_OK);
  }
  void TearDown() override {
    files::setReadRunSlice(20ms);
    conn_.close();
    other_.reset();
    TempFolder::TearDown();
  }

  bool anotherProgramWrites() { return other_->writes(); }

  // A read as the driver makes one: the transaction first.
  std::int64_t rows(HeldRead& held) {
    held.begin();
    files::db::Stmt s(conn_.get(), "SELECT count(*) FROM t");
    EXPECT_EQ(s.step(), SQLITE_ROW);
    return s.integer(0);
  }

  files::db::Connection conn_;
  std::optional<Writer> other_;
};

TEST_F(HeldReadTest, HeldOnlyInsideARunAndNotAfterItsEnd) {
  HeldRead held(conn_);
  rows(held);
  EXPECT_FALSE(held.held());
  EXPECT_TRUE(anotherProgramWrites());
  {
    ReadRun run;
    rows(held);
    EXPECT_TRUE(held.held());
    EXPECT_FALSE(anotherProgramWrites());
  }
  EXPECT_FALSE(held.held());
  EXPECT_TRUE(anotherProgramWrites());
  // A read outside any run leaves nothing behind either.
  EXPECT_EQ(rows(held), 3);
  EXPECT_FALSE(held.held());
  EXPECT_TRUE(anotherProgramWrites());
}

TEST_F(HeldReadTest, AReadOutsideARunEndsWhatARunOfAnotherThreadLeftOnTheOpen) {
  HeldRead held(conn_);
  std::promise<void> began, finish;
  std::thread reader([&] {
    ReadRun run;
    rows(held);
    began.set_value();
    finish.get_future().wait();
  });
  began.get_future().wait();
  EXPECT_TRUE(held.held());
  EXPECT_FALSE(anotherProgramWrites());
  rows(held);
  EXPECT_FALSE(held.held());
  EXPECT_TRUE(anotherProgramWrites());
  finish.set_value();
  reader.join();
}

TEST_F(HeldReadTest, EveryReleaseLetsAWriterInAndTheNextReadHoldsAgainSeeingItsWrite) {
  HeldRead held(conn_);
  struct Case {
    const char* name;
    std::function<void()> release;
  };
  const Case cases[] = {
      {"the run's release", [] { ReadRun::releaseHeld(); }},
      {"a wait on the user", [] { runtime::beforeUserWait(); }},
      {"its own end", [&] { held.endRead(); }},
  };
  ReadRun run;
  std::int64_t expected = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(held), expected);
    ASSERT_TRUE(held.held());
    EXPECT_FALSE(anotherProgramWrites());
    c.release();
    EXPECT_FALSE(held.held());
    EXPECT_TRUE(anotherProgramWrites());
    ++expected;
  }
  EXPECT_EQ(rows(held), expected);
  EXPECT_TRUE(held.held());
}

TEST_F(HeldReadTest, AReadAfterTheSliceEndsTheTransactionAWriterWaitsFor) {
  struct Case {
    std::chrono::milliseconds slice;
    std::chrono::milliseconds writerWaits;
    bool writes;
  };
  const Case cases[] = {{0ms, 5000ms, true}, {std::chrono::hours(24), 200ms, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slice.count());
    files::setReadRunSlice(c.slice);
    HeldRead held(conn_);
    ReadRun run;
    const std::int64_t before = rows(held);
    other_->start(c.writerWaits);
    std::this_thread::sleep_for(50ms);  // the writer is waiting on the held transaction
    held.begin();                       // the next read's turn: renews only after the slice
    EXPECT_EQ(other_->wrote(), c.writes);
    EXPECT_TRUE(held.held());
    ReadRun::releaseHeld();
    EXPECT_EQ(rows(held), before + (c.writes ? 1 : 0));
  }
}

}  // namespace
