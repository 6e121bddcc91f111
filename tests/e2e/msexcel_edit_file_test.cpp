// A table given automatic formats, copied, cut and pasted through the spreadsheet class, left
// open at the end, read back by openpyxl and converted by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "office/msexcel.h"
#include "platform/ole/automation.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

namespace {

namespace fs = std::filesystem;

// What openpyxl sees of the cells named on the command line, one cell a line: formula or
// value, cached value, number format, bold, fill, font colour, top and bottom lines.
constexpr const char* kDump = R"PY(
import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
values = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws, vs = formulas.active, values.active
def rgb(c):
    return c.rgb[-6:] if c is not None and c.type == "rgb" and isinstance(c.rgb, str) else "-"
for ref in sys.argv[2:]:
    c = ws[ref]
    fill = rgb(c.fill.fgColor) if c.fill.fill_type == "solid" else "-"
    print(ref, c.value, vs[ref].value, c.number_format, c.font.b, fill, rgb(c.font.color),
          c.border.top.style, c.border.bottom.style)
for col in ("A", "M"):
    print("width", col, round(ws.column_dimensions[col].width))
)PY";

const char* const kCells = "A1 B1 A4 B2 B4 C2 B12 B13 F1 G2 G4 H2 J1 K2 M1 M4";

class EditFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    const char* rows[][2] = {{"Item", "Cost"}, {"Corn", "10"}, {"Soy", "20"}, {"Total", ""}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 2; ++c) excel.ASSIGN(r + 1, c + 1, rows[r][c]);
    excel.EXECFUNCTION(4, 2, "=SUM(B2:B3)");
    excel.ASSIGN(1, 3, "Share");
    excel.EXECFUNCTION(2, 3, "=B2/$B$4");
    excel.EXECFUNCTION(3, 3, "=B3/$B$4");
    excel.AUTOFORMAT("A1:C4", 17);  // Accounting 4
    // The table copied beside itself, then the costs cut down the sheet.
    excel.SELECT("A1:C4");
    excel.COPY();
    excel.SELECT(1, 6);
    excel.PASTE();
    excel.SELECT("B2:B3");
    excel.CUT();
    excel.SELECT(12, 2);
    excel.PASTE();
    // Another table in Colorful 1, and column A copied whole with its width.
    excel.ASSIGN(1, 10, "Code");
    excel.ASSIGN(1, 11, "Name");
    excel.ASSIGN(2, 10, "7");
    excel.ASSIGN(2, 11, "Wheat");
    excel.AUTOFORMAT("J1:K2", 7);
    excel.SETCOLUMNWIDTH("A", 25);
    excel.SELECTCOLUMN("A");
    excel.COPY();
    excel.SELECT(1, 13);
    excel.PASTE();
    std::ostringstream log;
    ASSERT_TRUE(ole::persistAllServers(log)) << log.str();
    ole::releaseControls(&window);
    ole::shutdownServers();
    ASSERT_TRUE(fs::exists(book)) << log.str();
  }

  e2e::TempFolder folder{"msexcel_edit_file"};
  int window = 0;
  office::MSEXCELCLASS excel;
  const std::string book = "Book1.xlsx";
};

TEST_F(EditFileTest, OpenpyxlFindsPastedCellsMovedFormulasAndPresets) {
  std::ofstream("dump.py") << kDump;
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string out;
  ASSERT_EQ(e2e::runCommand(python + " dump.py " + book + " " + kCells + " 2>&1", &out), 0) << out;
  for (const char* fact : {
           // Accounting 4 on the table: a bold total with a double line under it, figures in
           // dollars, the share formula's "$" reference kept.
           "A1 Item Item General True - - None medium\n",
           "A4 Total Total General True - - thin double\n",
           // The costs cut to B12:B13: the source empty, the formulas reading them follow.
           "B2 None None General False - - None None\n",
           "B4 =SUM(B12:B13) 30 $#,##0.00 True - - thin double\n",
           "C2 =B12/$B$4 0.3333333333333333 $#,##0.00 False - - None None\n",
           "B12 10 10 $#,##0.00 False - - None None\n",
           "B13 20 20 $#,##0.00 False - - None None\n",
           // The copy beside it: values, styles, relative references moved, "$" ones kept.
           "F1 Item Item General True - - None medium\n",
           "G2 10 10 $#,##0.00 False - - None None\n",
           "G4 =SUM(G2:G3) 30 $#,##0.00 True - - thin double\n",
           "H2 =G2/$B$4 0.3333333333333333 $#,##0.00 False - - None None\n",
           // Colorful 1: white bold heading on dark red, body on tan, outlined.
           "J1 Code Code General True 800000 FFFFFF thin None\n",
           "K2 Wheat Wheat General False FFCC99 - None thin\n",
           // Column A copied whole to M, with its width (25 and the writer's padding).
           "M1 Item Item General True - - None medium\n",
           "M4 Total Total General True - - thin double\n",
           "width A 26\n",
           "width M 26\n",
       }) {
    EXPECT_NE(out.find(fact), std::string::npos) << fact << "in\n" << out;
  }
}

TEST_F(EditFileTest, LibreOfficeReadsTheMovedCells) {
  if (e2e::runCommand("command -v soffice >/dev/null 2>&1") != 0) {
    if (test_support::officeToolsRequired()) FAIL() << "LibreOffice (soffice) is needed here";
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  }
  std::string out;
  ASSERT_EQ(
      e2e::runCommand(
          "timeout 180 soffice --headless -env:UserInstallation=file://" + folder.path() +
              "/lo --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' " + book + " 2>&1",
          &out),
      0)
      << out;
  std::ifstream csv("Book1.csv");
  ASSERT_TRUE(csv) << out;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(csv, line);) {
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ';')
        fields.emplace_back();
      else if (c != '"' && c != '\r')
        fields.back() += c;
    }
    rows.push_back(fields);
  }
  ASSERT_GE(rows.size(), 13u);
  const auto at = [&](int row, int col) {
    const auto& r = rows[std::size_t(row - 1)];
    return std::size_t(col) <= r.size() ? r[std::size_t(col - 1)] : std::string();
  };
  EXPECT_EQ(at(2, 2), "");
  EXPECT_NE(at(12, 2).find("10"), std::string::npos) << at(12, 2);
  EXPECT_NE(at(4, 2).find("30"), std::string::npos) << at(4, 2);
  EXPECT_NE(at(4, 7).find("30"), std::string::npos) << at(4, 7);
  EXPECT_EQ(at(1, 13), "Item");
  EXPECT_EQ(at(2, 11), "Wheat");
}

}  // namespace
