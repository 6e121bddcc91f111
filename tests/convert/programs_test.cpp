// The real programs, run as child processes in a working folder: their output, exit status,
// and what a kill at any point of a run leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "tables/layouts.h"
#include "tables/old_layouts.h"
#include "tests/convert/fixture.h"

extern char** environ;

namespace {

using namespace converttest;

struct Exit {
  bool killed = false;
  int status = -1;
  std::string err;
};

class ProgramsTest : public TempFolder {
 protected:
  // Hundreds of runs: in memory when the machine offers it, as the kills test processes
  // dying, not disks losing power.
  std::string root() const override { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

  // Runs convertN in the working folder, stderr to a file outside it; with crashAt, its
  // crash-test build, told where to kill itself.
  Exit runProgram(int n, const char* crashAt = nullptr) {
    const std::string binary =
        crashAt ? std::string(CRASHABLE_BIN_DIR) + "/convert" + std::to_string(n) + "_crashable"
                : std::string(CONVERT_BIN_DIR) + "/convert" + std::to_string(n);
    const std::string errPath = folder_.string() + ".err";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (!std::string_view(*e).starts_with("ORVEX_CONVERT_CRASH_AT=")) env.emplace_back(*e);
    }
    if (crashAt) env.push_back(std::string("ORVEX_CONVERT_CRASH_AT=") + crashAt);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    pid_t pid = 0;
    Exit e;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << binary;
    if (rc != 0) return e;
    int status = 0;
    waitpid(pid, &status, 0);
    e.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.err = readBytes(errPath);
    std::filesystem::remove(errPath);
    return e;
  }

  void clearFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

  Samples samples;
};

TEST_F(ProgramsTest, Convert5ShowsItsProgressAndEndsWithStatus0) {
  writeTable(tables::old::formulasL3Layout(), "FORMULAS.TPS",
             samples.many(10, &Samples::formulasL3));
  writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS",
             samples.many(20, &Samples::ingredientes2));
  writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", samples.many(30, &Samples::ingNut2));
  const Exit e = runProgram(5);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err,
            "Converting File\nConverting Record #:       10\n"
            "Converting File\nConverting Record #:       30\n"
            "Converting File\nConverting Record #:       60\n");
  EXPECT_EQ(readTable(tables::ingNutLayout(), "ING_NUT.TPS").size(), 30u);
  EXPECT_FALSE(exists("CONV0001.TPS"));
}

TEST_F(ProgramsTest, AFailureEndsWithItsMessageAndANonZeroStatus) {
  writeTable(tables::forNutLayout(), "FOR_NUT.TPS", {});
  const Exit missing = runProgram(4);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "convert4: Error: File Not Found\n");
  const Exit converted = runProgram(3);
  EXPECT_EQ(converted.status, 1);
  EXPECT_EQ(converted.err, "convert3: Error: Invalid Record Declaration\n");
}

// A run killed at any point leaves every table whole, either in its old layout with all its old
// records or in its new layout with all its new ones, and a second run finishes the set.
TEST_F(ProgramsTest, KilledAnywhereLosesNothingAndARerunCompletes) {
  struct Table {
    const char* file;
    const files::Layout& from;
    const files::Layout& to;
    std::vector<Row> old;
    std::vector<Row> converted;
  };
  std::vector<Table> tables = {
      {"FORMULAS.TPS",
       tables::old::formulasL3Layout(),
       tables::formulasLayout(),
       samples.many(8, &Samples::formulasL3),
       {}},
      {"INGREDIE.TPS",
       tables::old::ingredientes2Layout(),
       tables::ingredientesLayout(),
       samples.many(10, &Samples::ingredientes2),
       {}},
      {"ING_NUT.TPS",
       tables::old::ingNut2Layout(),
       tables::ingNutLayout(),
       samples.many(14, &Samples::ingNut2),
       {}},
  };
  auto setUpTables = [&] {
    clearFolder();
    for (const Table& t : tables) writeTable(t.from, t.file, t.old);
  };

  setUpTables();
  const Exit clean = runProgram(5, "0");
  ASSERT_EQ(clean.status, 0) << clean.err;
  const auto at = clean.err.rfind("checkpoints: ");
  ASSERT_NE(at, std::string::npos) << clean.err;
  const int checkpoints = std::atoi(clean.err.c_str() + at + 13);
  ASSERT_GE(checkpoints, 50);
  for (Table& t : tables) t.converted = readTable(t.to, t.file);

  int sawOld = 0;
  int sawNew = 0;
  for (int point = 1; point <= checkpoints; ++point) {
    SCOPED_TRACE("killed at checkpoint " + std::to_string(point));
    setUpTables();
    const Exit killed = runProgram(5, std::to_string(point).c_str());
    ASSERT_TRUE(killed.killed) << killed.err;
    for (const Table& t : tables) {
      if (opensAs(t.from, t.file)) {
        EXPECT_EQ(readTable(t.from, t.file), t.old) << t.file;
        ++sawOld;
      } else {
        EXPECT_EQ(readTable(t.to, t.file), t.converted) << t.file;
        ++sawNew;
      }
    }
    // Killed after the last table's copy, CONV0001 stays: a later run cannot tell it from one
    // that holds the only converted data of another program's table.
    const bool allCopied = !opensAs(tables.back().from, tables.back().file);
    const Exit rerun = runProgram(5);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    for (const Table& t : tables) EXPECT_EQ(readTable(t.to, t.file), t.converted) << t.file;
    if (!allCopied) {
      EXPECT_FALSE(exists("CONV0001.TPS"));
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
