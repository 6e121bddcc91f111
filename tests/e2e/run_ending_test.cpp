// orvex01 whose report file cannot be written, or whose messages cannot be: the run still ends
// in order (dragging back on, no temporary file left) with a non-zero status, instead of being
// ended by SIGXFSZ or SIGPIPE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/xlsx_dump.h"
#include "tools/demo_content.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

namespace fs = std::filesystem;

struct Report {
  int number;
  const char* file;
};
constexpr Report kReports[] = {{1, "Book1.xlsx"}, {21, "Document1.docx"}};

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
    const int status = e2e::runCommand(
        "bash -c \"(ulimit -f 1; XDG_CONFIG_HOME=\\\"$PWD/config\\\" exec " +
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
    const int status = e2e::runCommand("/usr/bin/python3 closed_pipe.py " +
                                       std::string(ORVEX01_PATH) + " 2>&1");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(fs::exists(r.file));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_NE(dragging().find("dragfullwindows=1"), std::string::npos) << dragging();
    fs::remove(r.file);
  }
}

}  // namespace
