// Going to cells by R1C1 reference and by defined name, and quitting, through the spreadsheet
// class, the real container and the server; the files are read back by openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "office/msexcel.h"
#include "platform/ole/automation.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

namespace {

namespace fs = std::filesystem;

// Runs a script of Debian's python3 with openpyxl; what it printed.
std::string python(const std::string& script, const std::string& args = "") {
  std::ofstream("script.py") << "import sys, openpyxl\n" << script;
  std::string out;
  EXPECT_EQ(e2e::runCommand("/usr/bin/python3 script.py " + args + " 2>&1", &out), 0) << out;
  EXPECT_FALSE(out.empty()) << "openpyxl read nothing";
  return out;
}

class ServerOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/python3")) {
      if (std::getenv("CI")) FAIL() << "/usr/bin/python3 is needed on CI";
      GTEST_SKIP() << "no /usr/bin/python3";
    }
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
  }
  void TearDown() override {
    ole::releaseControls(&window);
    ole::shutdownServers();
  }

  e2e::TempFolder folder{"msexcel_server_ops"};
  int window = 0;
  office::MSEXCELCLASS excel;
};

// Names read from the opened file (a workbook name and a name of one sheet that hides the
// workbook's own there), a name the workbook defines, and R1C1 references all reach their
// cell; the names are written back.
TEST_F(ServerOpsTest, GoToReachesR1C1ReferencesAndDefinedNames) {
  python(R"PY(
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
wb.active.title = "Data"
wb.create_sheet("Other sheet")
wb.defined_names.append(DefinedName("Total", attr_text="Data!$B$5"))
wb.defined_names.append(DefinedName("Spot", attr_text="Data!$A$1"))
wb.defined_names.append(DefinedName("Spot", localSheetId=1, attr_text="'Other sheet'!$C$2"))
wb.save("named.xlsx")
print("written")
)PY");
  excel.OPENFILE(folder.path() + "/named.xlsx");
  excel.REPLACE("Total", "50", 0, 1);
  excel.REPLACE("R3C2", "by R1C1", 0, 1);
  excel.REPLACE("Spot", "workbook's", 0, 1);
  excel.REPLACE("'Other sheet'!R1C1", "other R1C1", 0, 1);
  excel.REPLACE("spot", "sheet's", 0, 1);  // on the other sheet now: its own name
  excel.SENDCOMMAND("ActiveWorkbook.Names.Add(\"Corner\", \"=Data!$D$4:$E$6\")");
  excel.REPLACE("Corner", "defined here", 0, 1);
  excel.REPLACE("R[1]C", "below", 0, 1);  // relative to the active cell, D4
  excel.REPLACE("Nowhere", "lost", 0, 1);
  excel.SAVE(folder.path() + "/out.xlsx");
  const std::string out = python(R"PY(
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb:
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None: print(ws.title, c.coordinate, c.value)
for d in sorted(wb.defined_names.definedName, key=lambda d: (d.name, d.localSheetId is None)):
    print("name", d.name, d.localSheetId, d.attr_text)
)PY",
                                 "out.xlsx");
  EXPECT_EQ(out,
            "Data A1 workbook's\n"
            "Data B3 by R1C1\n"
            "Data D4 defined here\n"
            "Data B5 50\n"
            "Data D5 below\n"
            "Other sheet A1 other R1C1\n"
            "Other sheet C2 sheet's\n"
            "name Corner None Data!$D$4:$E$6\n"
            "name Spot 1 'Other sheet'!$C$2\n"
            "name Spot None Data!$A$1\n"
            "name Total None Data!$B$5\n");
}

// Quit writes what is unsaved as the end of the program would, once, and lets go of the
// server; a workbook opened and not changed is not written.
TEST_F(ServerOpsTest, QuitWritesTheUnsavedWorkbooksAsTheEndOfTheProgramWould) {
  excel.CREATEFILE();
  excel.ASSIGN(1, 1, "left open");
  excel.SAVE(folder.path() + "/kept.xlsx");
  excel.OPENFILE(folder.path() + "/kept.xlsx");
  excel.CREATEFILE();
  excel.ASSIGN(2, 2, "unsaved");
  ::testing::internal::CaptureStderr();
  excel.QUIT();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, (fs::current_path() / "Book1.xlsx").string() + "\n");
  EXPECT_EQ(excel.ISRUNNING(), 0);
  std::ostringstream log;
  EXPECT_TRUE(ole::persistAllServers(log));
  EXPECT_EQ(log.str(), "");
  EXPECT_FALSE(fs::exists("Book2.xlsx"));
  EXPECT_EQ(python("print(openpyxl.load_workbook('Book1.xlsx').active['B2'].value)\n"),
            "unsaved\n");
}

// SaveAs writes the active sheet's values as CSV, and a workbook with its read-only
// recommendation and its write-reservation password, the password kept only as the format's
// hash; LibreOffice opens that workbook.
TEST_F(ServerOpsTest, SaveWritesCsvAndAWorkbookSharedReadOnly) {
  excel.CREATEFILE();
  excel.ASSIGN(1, 1, "Name");
  excel.ASSIGN(1, 2, "Cost");
  excel.ASSIGN(2, 1, "Ma\xEDz, molido");
  excel.ASSIGN(2, 2, "12.5");
  excel.ASSIGN(4, 1, "say \"hi\"");
  excel.EXECFUNCTION(4, 2, "=B2*2");
  excel.SAVE(folder.path() + "/costs", 6, "", "", 0);
  excel.SAVE(folder.path() + "/shared.xlsx", 51, "", "w\"rite", 1);
  excel.SAVE(folder.path() + "/secret.xlsx", 51, "open", "", 0);
  EXPECT_FALSE(fs::exists("secret.xlsx"));
  const std::string out = python(R"PY(
import csv, zipfile, re
with open("costs.csv", newline="", encoding="utf-8") as f:
    for row in csv.reader(f): print("csv", row)
xml = zipfile.ZipFile("shared.xlsx").read("xl/workbook.xml").decode()
sharing = re.search(r"<fileSharing[^>]*>", xml).group(0)
def legacy(pw):
    h = 0
    for ch in reversed(pw.encode("cp1252")):
        h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
        h ^= ch
    h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
    return h ^ len(pw) ^ 0xCE4B
print("read-only recommended", 'readOnlyRecommended="1"' in sharing)
stored = re.search(r'reservationPassword="([0-9A-F]{4})"', sharing).group(1)
print("password hashed", int(stored, 16) == legacy('w"rite'), 'rite' not in xml)
print("A2", openpyxl.load_workbook("shared.xlsx").active["A2"].value)
)PY");
  EXPECT_EQ(out,
            "csv ['Name', 'Cost']\n"
            "csv ['Maíz, molido', '12.5']\n"
            "csv ['', '']\n"
            "csv ['say \"hi\"', '25']\n"
            "read-only recommended True\n"
            "password hashed True True\n"
            "A2 Maíz, molido\n");
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice"}));
  std::string converted;
  ASSERT_EQ(e2e::runCommand("timeout 180 soffice --headless -env:UserInstallation=file://" +
                                folder.path() +
                                "/lo --convert-to csv --outdir lo-out shared.xlsx "
                                ">/dev/null 2>&1 && cat lo-out/shared.csv",
                            &converted),
            0);
  EXPECT_NE(converted.find("\"say \"\"hi\"\"\",25"), std::string::npos) << converted;
}

// The older binary workbook and OpenDocument are converted by LibreOffice; without it the save
// is refused with that reason and nothing is written.
TEST_F(ServerOpsTest, SaveConvertsToTheOlderWorkbookAndOpenDocument) {
  excel.CREATEFILE();
  excel.ASSIGN(1, 1, "Ma\xEDz");
  excel.ASSIGN(1, 2, "12.5");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (folder.path() + "/none").c_str(), 1);
  ::testing::internal::CaptureStderr();
  excel.SAVE(folder.path() + "/none.xls", 56, "", "", 0);
  const std::string told = ::testing::internal::GetCapturedStderr();
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(fs::exists("none.xls"));
  EXPECT_NE(told.find("SaveAs: "), std::string::npos) << told;
  EXPECT_NE(told.find("soffice"), std::string::npos) << told;
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice"}));
  excel.SAVE(folder.path() + "/old", 56, "", "", 0);
  excel.SAVE(folder.path() + "/open.ods");
  EXPECT_EQ(python("import xlrd\ns = xlrd.open_workbook('old.xls').sheet_by_index(0)\n"
                   "print(s.cell_value(0, 0), s.cell_value(0, 1))\n"),
            "Maíz 12.5\n");
  std::string converted;
  ASSERT_EQ(e2e::runCommand("timeout 180 soffice --headless -env:UserInstallation=file://" +
                                folder.path() +
                                "/lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                                "--outdir lo-out open.ods "
                                ">/dev/null 2>&1 && cat lo-out/open.csv",
                            &converted),
            0);
  EXPECT_EQ(converted, "Maíz,12.5\n");
}

}  // namespace
