/*
 * Checks which side, Excel or Word, app::sideOf sends each report number to. With the real
 * procedures installed, every number 0..255 follows its range. With a scoped catalogue, listed
 * numbers follow their entry and unlisted ones still go by range. SetUp installs the procedures
 * and TearDown clears them.
 */
#include "reports/procedures/dispatch.h"

#include <gtest/gtest.h>

#include "app/report_number.h"
#include "reports/catalogue.h"

namespace reports {
namespace {

// Numbers 0–19 and 91–255 go to Excel, and 20–90 go to Word; for example, 19 gives Excel, 20 and
// 90 give Word, and 91 gives Excel.
app::ReportSide rangeSide(int n) {
  return n < 20 || n > 90 ? app::ReportSide::Excel : app::ReportSide::Word;
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { app::reportProcedures() = procedures(); }
  void TearDown() override { app::reportProcedures() = {}; }
};

TEST_F(DispatchTest, EveryNumberGoesWhereItWentByItsRange) {
  for (int n = 0; n <= 255; ++n) {
    EXPECT_EQ(app::sideOf(static_cast<std::uint8_t>(n)), rangeSide(n)) << n;
  }
}

// The catalogue, not the range, sends a listed number; a number in no entry still goes by its
// range.
TEST_F(DispatchTest, TheCatalogueDecidesTheSideOfTheNumbersItLists) {
  // Each entry contradicts its range: 50 would be Word and 5 would be Excel.
  const CatalogueEntry entries[] = {{50, Side::excel, 0, "moved to Excel", nullptr, nullptr},
                                    {5, Side::word, 0, "moved to Word", nullptr, nullptr}};
  ScopedCatalogue scoped(entries);
  const struct {
    std::uint8_t number;
    std::optional<app::ReportSide> listed;
    app::ReportSide side;
  } cases[] = {
      {50, app::ReportSide::Excel, app::ReportSide::Excel},
      {5, app::ReportSide::Word, app::ReportSide::Word},
      {1, std::nullopt, app::ReportSide::Excel},
      {21, std::nullopt, app::ReportSide::Word},
      {0, std::nullopt, app::ReportSide::Excel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.number));
    // An unlisted number has no catalogue side.
    EXPECT_EQ(catalogueSide(c.number), c.listed);
    EXPECT_EQ(app::sideOf(c.number), c.side);
  }
  // Once the procedures are cleared, 50 falls back to its range even though the scoped catalogue
  // still lists it.
  app::reportProcedures() = {};
  EXPECT_EQ(app::sideOf(50), app::ReportSide::Word);
}

}  // namespace
}  // namespace reports
