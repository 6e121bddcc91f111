// A workbook built through the spreadsheet class, left unsaved, written out at the end and read
// back by our reader and by openpyxl.
#include <gtest/gtest.h>

#include <sstream>

#include "office/msexcel.h"
#include "platform/ole/automation.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

namespace {

using sheetread::CellData;

// Holds characters the file has to escape (&, <, >), a control byte, a Windows-1252 byte outside
// ASCII, a doubled blank and trailing blanks; the tests below check that each comes back.
const std::string kName = "Ma\xEDz &<> \x01 molido  ";  // Windows-1252, trailing blanks kept

class MsExcelFileTest : public ::testing::Test {
 protected:
  // Builds the workbook without saving it. Persisting the servers writes it as Book1.xlsx, so
  // every test reads that file from disk after the servers have shut down.
  void SetUp() override {
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    excel.ASSIGN(1, 1, kName);
    excel.ASSIGN(1, 3, "%");
    // These calls act on the current selection. The heading checks on C1 below show that this is
    // the cell just assigned.
    excel.SETBOLD(1);
    excel.SETPROPERTY("Selection.Interior.ColorIndex", "16");
    excel.SETPROPERTY("Selection.Font.ColorIndex", "2");
    excel.SETHALIGNMENT(3);
    excel.ASSIGNWITHFORMAT(2, 3, "12.5", "##0.000");
    excel.ASSIGNWITHFORMAT(2, 5, "0.25", "$###,##0.0000");
    excel.EXECFUNCTION(2, 6, "=10*C2*E2");
    excel.SETNUMBERFORMAT(2, 6, "$###,##0.0000");
    // Both readers report the "@" form as the plain SUM formula.
    excel.EXECFUNCTION("C3", "@SUM(C2:C2)");
    excel.ASSIGN(5, 1, "juntas");
    excel.MERGECELLS("A5:C5");
    excel.SETCOLUMNWIDTH("B", 36);
    excel.SETCOLUMNWIDTHBYNUMBER(4, 9);
    std::ostringstream log;
    // Persisting runs before the controls are released and the servers shut down, since the
    // workbook is never saved explicitly. A failure here stops the test before it reads anything.
    ASSERT_TRUE(ole::persistAllServers(log)) << log.str();
    ole::releaseControls(&window);
    ole::shutdownServers();
  }

  e2e::TempFolder folder{"msexcel_file"};
  int window = 0;
  office::MSEXCELCLASS excel;
  const std::string book = "Book1.xlsx";
};

TEST_F(MsExcelFileTest, OurReaderFindsValuesFormulasAndCachedResults) {
  std::string why;
  const auto cells = e2e::readWithOurReader(book, why);
  ASSERT_TRUE(cells) << why;
  struct Case {
    const char* ref;
    CellData::Kind kind;
    double number;
    std::string text;
    const char* formula;
  };
  // Cases with no formula expect an empty one. F2's cached result traces as 10 * 12.5 * 0.25 =
  // 31.25, and C3 caches C2's 12.5.
  const Case cases[] = {
      {"C1", CellData::Kind::Text, 0, "%", ""},
      {"C2", CellData::Kind::Number, 12.5, "", ""},
      {"E2", CellData::Kind::Number, 0.25, "", ""},
      {"F2", CellData::Kind::Number, 31.25, "", "10*C2*E2"},
      {"C3", CellData::Kind::Number, 12.5, "", "SUM(C2:C2)"},
      {"A5", CellData::Kind::Text, 0, "juntas", ""},
  };
  // The control byte cannot be stored in the file; it may come back as a blank or not at all.
  const std::string name = cells->at("A1").text;
  // If the control byte becomes a blank there are three blanks before "molido"; if it is dropped
  // there are two.
  EXPECT_TRUE(name == "Ma\xEDz &<>   molido  " || name == "Ma\xEDz &<>  molido  ") << name;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    ASSERT_TRUE(cells->count(c.ref));
    const CellData& cell = cells->at(c.ref);
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_DOUBLE_EQ(cell.number, c.number);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.formula, c.formula);
  }
}

TEST_F(MsExcelFileTest, OurReaderFindsFormatsWidthsAndMerges) {
  std::string why;
  const auto cells = e2e::readWithOurReader(book, why);
  ASSERT_TRUE(cells) << why;
  // Cells with no format set are expected to read as an empty number format, which covers C3's
  // formula, the C1 heading and the merged A5.
  const std::pair<const char*, const char*> formats[] = {
      {"C2", "##0.000"}, {"E2", "$###,##0.0000"}, {"F2", "$###,##0.0000"}, {"C3", ""}, {"C1", ""},
      {"A5", ""},
  };
  for (const auto& [ref, format] : formats) {
    ASSERT_TRUE(cells->count(ref)) << ref;
    EXPECT_EQ(cells->at(ref).numberFormat, format) << ref;
  }
  const auto workbook = sheetread::readWorkbook(book, &why);
  ASSERT_TRUE(workbook) << why;
  const sheetread::SheetData& sheet = workbook->sheets.at(0);
  // Widths are keyed by column number, so B is 2 and D, which was set by number, is 4. The merge
  // {5, 1, 5, 3} is row 5 from column 1 to column 3, which is A5:C5.
  EXPECT_EQ(sheet.columnWidths, (std::vector<std::pair<int, double>>{{2, 36}, {4, 9}}));
  EXPECT_EQ(sheet.merges, (std::vector<sheetread::Range>{{5, 1, 5, 3}}));
}

TEST_F(MsExcelFileTest, OpenpyxlFindsFormatsStyleWidthsAndMerges) {
  std::string why;
  const auto styled = e2e::readWithOpenpyxl(book, why);
  ORVEX_REQUIRE_READ(styled, why);
  ASSERT_TRUE(why.empty()) << why;
  const auto& cells = styled->cells;
  const std::string name = cells.at("A1").value;
  // openpyxl returns UTF-8, so the Windows-1252 prefix is converted before it is compared. An
  // rfind at position 0 returning 0 means the name starts with that prefix.
  EXPECT_EQ(name.rfind(text::toUtf8("Ma\xEDz &<> "), 0), 0u) << name;
  EXPECT_TRUE(name.ends_with(" molido  ")) << name;
  EXPECT_EQ(cells.at("C2").numberFormat, "##0.000");
  EXPECT_EQ(cells.at("C2").value, "12.5");
  EXPECT_EQ(cells.at("F2").formula, "=10*C2*E2");
  EXPECT_EQ(cells.at("F2").value, "31.25");
  EXPECT_EQ(cells.at("F2").numberFormat, "$###,##0.0000");
  EXPECT_EQ(cells.at("C3").formula, "=SUM(C2:C2)");
  EXPECT_EQ(cells.at("C3").value, "12.5");
  const e2e::StyledCell& heading = cells.at("C1");
  EXPECT_TRUE(heading.bold);
  EXPECT_EQ(heading.fill, "808080");
  EXPECT_EQ(heading.fontColour, "FFFFFF");
  EXPECT_EQ(heading.align, "center");
  EXPECT_FALSE(cells.at("C2").bold);
  ASSERT_TRUE(styled->widths.count("B"));
  // Widths are compared within 1, since the file may store a padded value.
  EXPECT_NEAR(styled->widths.at("B"), 36, 1);
  ASSERT_TRUE(styled->widths.count("D"));
  EXPECT_NEAR(styled->widths.at("D"), 9, 1);
  EXPECT_EQ(styled->merges, (std::vector<std::string>{"A5:C5"}));
  EXPECT_EQ(styled->activeCell, "A5");  // the last cell selected
}

}  // namespace
