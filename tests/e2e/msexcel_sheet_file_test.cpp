// A workbook built through the sheet, border, chart, page and protection operations, written
// at the end and by SaveAs, read back by openpyxl, opened by LibreOffice, and printed through
// a fake print service.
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

// What openpyxl sees of a workbook, one fact a line.
constexpr const char* kDump = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets", "|".join(wb.sheetnames))
ws = wb["Costs"]
print("B6", ws["B6"].value)
print("A2", ws["A2"].value)
print("merged", " ".join(sorted(str(m) for m in ws.merged_cells.ranges)))
print("A1 align", ws["A1"].alignment.horizontal)
print("B5 bottom", ws["B5"].border.bottom.style, "top", ws["A3"].border.top.style)
print("A4 wrap", ws["A4"].alignment.wrap_text, ws["A4"].alignment.vertical)
print("protected", ws.protection.sheet, ws["A4"].protection.locked, ws["B4"].protection.locked)
print("filter", ws.auto_filter.ref)
print("page", ws.page_setup.paperSize, ws.page_setup.orientation)
print("margin top", round(ws.page_margins.top, 3))
print("header", ws.oddHeader.center.text, "footer", ws.oddFooter.right.text)
def title(t):
    return "".join(r.t for p in t.tx.rich.p for r in (p.r or [])) if t and t.tx and t.tx.rich else None
for c in ws._charts:
    print("chart on Costs", c.tagname, title(c.title), title(c.x_axis.title), title(c.y_axis.title))
for s in wb.chartsheets:
    for c in s._charts:
        print("chart sheet", s.title, c.tagname, title(c.title))
)PY";

// Returns /usr/bin/python3 when that file exists; otherwise it returns the bare name, and the
// shell finds python3 on PATH when the dump runs.
std::string debianPython() {
  return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Each test starts from the workbook that SetUp builds. The int `window` is the handle passed to
// INIT, and TearDown releases the controls on it. The fields are constructed in declaration order,
// so `folder` exists before `excel`.
class SheetFileTest : public ::testing::Test {
 protected:
  // registerExcelServer comes before INIT so the server exists when the workbook is created. The
  // data goes into rows 2 to 4 and the formula into B5. INSERTROW(1) then shifts everything down
  // by one: the formula lands in B6 as =SUM(B4:B5), the table covers A3:C5, and A2 stays empty.
  // expectTheWorkbook checks exactly these facts.
  void SetUp() override {
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    excel.ADDSHEET(1);
    excel.SETSHEETNAME(2, "Costs");
    excel.SELECTSHEETBYNAME("Costs");
    const char* rows[][3] = {{"Item", "Cost", "Price"}, {"Corn", "10", "12"}, {"Soy", "20", "25"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) excel.ASSIGN(r + 2, c + 1, rows[r][c]);
    excel.EXECFUNCTION(5, 2, "=SUM(B3:B4)");
    excel.INSERTROW(1);  // the table moves down one row, the formula with it
    excel.ASSIGN(1, 1, "Feed costs");
    excel.COMBINEANDCENTER("A1:C1");
    // The dump expects B5's bottom edge to be "medium" from this call and A3's top edge to be
    // "double" from the next one.
    excel.SETBORDERS("A3:C5", 1, -4138, 3);
    excel.SETBORDER("A3:C3", 8, -4119, 4, 0);
    // Row 4, column 1 is A4. The dump expects wrap_text True and vertical "top" there.
    excel.SETWRAPTEXT(4, 1, 1);
    excel.SETVALIGNMENT(4, 1, 1);
    excel.AUTOFITCOLUMN("A");
    excel.ACTIVATEFILTER("A3:C5");
    excel.PAGESETUP(9, 2);
    // The dump expects a top margin of 0.787, which is 2 / 2.54 rounded to three places.
    excel.SETMARGINS(2, 2, 1, 1);
    excel.HEADERFOOTER("", "Costs & prices", "", "", "", "Page &P");
    // Cells B4:C5 are unlocked. The dump expects B4 locked False and A4 locked True once the sheet
    // is protected.
    excel.PROTECTCELL("B4:C5", 0);
    excel.SELECT("A3:C5");
    excel.GRAPH(51, 2, "Costs");
    excel.SETGRAPHTITLE("Cost and price");
    excel.SETXAXISTITLE("Item");
    excel.SETYAXISTITLE("USD");
    excel.LOCATELEGEND(-4107);
    // Costs is selected again before the next range, so the second chart takes its data from
    // Costs.
    excel.SELECTSHEETBYNAME("Costs");
    excel.SELECT("A3:B5");
    excel.GRAPH(5, 1, "Share");
    excel.SETGRAPHTITLE("Cost share");
    excel.SELECTSHEETBYNAME("Costs");
    // Sheet protection is the last step, after every edit and both charts.
    excel.PROTECTSHEET("key");
  }
  void TearDown() override {
    ole::releaseControls(&window);
    ole::shutdownServers();
  }

  // The script is written into the current folder on each call. stderr is merged into the output,
  // so a Python traceback shows in the failure message, and the output is returned even when the
  // run fails.
  std::string dump(const std::string& file) {
    std::ofstream("dump.py") << kDump;
    std::string out;
    EXPECT_EQ(e2e::runCommand(debianPython() + " dump.py " + file + " 2>&1", &out), 0) << out;
    return out;
  }

  // Each fact must appear in the output as a whole line tail ending in "\n". Without the newline,
  // a longer value would still match its own prefix.
  void expectTheWorkbook(const std::string& file) {
    const std::string out = dump(file);
    for (const char* fact :
         {"sheets Sheet2|Share|Costs\n", "B6 =SUM(B4:B5)\n", "A2 None\n", "merged A1:C1\n",
          "A1 align center\n", "B5 bottom medium top double\n", "A4 wrap True top\n",
          "protected True True False\n", "filter A3:C5\n", "page None landscape\n",
          "margin top 0.787\n", "header Costs & prices footer Page &P\n",
          "chart on Costs barChart Cost and price Item USD\n",
          "chart sheet Share pieChart Cost share\n"}) {
      EXPECT_NE(out.find(fact), std::string::npos) << fact << "in\n" << out;
    }
  }

  e2e::TempFolder folder{"msexcel_sheet_file"};
  int window = 0;
  office::MSEXCELCLASS excel;
};

// The file name holds a space and double quotes, so the dump gets it wrapped in single quotes for
// the shell. After SAVE, the end-of-run persist must not also write Book1.xlsx.
TEST_F(SheetFileTest, SaveAsWritesTheWorkbookAtOnceAndItIsNotWrittenAgainAtTheEnd) {
  excel.SAVE("saved \"copy\".xlsx");
  ASSERT_TRUE(fs::exists("saved \"copy\".xlsx"));
  expectTheWorkbook("'saved \"copy\".xlsx'");
  std::ostringstream log;
  ASSERT_TRUE(ole::persistAllServers(log)) << log.str();
  EXPECT_FALSE(fs::exists("Book1.xlsx")) << log.str();
  // rfind with position 0 is a prefix test. No entry in the folder may start with ".orvex" once
  // persisting is done.
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().rfind(".orvex", 0), std::string::npos) << e.path();
}

// Without SAVE, persistAllServers is what writes Book1.xlsx. The openpyxl checks run before the
// tool check, so they still run when soffice or pdftotext is missing.
TEST_F(SheetFileTest, TheWorkbookLeftOpenIsWrittenAtTheEndAndOfficeSoftwareOpensIt) {
  std::ostringstream log;
  ASSERT_TRUE(ole::persistAllServers(log)) << log.str();
  ASSERT_TRUE(fs::exists("Book1.xlsx")) << log.str();
  expectTheWorkbook("Book1.xlsx");
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice", "pdftotext"}));
  std::string out;
  // LibreOffice gets its own profile under the temp folder and is stopped after 180 seconds. It
  // writes Book1.pdf beside the workbook.
  ASSERT_EQ(e2e::runCommand("timeout 180 soffice --headless -env:UserInstallation=file://" +
                                folder.path() + "/lo --convert-to pdf Book1.xlsx 2>&1",
                            &out),
            0)
      << out;
  ASSERT_EQ(e2e::runCommand("pdftotext Book1.pdf - 2>&1", &out), 0) << out;
  EXPECT_NE(out.find("Feed costs"), std::string::npos) << out;
  EXPECT_NE(out.find("Corn"), std::string::npos) << out;
}

// A fake lp on PATH records what it was given.
TEST_F(SheetFileTest, PrintOutHandsAPdfAndTheCopiesToLp) {
  const std::string bin = folder.path() + "/bin";
  fs::create_directory(bin);
  // The fake lp writes all its arguments, space-separated, to lp.args. The loop leaves the last
  // argument in f, and the first five bytes of that file go to lp.head.
  std::ofstream(bin + "/lp") << "#!/bin/sh\nprintf '%s ' \"$@\" > " << folder.path()
                             << "/lp.args\nfor a; do f=$a; done\nhead -c 5 \"$f\" > "
                             << folder.path() << "/lp.head\n";
  // owner_all includes owner execute, which the shell needs to run the script.
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // This is computed while PATH is still the original one, because the later PATH changes would
  // hide soffice.
  const std::string noOffice = test_support::missingCommands({"soffice"});
  // Without lp the call is refused.
  ::setenv("PATH", (folder.path() + "/none").c_str(), 1);
  // PATH now names only a folder that does not exist, so no lp can be found and no lp.args may
  // appear.
  excel.PRINTDOC(2);
  EXPECT_FALSE(fs::exists(folder.path() + "/lp.args"));
  ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  excel.PRINTDOC(2);
  ::setenv("PATH", oldPath.c_str(), 1);
  // Without soffice, no PDF can be made and lp must not have been run. PATH has already been
  // restored before the skip.
  if (!noOffice.empty()) {
    EXPECT_FALSE(fs::exists(folder.path() + "/lp.args"));
    ORVEX_REQUIRE_TOOLS(noOffice);
  }
  std::string args, head;
  std::getline(std::ifstream(folder.path() + "/lp.args"), args);
  std::getline(std::ifstream(folder.path() + "/lp.head"), head);
  // The arguments must start with "-n 2", the copy count given to PRINTDOC. The last argument must
  // be a file starting with "%PDF-".
  EXPECT_EQ(args.rfind("-n 2 ", 0), 0u) << args;
  EXPECT_EQ(head, "%PDF-");
}

}  // namespace
