// The OUTPUT workbooks as automation calls: the order of a row's cells, the AutoFormat ranges,
// and no column sum over an empty block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tests/e2e/output_fixtures.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/excel/workbook_fixture.h"

namespace reports::excel {
namespace {

class OutputReportsTest : public testing::WorkbookFixture {
 protected:
  // Runs `routine` over `output` and gives the texts it sent, commands and reads as "read ...".
  std::vector<std::string> run(Routine routine, const std::vector<demo::OutputRecord>& output,
                               const std::vector<std::pair<std::string, std::string>>& ini = {}) {
    EXPECT_EQ(e2e::writeData(9, output, ini), "");
    start();
    return WorkbookFixture::run(routine);
  }
};

// The range selected before each AutoFormat, with the format's number.
std::vector<std::string> autoFormats(const std::vector<std::string>& sent) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < sent.size(); ++i) {
    if (sent[i].starts_with("read Selection.AutoFormat(")) {
      out.push_back(sent[i - 1].substr(5) + " " + sent[i].substr(26, 2));
    }
  }
  return out;
}

// The cells selected from the first select of `row` to the next select of another row.
std::vector<std::string> cellsOfRow(const std::vector<std::string>& sent, int row) {
  const std::string prefix = "read Cells(" + std::to_string(row) + ",";
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& s : sent) {
    if (!s.ends_with(".Select")) continue;
    if (s.starts_with(prefix)) {
      in = true;
      out.push_back(s.substr(prefix.size(), s.size() - prefix.size() - 8));
    } else if (in) {
      break;
    }
  }
  return out;
}

std::size_t pastes(const std::vector<std::string>& sent) {
  return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), "read ActiveSheet.Paste"));
}

TEST_F(OutputReportsTest, UsageChangeBlocksAndTheirAutoFormats) {
  const auto sent = run(EXCEL9, e2e::usageChangeOutput(), e2e::usageChangeLabels());
  EXPECT_EQ(sent.front(), "read Workbooks.Add");
  EXPECT_EQ(autoFormats(sent), (std::vector<std::string>{
                                   "Range(\"A7:G9\").Select 11", "Range(\"A12:J14\").Select 11",
                                   "Range(\"A17:J17\").Select 11", "Range(\"A20:J21\").Select 11",
                                   "Range(\"A24:J24\").Select 11", "Range(\"A27:J27\").Select 11",
                                   "Range(\"A30:J31\").Select 11"}));
  // One consumption difference per ingredient, pasted into column E.
  EXPECT_EQ(pastes(sent), 4u);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "read Range(\"E13\").Select"), sent.end());
  EXPECT_EQ(sent.back(), "read Cells(1,1).Select");
  EXPECT_EQ(displays, 1);
}

TEST_F(OutputReportsTest, RationCostingWritesTheCodeFirst) {
  const auto sent = run(EXCEL10, e2e::rationCostingOutput());
  EXPECT_EQ(cellsOfRow(sent, 8), (std::vector<std::string>{"3", "1", "4", "2", "5", "6", "7"}));
  EXPECT_EQ(autoFormats(sent), (std::vector<std::string>{"Range(\"A7:G11\").Select 11"}));
  // The widths go B first, then A and on to G (their figures are the workbook's, checked there).
  const std::vector<std::string> widths(sent.end() - 8, sent.end() - 1);
  const std::string order = "BACDEFG";
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_TRUE(widths[i].starts_with("write Columns(\"" + order.substr(i, 1) + "\").ColumnWidth"))
        << widths[i];
  }
  EXPECT_EQ(displays, 1);
}

TEST_F(OutputReportsTest, GroupedSolutionsSumOnlyOverRows) {
  struct Case {
    std::vector<demo::OutputRecord> output;
    std::vector<std::string> formats;
    std::size_t pastes;
  };
  const Case cases[] = {
      {e2e::groupedSolutionsOutput(),
       {"Range(\"A7:H11\").Select 10", "Range(\"A15:H18\").Select 10"},
       6},
      {{}, {"Range(\"A7:H9\").Select 10", "Range(\"A13:H14\").Select 10"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.size());
    const auto sent = run(EXCEL11, c.output);
    EXPECT_EQ(autoFormats(sent), c.formats);
    EXPECT_EQ(pastes(sent), c.pastes);
    TearDown();
  }
}

TEST_F(OutputReportsTest, WeightedCostSumsOnlyOverRows) {
  struct Case {
    std::vector<demo::OutputRecord> output;
    std::vector<std::string> formats;
    std::size_t pastes;  // ration costs, sums and the weighted cost
  };
  const Case cases[] = {
      {e2e::weightedCostOutput(),
       {"Range(\"A7:F10\").Select 10", "Range(\"A13:G16\").Select 10"},
       2 + 2 + 2 + 1},
      {{}, {"Range(\"A7:F8\").Select 10", "Range(\"A11:G12\").Select 10"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output.size());
    const auto sent = run(EXCEL12, c.output);
    EXPECT_EQ(autoFormats(sent), c.formats);
    EXPECT_EQ(pastes(sent), c.pastes);
    TearDown();
  }
}

}  // namespace
}  // namespace reports::excel
