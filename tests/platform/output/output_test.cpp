/*
 * Tests the three ways output:: writes a file through a Fill callback: createFirstFree takes the
 * lowest unused numbered name, createFile refuses a name that exists, and replaceFile overwrites a
 * regular file in place. Each Fill gets an output::Temporary with a path and an open descriptor
 * plus a detail string, and returns whether its write worked. The Outcome converts to bool and
 * carries either the final path or a failure naming the step, the errno and a message. The tests
 * check the final name, content and permission bits, and that no temporary name is left after
 * success, failure or an exception. Forked and death-test children cover a file size limit and
 * SIGKILL during the write.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "platform/output/output.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using outputtest::modeOf;
using outputtest::slurp;
using outputtest::spill;
using outputtest::TempFolder;
using outputtest::Umask;

// Writes by path the way libraries do: a new file of their own under the temporary name.
output::Fill byPath(const std::string& content) {
  // The lambda captures content by value, so the Fill can outlive the caller's string; it ignores
  // the descriptor in Temporary and works only through the path.
  return [content](const output::Temporary& file, std::string&) {
    ::unlink(file.path.c_str());
    const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed open reports false and leaves errno as open set it.
    if (fd < 0) return false;
    // A short write counts as a failure too.
    const bool ok = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
    ::close(fd);
    return ok;
  };
}

// Each case lists the numbered files already present and the number expected: an empty folder
// gives Book1, {1, 2, 4} gives the gap at 3, and {2} gives 1 because lower numbers come first.
TEST(FirstFree, TakesTheFirstFreeNumberAndLeavesEveryOtherFileAlone) {
  struct Case {
    std::set<int> existing;
    int expected;
  };
  const Case cases[] = {{{}, 1}, {{1}, 2}, {{1, 2, 4}, 3}, {{2}, 1}};
  for (const Case& c : cases) {
    TempFolder dir;
    // Files that were already there hold "keep", so any overwrite shows up.
    for (int n : c.existing) spill(dir.path() / ("Book" + std::to_string(n) + ".xlsx"), "keep");
    const auto out = output::createFirstFree(dir.path(), "Book", ".xlsx", output::bytes("new"));
    ASSERT_TRUE(out) << out.failure->message();
    EXPECT_EQ(out.path, dir.path() / ("Book" + std::to_string(c.expected) + ".xlsx"));
    EXPECT_EQ(slurp(out.path), "new");
    for (int n : c.existing)
      EXPECT_EQ(slurp(dir.path() / ("Book" + std::to_string(n) + ".xlsx")), "keep");
    // Exactly one name more than before means nothing from the write remains besides the final
    // file.
    EXPECT_EQ(dir.names().size(), c.existing.size() + 1) << "a temporary file was left";
  }
}

TEST(FirstFree, AFolderOrADanglingLinkUnderANameIsPassedOver) {
  TempFolder dir;
  // A folder takes number 1 and a dangling symlink takes number 2; both count as taken, so the
  // result is 3.
  fs::create_directory(dir.path() / "Document1.docx");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "Document2.docx");
  const auto out = output::createFirstFree(dir.path(), "Document", ".docx", output::bytes("x"));
  ASSERT_TRUE(out) << out.failure->message();
  EXPECT_EQ(out.path.filename(), "Document3.docx");
  // The link's target never appears, so the dangling link was not written through.
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(NewFiles, TakeTheModeTheUmaskGivesWhateverTheWriterCreated) {
  // The masks 022, 077 and 002 must give modes 0644, 0600 and 0664 on every file created.
  for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
    // Umask sets the process-wide mask only for this iteration.
    const Umask scoped(mask);
    TempFolder dir;
    // Two of the three calls use byPath, whose own file is 0600, so the mode checked below must be
    // set by output:: whatever the writer created.
    const auto a = output::createFirstFree(dir.path(), "Book", ".xlsx", byPath("a"));
    const auto b = output::replaceFile(dir.path() / "x.ini", output::bytes("b"));
    const auto c = output::createFile(dir.path() / "c.docx", byPath("c"));
    ASSERT_TRUE(a && b && c);
    for (const fs::path& p : {a.path, b.path, c.path}) EXPECT_EQ(modeOf(p), 0666 & ~mask) << p;
    EXPECT_EQ(slurp(a.path), "a");
  }
}

TEST(Replace, KeepsTheModeOfTheReplacedFileAndItsLinks) {
  TempFolder dir;
  const fs::path real = dir.path() / "real.ini";
  spill(real, "old");
  // 0640 is chosen so that finding it afterwards shows the replaced file's mode was kept.
  fs::permissions(real, fs::perms(0640));
  // The link target is relative, so the link resolves inside the folder.
  fs::create_symlink("real.ini", dir.path() / "link.ini");
  for (const char* name : {"real.ini", "link.ini"}) {
    // Replacing through the link name must write into real.ini and still report the path the
    // caller passed.
    const auto out = output::replaceFile(dir.path() / name, byPath(std::string("new ") + name));
    ASSERT_TRUE(out) << out.failure->message();
    EXPECT_EQ(out.path, dir.path() / name);
    EXPECT_EQ(slurp(real), std::string("new ") + name);
    EXPECT_EQ(modeOf(real), 0640u);
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ini"));
  // Only the two original names remain: no temporary is left and the link was not turned into a
  // regular file.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

TEST(Replace, RefusesWhatIsNotARegularFile) {
  TempFolder dir;
  fs::create_directory(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("nowhere", dir.path() / "dangling");
  struct Case {
    const char* name;
    const char* step;
  };
  // The folder and the fifo fail at "check"; the dangling link fails at "resolve link" because it
  // has no target.
  for (const Case c :
       {Case{"folder", "check"}, Case{"fifo", "check"}, Case{"dangling", "resolve link"}}) {
    const auto out = output::replaceFile(dir.path() / c.name, output::bytes("x"));
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.failure->step, c.step) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  // Refusals add and remove nothing.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling", "fifo", "folder"}));
}

TEST(Create, NeverReplacesAndSaysWhy) {
  TempFolder dir;
  spill(dir.path() / "taken.docx", "keep");
  // An existing name makes createFile fail at "link" with EEXIST, keeping the old content and
  // adding no file.
  const auto out = output::createFile(dir.path() / "taken.docx", output::bytes("new"));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.failure->step, "link");
  EXPECT_EQ(out.failure->error, EEXIST);
  EXPECT_EQ(slurp(dir.path() / "taken.docx"), "keep");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"taken.docx"});
}

// A file someone else puts under the name while the content is being written stays.
TEST(Replace, AFileCreatedDuringTheWriteIsNotReplaced) {
  TempFolder dir;
  const fs::path target = dir.path() / "x.ini";
  // The Fill creates the target itself before writing its own bytes, so the name is taken only
  // during the write.
  const auto out = output::replaceFile(target, [&](const output::Temporary& t, std::string&) {
    spill(target, "theirs");
    return ::write(t.fd, "ours", 4) == 4;
  });
  ASSERT_FALSE(out);
  // replaceFile then fails at "link" instead of overwriting, and only the other writer's file
  // remains.
  EXPECT_EQ(out.failure->step, "link");
  EXPECT_EQ(slurp(target), "theirs");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"x.ini"});
}

TEST(Failures, NameTheStepAndTheErrorAndLeaveNoTemporaryFile) {
  TempFolder dir;
  spill(dir.path() / "old.ini", "old");
  // The writer leaves a partial temporary, sets its own detail and errno, then fails; every entry
  // point must pass both on.
  const output::Fill noSpace = [](const output::Temporary& t, std::string& detail) {
    (void)::write(t.fd, "part", 4);
    detail = "cannot add the sheet";
    errno = ENOSPC;
    return false;
  };
  // All three calls run before any check, so the final listing covers what each one left behind.
  const output::Outcome outcomes[] = {
      output::replaceFile(dir.path() / "old.ini", noSpace),
      output::createFile(dir.path() / "new.docx", noSpace),
      output::createFirstFree(dir.path(), "Book", ".xlsx", noSpace),
  };
  for (const output::Outcome& out : outcomes) {
    ASSERT_FALSE(out);
    // A failed Outcome carries no path.
    EXPECT_TRUE(out.path.empty());
    EXPECT_EQ(out.failure->step, "write");
    EXPECT_EQ(out.failure->error, ENOSPC);
    // The message holds the step, then the writer's detail, then a further part after ": ", in
    // that order.
    EXPECT_NE(out.failure->message().find(": write: cannot add the sheet: "), std::string::npos)
        << out.failure->message();
  }
  EXPECT_EQ(slurp(dir.path() / "old.ini"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"old.ini"});

  // A folder that does not exist fails at "create" with ENOENT, and the message names it.
  const auto missing =
      output::createFirstFree(dir.path() / "missing", "Book", ".xlsx", output::bytes("x"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.failure->step, "create");
  EXPECT_EQ(missing.failure->error, ENOENT);
  EXPECT_NE(missing.failure->message().find("missing"), std::string::npos);
}

TEST(Failures, AWriterThatThrowsLeavesNoTemporaryFile) {
  TempFolder dir;
  // The Fill's exception propagates unchanged out of createFirstFree, and the folder is still
  // empty afterwards.
  EXPECT_THROW(output::createFirstFree(dir.path(), "Book", ".xlsx",
                                       [](const output::Temporary&, std::string&) -> bool {
                                         throw std::runtime_error("out of memory");
                                       }),
               std::runtime_error);
  EXPECT_TRUE(dir.names().empty());
}

// Beyond the file size limit a write fails with EFBIG, once SIGXFSZ no longer ends the process.
void writePastTheSizeLimit(const fs::path& folder) {
  // This runs only inside an EXPECT_EXIT child, so the ignored SIGXFSZ and the size limit never
  // reach the test process.
  std::signal(SIGXFSZ, SIG_IGN);
  // A 100-byte limit against 1000 bytes of content.
  const rlimit limit{100, 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const std::string big(1000, 'x');
  const auto out = output::createFirstFree(folder, "Book", ".xlsx", output::bytes(big));
  const bool expected = !out && out.failure->step == "write" && out.failure->error == EFBIG;
  // The child reports through its exit code: 0 only if the write step failed with EFBIG and the
  // folder is empty.
  std::exit(expected && fs::is_empty(folder) ? 0 : 1);
}

TEST(Failures, AFileSizeLimitFailsTheWrite) {
  TempFolder dir;
  EXPECT_EXIT(writePastTheSizeLimit(dir.path()), ::testing::ExitedWithCode(0), "");
}

// Killed at any moment of the write, the final name holds the old content or the whole new one.
TEST(Kill, DuringTheWriteLeavesTheOldFileOrNoFile) {
  TempFolder dir;
  spill(dir.path() / "keep.ini", "old");
  // Pass 0 replaces keep.ini and pass 1 creates Book1.xlsx, both with the same stalling Fill.
  for (int which = 0; which < 2; ++which) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      // The child writes two bytes, tells the parent through the pipe, then sits in pause, so the
      // SIGKILL always lands in the middle of the write.
      const output::Fill half = [&](const output::Temporary& t, std::string&) {
        (void)::write(t.fd, "ne", 2);
        (void)::write(ready[1], "k", 1);
        ::pause();
        return true;
      };
      if (which == 0)
        output::replaceFile(dir.path() / "keep.ini", half);
      else
        output::createFirstFree(dir.path(), "Book", ".xlsx", half);
      ::_exit(0);
    }
    char c;
    // Blocking on the pipe makes sure the kill comes only after the partial write.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child must have died from the signal and not returned from pause.
    EXPECT_TRUE(WIFSIGNALED(status));
  }
  // Despite the two half-finished writes, keep.ini still holds the old content and no Book1.xlsx
  // appeared.
  EXPECT_EQ(slurp(dir.path() / "keep.ini"), "old");
  EXPECT_FALSE(fs::exists(dir.path() / "Book1.xlsx"));
}

}  // namespace
