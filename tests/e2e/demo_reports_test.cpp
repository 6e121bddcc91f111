// The demo folder gives every report real figures: the consumption, participation, sensitivity
// and cost reports, workbook and document, are made from it by the built program and their
// figures are not all zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "tests/e2e/docx_read.h"
#include "tests/e2e/xlsx_dump.h"
#include "tools/demo_folder.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

// Writes the demo folder for `reporte` into the current folder and runs orvex01 there; "" when
// it ended with status 0, else what it said. `out` gets what it printed.
std::string run(int reporte, std::string& out) {
  std::string error;
  if (!demo::writeDemoFolder(reporte, error)) return error;
  const int status =
      e2e::runCommand("XDG_CONFIG_HOME=\"$PWD/config\" '" ORVEX01_PATH "' </dev/null 2>&1", &out);
  return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + out;
}
std::string run(int reporte) {
  std::string out;
  return run(reporte, out);
}

bool fraction(double v) {
  return v != std::floor(v);
}

class DemoReports : public ::testing::TestWithParam<int> {};

// A column of numbers that are all 0 is a figure the data left out; codes and counts are whole,
// so the figures are told by their fractions.
TEST_P(DemoReports, WorkbookFiguresAreNotZeros) {
  e2e::TempFolder folder("demo_workbook");
  ASSERT_EQ(run(GetParam()), "");
  std::string why;
  const auto cells = e2e::readWithOurReader("Book1.xlsx", why);
  ASSERT_TRUE(cells) << why;
  std::map<int, int> numbers, nonZero;
  int figures = 0;
  for (const auto& [ref, cell] : *cells) {
    if (cell.kind != sheetread::CellData::Kind::Number || cell.row < 3) continue;
    ++numbers[cell.col];
    if (cell.number != 0) ++nonZero[cell.col];
    if (fraction(cell.number)) ++figures;
  }
  ASSERT_FALSE(numbers.empty());
  for (const auto& [column, count] : numbers) {
    EXPECT_GT(nonZero[column], 0) << "column " << column << ": " << count << " zeros";
  }
  EXPECT_GE(figures, 10);
}

// The document has no columns to tell apart: of all the numbers it prints ("1,234.56", "$0.18",
// "0") hardly any may be 0.
TEST_P(DemoReports, DocumentFiguresAreNotZeros) {
  e2e::TempFolder folder("demo_document");
  const int twin = GetParam() + 20;
  ASSERT_EQ(run(twin), "");
  const std::vector<std::string> lines =
      e2e::paragraphTexts(e2e::readDocxOurselves("Document1.docx"));
  ASSERT_FALSE(lines.empty());
  int zeros = 0, others = 0;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    for (std::string w; words >> w;) {
      if (!w.empty() && w.front() == '$') w.erase(0, 1);
      if (w.empty() || w.back() == '.' ||
          w.find_first_not_of("0123456789,.") != std::string::npos ||
          w.find_first_of("0123456789") != 0)
        continue;
      w.erase(std::remove(w.begin(), w.end(), ','), w.end());
      ++(std::stod(w) == 0 ? zeros : others);
    }
  }
  EXPECT_GE(others, 10) << twin;
  EXPECT_LE(zeros * 50, others) << twin << ": " << zeros << " zeros";
}

INSTANTIATE_TEST_SUITE_P(UsageParticipationSensitivityCosts, DemoReports,
                         ::testing::Values(2, 4, 5, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Report" + std::to_string(info.param);
                         });

// Every report number runs on the demo folder and names its file; the two imports take the
// workbooks the folder holds.
TEST(DemoFolder, EveryReportRunsAndTheImportsTakeTheirWorkbooks) {
  for (const int reporte : {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14,
                            91, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 34}) {
    SCOPED_TRACE(reporte);
    e2e::TempFolder folder("demo_report");
    std::string out;
    ASSERT_EQ(run(reporte, out), "");
    EXPECT_NE(out.find("report " + std::to_string(reporte) + " ("), std::string::npos) << out;
  }
  for (const auto& [reporte, summary] :
       {std::pair{92, "Nutrient matrix import: Records added: "},
        std::pair{93, "Matrix workbook import: Records added: "}}) {
    SCOPED_TRACE(reporte);
    e2e::TempFolder folder("demo_import");
    std::string out;
    ASSERT_EQ(run(reporte, out), "");
    EXPECT_NE(out.find(summary), std::string::npos) << out;
    EXPECT_NE(out.find(", refused: 0."), std::string::npos) << out;
  }
}

}  // namespace
