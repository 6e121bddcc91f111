// The solution workbook and document of the first demo data set, dumped by independent readers
// (openpyxl, python-docx), against the dumps kept in tests/e2e/golden: a change to the report
// code must not change these files. Today's date in the document reads "<today>" in the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reports/word/conventions.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"
#include "tools/demo_content.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

// Reads the file as raw bytes, so the golden text is compared exactly, line endings included. A
// file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Wraps the argument in single quotes for the shell and turns each embedded quote into '\''
// (close, escaped quote, reopen), so a path such as a'b reaches python3 as one word.
std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The search resumes just past the inserted text, so a `to` that contains `from` is not replaced
// again. For example, with from "x" and to "xx", "ax" becomes "axx" and the loop ends.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// One case: the report number written to velm.ini, the file orvex01 leaves in the folder, the
// Python script that dumps it, and the golden dump it must equal.
struct Golden {
  int reporte;
  const char* produced;
  const char* dumper;
  const char* golden;
};

class GoldenReports : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenReports, TheDemoReportIsUnchanged) {
  const Golden& g = GetParam();
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"/usr/bin/python3"}));
  e2e::TempFolder folder("golden_report");
  std::string error;
  // Writes the demo tables and a velm.ini naming this case's report into the current folder before
  // orvex01 runs there.
  ASSERT_TRUE(demo::writeTables(demo::firstDemoDataSet(), error)) << error;
  ASSERT_TRUE(demo::writeVelmIni(".", g.reporte, error)) << error;
  // The day is read before the run and checked after it, so a run that crosses midnight fails
  // outright instead of leaving a date the replacement below would miss.
  const std::int64_t day = reports::word::today();
  std::string out;
  ASSERT_EQ(e2e::runCommand(std::string(ORVEX01_PATH) + " 2>&1", &out), 0) << out;
  ASSERT_EQ(reports::word::today(), day) << "the date changed during the run";
  std::string dump;
  const int status = e2e::runCommand("/usr/bin/python3 " + quoted(g.dumper) + " " +
                                         quoted(folder.path() + "/" + g.produced) + " 2>&1",
                                     &dump);
  // A dump that exits with 77 hands its output to ORVEX_REQUIRE_TOOLS before the status is
  // checked.
  if (status == 77) ORVEX_REQUIRE_TOOLS(dump);
  ASSERT_EQ(status, 0) << dump;
  // The day captured above, rendered with the "D6" picture, is replaced by "<today>" so the golden
  // file matches on any day.
  replaceAll(dump, reports::word::pictured(static_cast<double>(day), "D6"), "<today>");
  EXPECT_EQ(dump, fileText(g.golden));
}

INSTANTIATE_TEST_SUITE_P(Demo, GoldenReports,
                         ::testing::Values(Golden{1, "Book1.xlsx", ORVEX_E2E_DIR "/xlsx_dump.py",
                                                  ORVEX_E2E_DIR "/golden/report1_demo.txt"},
                                           Golden{21, "Document1.docx",
                                                  ORVEX_E2E_DIR "/word_docx_dump.py",
                                                  ORVEX_E2E_DIR "/golden/report21_demo.txt"}),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                           // Gives the cases the names Report1 and Report21.
                           return "Report" + std::to_string(info.param.reporte);
                         });

}  // namespace
