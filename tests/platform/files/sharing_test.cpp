// Sharing between opens: deny-write against writers, across instances, threads and programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

// Every test starts with LINES holding one record.
class SharingTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}});
  }
};

// Access of the first open, access of the second, and the code the second open must give.
struct ShareCase {
  int first;
  int second;
  int code;
};

// Deny-write refuses any writer and any other deny-write, in either order. A read-only open
// coexists with both.
const ShareCase kShareCases[] = {
    {files::kReadWriteDenyNone, files::kReadWriteDenyNone, 0},
    {files::kReadWriteDenyNone, files::kReadWriteDenyWrite, files::kAccessDenied},
    {files::kReadWriteDenyWrite, files::kReadWriteDenyNone, files::kAccessDenied},
    {files::kReadWriteDenyWrite, files::kReadWriteDenyWrite, files::kAccessDenied},
    {files::kReadWriteDenyWrite, files::kReadOnlyDenyNone, 0},
    {files::kReadOnlyDenyNone, files::kReadWriteDenyWrite, 0},
    {files::kReadOnlyDenyNone, files::kReadWriteDenyNone, 0},
};

TEST_F(SharingTest, DenyWriteAndWritersExcludeEachOtherInOneProgram) {
  for (const ShareCase& c : kShareCases) {
    TableFile first(linesLayout());
    first.open(c.first);
    ASSERT_EQ(errorCode(), 0);
    TableFile second(linesLayout());
    second.open(c.second);
    EXPECT_EQ(errorCode(), c.code) << std::hex << c.first << " then " << c.second;
    // A refused open leaves second closed. Once the first closes, the same open succeeds.
    if (c.code == files::kAccessDenied) {
      EXPECT_EQ(files::errorText(), "Access Denied");
      EXPECT_FALSE(second.isOpen());
      first.close();
      second.open(c.second);  // free again once the first is closed
      EXPECT_EQ(errorCode(), 0);
    }
  }
}

TEST_F(SharingTest, OpensOnOtherThreadsCountAsOtherOpens) {
  TableFile writer(linesLayout());
  writer.open(files::kReadWriteDenyNone);
  ASSERT_EQ(errorCode(), 0);
  int code = -1;
  // join() comes before code is read, so the thread's result is complete.
  std::thread([&] {
    TableFile migrating(linesLayout());
    migrating.open(files::kReadWriteDenyWrite);
    code = errorCode();
  }).join();
  EXPECT_EQ(code, files::kAccessDenied);
}

// Runs `child` in a forked program that holds its open until told to let go.
class OtherProgram {
 public:
  explicit OtherProgram(int access) {
    if (pipe(ready_) != 0 || pipe(go_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      TableFile t(linesLayout());
      t.open(access);
      const char status = errorCode() == 0 ? 'y' : 'n';
      (void)!write(ready_[1], &status, 1);
      char c;
      (void)!read(go_[0], &c, 1);
      t.close();
      _exit(0);
    }
    char status = 'n';
    (void)!read(ready_[0], &status, 1);
    opened_ = status == 'y';
  }
  ~OtherProgram() { finish(); }
  bool opened() const { return opened_; }
  void finish() {
    // pid_ is set to -1 after the wait, so a second finish, such as the destructor's, does
    // nothing.
    if (pid_ <= 0) return;
    (void)!write(go_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool opened_ = false;
};

TEST_F(SharingTest, DenyWriteAndWritersExcludeEachOtherAcrossPrograms) {
  for (const ShareCase& c : kShareCases) {
    OtherProgram other(c.first);
    ASSERT_TRUE(other.opened());
    TableFile t(linesLayout());
    t.open(c.second);
    EXPECT_EQ(errorCode(), c.code) << std::hex << c.first << " then " << c.second;
    t.close();
    // After the child closes, the same open must succeed.
    other.finish();
    t.open(c.second);
    EXPECT_EQ(errorCode(), 0);
  }
}

TEST_F(SharingTest, ReplacementWaitsForEveryOpenInAnyProgram) {
  TableFile source(linesLayout(), "SOURCE");
  makeLines(source, {{2, 2, 2}});
  source.close();
  OtherProgram reader(files::kReadOnlyDenyNone);
  ASSERT_TRUE(reader.opened());
  // A read-only open in another program is enough to refuse the replacement.
  files::copy(source, "LINES");
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  reader.finish();
  files::copy(source, "LINES");
  EXPECT_EQ(errorCode(), 0);
}

}  // namespace
