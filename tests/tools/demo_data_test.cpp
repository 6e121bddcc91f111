// The demo data folder gives the solution report something to show: four formulas of the
// complex it names, each with ingredients used, rejected ones and its nutrients. Its velm.ini
// is written as the programs write their files.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <numeric>
#include <set>

#include "platform/output/file_system.h"
#include "reports/data/solution.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/data/report_tables_fixture.h"
#include "tests/support/every_step.h"
#include "tools/data_set.h"
#include "tools/demo_content.h"

namespace {

using reports::data::IngredientRow;
using reports::data::SolutionBlock;

// Reads the solution blocks of one complex through the report fixture's table view, with an empty
// third argument, so the tables must already have been written.
std::vector<SolutionBlock> loadDemo(std::int16_t complex) {
  reports::data::testing::TestTables tables;
  return reports::data::loadSolution(tables.view(), complex, {});
}

TEST(DemoData, ContentsMatchWhatTheDemoPromises) {
  const demo::DataSet d = demo::demoDataSet();
  EXPECT_EQ(d.ingredients.size(), 20u);
  EXPECT_EQ(d.nutrients.size(), 10u);
  EXPECT_EQ(d.formulas.size(), 4u);
  EXPECT_FALSE(d.matrix.empty());
  // The parameters' last complex must be the first complex listed, and that is the complex the
  // next test loads.
  EXPECT_EQ(d.parameters.ultComplejo, d.complexes.front().code);
  std::set<int> types;
  for (const demo::Ingredient& i : d.ingredients) {
    types.insert(i.tipo);
    EXPECT_GT(i.precio, 0) << i.name;
    EXPECT_GT(i.matSeca, 0) << i.name;
  }
  EXPECT_GT(types.size(), 1u);
}

TEST(DemoData, StoredTablesGiveFourFullSolutionBlocks) {
  classlib_test::TempFolder folder;
  const demo::DataSet d = demo::demoDataSet();
  std::string error;
  // The tables are written first, then velm.ini with reporte 1. Both stop the test with the error
  // text if they fail.
  ASSERT_TRUE(demo::writeTables(d, error)) << error;
  ASSERT_TRUE(demo::writeVelmIni(".", 1, error)) << error;

  const std::vector<SolutionBlock> blocks = loadDemo(d.parameters.ultComplejo);
  ASSERT_EQ(blocks.size(), 4u);
  bool anyRejected = false;
  for (const SolutionBlock& b : blocks) {
    SCOPED_TRACE(b.codigo);
    double percent = 0;
    for (const IngredientRow& line : b.lines) {
      // Only used lines add to the percentage, which must reach 100 within 0.01. Unused lines add
      // nothing, but at least one must occur across the blocks.
      if (line.used()) percent += line.solucion;
      anyRejected = anyRejected || !line.used();
    }
    EXPECT_NEAR(percent, 100, 0.01);
    EXPECT_EQ(b.nutrients.size(), 10u);
  }
  EXPECT_TRUE(anyRejected);
}

// velm.ini is written whole or not at all, whatever step of the write fails.
TEST(DemoData, VelmIniIsReplacedWholeOrNotAtAll) {
  const std::string kOld = "[parametros]\r\nreporte=1\r\n";
  // Written in binary mode, so the CRLF line ends stay byte for byte in the comparisons.
  const auto oldIni = [&kOld] { std::ofstream("velm.ini", std::ios::binary) << kOld; };
  const auto write = [] {
    std::string error;
    return demo::writeVelmIni(".", 27, {{"selectnut", "2"}, {"tipoing1", "Ma\xEDz"}}, error);
  };
  {
    classlib_test::TempFolder folder;
    oldIni();
    output::FaultyFileSystem faulty;
    // The first Write call fails with EIO. The real file system is restored before anything is
    // asserted, so the checks and the retry below use real files.
    faulty.failAt(output::Call::Write, 1, EIO);
    output::setFileSystem(&faulty);
    const bool written = write();
    output::setFileSystem(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(test_support::every_step::stateOf("velm.ini").bytes, kOld);

    // With the real file system the retry replaces the file. The keys follow the reporte line in
    // the order given, each ended by CRLF.
    ASSERT_TRUE(write());
    EXPECT_EQ(test_support::every_step::stateOf("velm.ini").bytes,
              "[parametros]\r\nreporte=27\r\nselectnut=2\r\ntipoing1=Ma\xEDz\r\n");
  }
  // Repeats the test with oldIni as the starting state and write as the action, outside the temp
  // folder block above.
  test_support::checkEveryStep({"velm.ini", {}, "velm.ini", oldIni, write});
}

}  // namespace
