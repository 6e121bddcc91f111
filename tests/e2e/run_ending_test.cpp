// orvex01 whose report file cannot be written, or whose messages cannot be: the run still ends
// in order (dragging back on, no temporary file left) with a non-zero status, instead of being
// ended by SIGXFSZ or SIGPIPE. A signal in the middle of the report write: SIGKILL leaves no
// report (never a truncated one) and the next run clears what it left; SIGTERM waits until the
// report is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/docx_read.h"
#include "tests/e2e/held_run.h"
#include "tests/e2e/xlsx_dump.h"
#include "tools/demo_content.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif
#ifndef HOLD_WRITE_LIBRARY
#error "the build names the library that holds the report write"
#endif


namespace {

namespace fs = std::filesystem;

struct Report {
  int number;
  const char* file;
  const char* temporary;  // what the name of its temporary file contains
};
constexpr Report kReports[] = {{1, "Book1.xlsx", ".Book.xlsx.tmp"},
                               {21, "Document1.docx", ".Document.docx.tmp"}};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The report reads back whole: every cell or every paragraph of the demo report is there.
bool readsWhole(const Report& r) {
  std::string why;
  if (r.number == 1) {
    const auto cells = e2e::readWithOurReader(r.file, why);
    return cells && cells->count("A1") != 0;
  }
  return e2e::readDocxOurselves(r.file).size() > 10;
}

class RunEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(demo::writeTables(demo::demoDataSet(), error)) << error;
  }
  void report(int number) {
    std::string error;
    ASSERT_TRUE(demo::writeVelmIni(".", number, error)) << error;
  }
  static std::string dragging() {
    std::ifstream in("config/orvex/desktop.ini");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Hidden files the run left beside the report (lock files of the tables are meant to stay).
  static std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
      if (const std::string n = e.path().filename(); n.front() == '.' && !n.ends_with(".lock"))
        names.push_back(n);
    return names;
  }
  e2e::TempFolder folder{"ending"};
};

// A file size limit the report exceeds (1 KiB; the settings file still fits).
TEST_F(RunEnding, AFileSizeLimitFailsTheWriteWithAMessageAndStatus1) {
  for (const Report& r : kReports) {
    SCOPED_TRACE(r.file);
    report(r.number);
    std::string out;
    const int status =
        e2e::runCommand("bash -c \"(ulimit -f 1; XDG_CONFIG_HOME=\\\"$PWD/config\\\" exec " +
                            std::string(ORVEX01_PATH) + " </dev/null) 2>&1\"",
                        &out);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("write: "), std::string::npos) << out;
    EXPECT_NE(out.find("File too large"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(r.file));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_NE(dragging().find("dragfullwindows=1"), std::string::npos) << dragging();
  }
}

// stderr is a pipe nobody reads any more: the report is still written, the lost messages make
// the status 1.
TEST_F(RunEnding, AClosedStderrPipeGivesStatus1AndTheReport) {
  for (const Report& r : kReports) {
    SCOPED_TRACE(r.file);
    report(r.number);
    const std::string script =
        "import os, subprocess, sys\n"
        "r, w = os.pipe()\n"
        "os.close(r)\n"
        "env = dict(os.environ, XDG_CONFIG_HOME=os.path.abspath('config'))\n"
        "sys.exit(subprocess.call([sys.argv[1]], stdin=subprocess.DEVNULL,\n"
        "                         stdout=subprocess.DEVNULL, stderr=w, env=env))\n";
    std::ofstream("closed_pipe.py") << script;
    const int status =
        e2e::runCommand("/usr/bin/python3 closed_pipe.py " + std::string(ORVEX01_PATH) + " 2>&1");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(fs::exists(r.file));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_NE(dragging().find("dragfullwindows=1"), std::string::npos) << dragging();
    fs::remove(r.file);
  }
}

// Killed while the report is written: no report, never a truncated one; the next run writes it
// whole and removes the temporary file the killed one left.
TEST_F(RunEnding, AKillDuringTheReportWriteLeavesNoReportAndTheNextRunClearsUp) {
  for (const Report& r : kReports) {
    SCOPED_TRACE(r.file);
    report(r.number);
    {
      e2e::HeldRun run(ORVEX01_PATH, HOLD_WRITE_LIBRARY, std::string("ORVEX_HOLD_NAME=") + r.temporary);
      ASSERT_TRUE(run.held()) << slurp("run.log");
      run.signal(SIGKILL);
      const int status = run.wait();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    EXPECT_FALSE(fs::exists(r.file));
    const std::vector<std::string> left = leftovers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find(r.temporary), std::string::npos) << left[0];

    std::string out;
    const int status = e2e::runCommand(
        "XDG_CONFIG_HOME=\"$PWD/config\" " + std::string(ORVEX01_PATH) + " </dev/null 2>&1", &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(readsWhole(r));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    fs::remove(r.file);
  }
}

// SIGTERM while the report is written waits for the write: the report is there, whole, and
// the status tells of the signal.
TEST_F(RunEnding, SigtermDuringTheReportWriteStillLeavesTheReport) {
  for (const Report& r : kReports) {
    SCOPED_TRACE(r.file);
    report(r.number);
    e2e::HeldRun run(ORVEX01_PATH, HOLD_WRITE_LIBRARY, std::string("ORVEX_HOLD_NAME=") + r.temporary);
    ASSERT_TRUE(run.held()) << slurp("run.log");
    run.signal(SIGTERM);
    run.release();
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status << "\n"
                                                                           << slurp("run.log");
    EXPECT_TRUE(readsWhole(r));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_NE(dragging().find("dragfullwindows=1"), std::string::npos) << dragging();
    fs::remove(r.file);
  }
}

}  // namespace
