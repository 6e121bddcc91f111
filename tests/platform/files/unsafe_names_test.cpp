// What can stand at a table's name besides the table: links, loops, FIFOs, read-only files,
// another program's file appearing meanwhile, leftovers of killed runs, records numbered from
// below 1. None of them may block, replace the user's data or lose a record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/create_new.h"
#include "platform/files/stale.h"
#include "platform/output/output.h"
#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;
namespace fs = std::filesystem;

class UnsafeNamesTest : public TempFolder {
 protected:
  // A finished table of `n` lines at `path`, made in a folder of its own.
  static void tableAt(const fs::path& path, int n) {
    const fs::path here = fs::current_path();
    const fs::path side = here / ("made-" + path.filename().string());
    fs::create_directory(side);
    fs::current_path(side);
    {
      TableFile t(linesLayout());
      makeLines(t, {});
      for (int i = 1; i <= n; ++i) addLine(t, {1, 1, static_cast<std::int16_t>(i)});
      t.close();
    }
    fs::current_path(here);
    fs::rename(side / "LINES.TPS", path);
    fs::remove_all(side);
  }
  static std::int64_t recordsIn(const std::string& name) {
    TableFile t(linesLayout(), name);
    t.open(files::kReadOnlyDenyNone);
    return errorCode() == 0 ? t.records() : -1;
  }
};

TEST_F(UnsafeNamesTest, LinksToNothingAndLoopsAreRefusedAndLeftAsTheyAre) {
  struct Case {
    const char* what;
    const char* linkTo;
  } cases[] = {{"dangling", "/nonexistent/shared/LINES.TPS"}, {"loop", "LINES.TPS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.linkTo, "LINES.TPS");
    TableFile t(linesLayout());
    t.open();
    EXPECT_EQ(errorCode(), files::kFileSystemError);
    EXPECT_NE(files::fileErrorText().find("LINES.TPS"), std::string::npos);
    files::createIfMissing(t);
    t.open();
    EXPECT_EQ(errorCode(), files::kFileSystemError);
    t.create();
    EXPECT_EQ(errorCode(), files::kFileSystemError);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LINES.TPS")));
    EXPECT_EQ(fs::read_symlink("LINES.TPS"), c.linkTo);
    fs::remove("LINES.TPS");
  }
}

TEST_F(UnsafeNamesTest, AFifoIsRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo("LINES.TPS", 0644), 0);
  ASSERT_EQ(::mkfifo("CONV0001.TPS", 0644), 0);
  // In a child, so a blocking open fails the test instead of hanging it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TableFile t(linesLayout());
    t.open(files::kReadOnlyDenyNone);
    bool ok = errorCode() == files::kFileSystemError;
    t.open(files::kReadWriteDenyWrite);
    ok = ok && errorCode() == files::kFileSystemError;
    TableFile conv(linesLayout(), "CONV0001");
    files::copy(conv, "LINES");
    ok = ok && errorCode() == files::kFileSystemError;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
    ::usleep(50'000);
  }
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "opening a FIFO blocked";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::is_fifo("LINES.TPS"));
}

TEST_F(UnsafeNamesTest, ALinkAtTheLockFileIsNeverFollowed) {
  fs::create_directory("elsewhere");
  fs::create_symlink("elsewhere/planted", ".LINES.TPS.lock");
  TableFile t(linesLayout());
  t.create();
  EXPECT_EQ(errorCode(), files::kFileSystemError);
  EXPECT_NE(files::fileErrorText().find("symbolic link"), std::string::npos);
  t.open(files::kReadOnlyDenyNone);
  EXPECT_NE(errorCode(), 0);
  EXPECT_FALSE(fs::exists("elsewhere/planted"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(".LINES.TPS.lock")));
}

TEST_F(UnsafeNamesTest, ACreateNeverReplacesAFileThatAppearedMeanwhile) {
  tableAt("filled.tps", 3);
  // Another program puts its finished table at the name between our write and our rename.
  files::setReplaceFaultHook([](files::ReplaceStep step) {
    if (step == files::ReplaceStep::Synced) fs::copy_file("filled.tps", "LINES.TPS");
    return 0;
  });
  TableFile t(linesLayout());
  files::createIfMissing(t);
  EXPECT_EQ(errorCode(), 0);
  files::setReplaceFaultHook({});
  EXPECT_EQ(recordsIn("LINES"), 3);
  // Nothing was at the name: an empty table.
  TableFile other(linesLayout(), "OTHER");
  files::createIfMissing(other);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(recordsIn("OTHER"), 0);
  // A table already there is kept as it is.
  files::createIfMissing(other);
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(recordsIn("LINES"), 3);
  for (const auto& e : fs::directory_iterator(".")) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(UnsafeNamesTest, ReplacementKeepsModeOwnerGroupAndTheLink) {
  tableAt("conv.src", 2);
  fs::rename("conv.src", "CONV0001.TPS");
  fs::create_directory("shared");
  tableAt("shared/LINES.TPS", 5);
  ASSERT_EQ(::chmod("shared/LINES.TPS", 0660), 0);
  // A group of our own (root may give any; anyone else gives one of theirs).
  const gid_t group = ::getuid() == 0 ? 100 : ::getgid();
  ASSERT_EQ(::chown("shared/LINES.TPS", static_cast<uid_t>(-1), group), 0);
  fs::create_symlink("shared/LINES.TPS", "LINES.TPS");
  struct stat before {};
  ASSERT_EQ(::stat("shared/LINES.TPS", &before), 0);

  TableFile conv(linesLayout(), "CONV0001");
  files::copy(conv, "LINES");
  ASSERT_EQ(errorCode(), 0) << files::errorText();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LINES.TPS")));
  EXPECT_EQ(recordsIn("shared/LINES"), 2);
  struct stat after {};
  ASSERT_EQ(::stat("shared/LINES.TPS", &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0660u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, group);
  for (const auto& e : fs::directory_iterator("shared")) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(UnsafeNamesTest, AReadOnlyTableIsNeitherOpenedForWritingNorReplaced) {
  tableAt("LINES.TPS", 4);
  tableAt("CONV0001.TPS", 1);
  ASSERT_EQ(::chmod("LINES.TPS", 0444), 0);
  const std::string bytes = readBytes("LINES.TPS");
  TableFile t(linesLayout());
  for (int access : {files::kReadWriteDenyNone, files::kReadWriteDenyWrite}) {
    t.open(access);
    EXPECT_EQ(errorCode(), files::kAccessDenied) << access;
  }
  t.open(files::kReadOnlyDenyNone);
  EXPECT_EQ(errorCode(), 0);
  t.close();
  TableFile conv(linesLayout(), "CONV0001");
  files::copy(conv, "LINES");
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  t.create();
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(readBytes("LINES.TPS"), bytes);
}

TEST_F(UnsafeNamesTest, RecordNumbersBelowOneAreReadAndRebuilt) {
  tableAt("LINES.TPS", 0);
  {
    // Another writer of the stored format may number records from anywhere.
    TableFile t(linesLayout());
    t.open();
    ASSERT_EQ(errorCode(), 0);
    t.stream();
    for (int i = 1; i <= 5; ++i) {
      fill(t, {1, 1, static_cast<std::int16_t>(i)});
      t.append();
      ASSERT_EQ(errorCode(), 0);
    }
    t.flush();
    t.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("LINES.TPS", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE rec SET id = id - 3", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  TableFile t(linesLayout());
  t.open();
  ASSERT_EQ(errorCode(), 0);
  t.setFile();
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 2, 3, 4, 5}));
  // BUILD computes the images of every record, whatever its number.
  t.build();
  ASSERT_EQ(errorCode(), 0);
  t.clear();
  t.setKey(L::KFORMULA);
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(UnsafeNamesTest, TemporariesOfGoneProgramsAreRemoved) {
  // A process id that is certainly gone: a child that has ended and been waited for.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> removed = {".LINES.TPS.tmp" + dead + ".0",
                                            ".LINES.TPS.tmp" + dead + ".7-journal"};
  const std::vector<std::string> kept = {".LINES.TPS.tmp" + alive + ".0", ".LINES.TPS.lock",
                                         "LINES.TPS", ".notes.tmp" + dead, "tmp" + dead + ".1"};
  for (const auto& n : removed) writeBytes(n, "x");
  for (const auto& n : kept) writeBytes(n, "x");
  EXPECT_EQ(files::removeStaleTemporaries("."), 2);
  for (const auto& n : removed) EXPECT_FALSE(fs::exists(n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(fs::exists(n)) << n;
}

// A report write killed before its file took its name leaves the output service's temporary;
// the next run removes it like a table's, and leaves alone a link that only looks like one.
TEST_F(UnsafeNamesTest, TemporariesOfAKilledReportWriteAreRemoved) {
  const pid_t writer = ::fork();
  if (writer == 0) {
    output::createFirstFree(".", "Book", ".xlsx", [](const output::Temporary& t, std::string&) {
      (void)::write(t.fd, "PK", 2);
      ::_exit(0);  // gone in the middle of the write
      return true;
    });
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with(".Book.xlsx.tmp" + std::to_string(writer) + ".")) << left[0];
  const std::string lookalike = ".Book.xlsx.tmp" + std::to_string(writer) + ".1";
  writeBytes("LINES.TPS", "x");
  fs::create_symlink("LINES.TPS", lookalike);
  EXPECT_EQ(files::removeStaleTemporaries("."), 1);
  EXPECT_FALSE(fs::exists(left[0]));
  EXPECT_TRUE(fs::is_symlink(lookalike));
  EXPECT_TRUE(fs::exists("LINES.TPS"));
  EXPECT_FALSE(fs::exists("Book1.xlsx"));
}

}  // namespace
