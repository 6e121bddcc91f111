// Texts in cells come back from the file as the same texts, whatever they look like.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "platform/sheet/book_io.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "temp_dir.h"
#include "tests/support/office_tools.h"

namespace sheettest {
namespace {

// Each text looks like something other than plain text: a formula, a number, a boolean, an error,
// a quoted entry, or a string in the _xHHHH_ escape shape of the file format, both well formed and
// broken. Every one must still come back as a text cell. The last entry passes through text::ansi,
// so the list holds single-byte text. The list is static, so SetUp and both tests walk the same
// order, and row n holds entry n-1.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = {
      "=Maiz molido",
      "=1+1",
      "=WEBSERVICE(\"http://x/\")",
      "@SUM(A1:A2)",
      "-5",
      "1E3",
      "TRUE",
      "#DIV/0!",
      "'quoted",
      "_x0041_",
      "a_x0041_b_x00e9__X0041_",
      "_x005F_ and _x0041_",
      "_x004_ _xZZZZ_ _x",
      text::ansi("Maíz _x00ED_"),
  };
  return all;
}

// One text per row of column A.
class XlsxText : public ::testing::Test {
 protected:
  // Each test gets a new workbook written into its own temporary directory. An ASSERT failure here
  // stops the test before its body runs.
  void SetUp() override {
    sheet::Workbook book("Book1");
    sheet::Worksheet& ws = *book.sheet(0);
    int row = 1;
    // Rows count from 1, and column 1 is column A.
    for (const std::string& t : texts()) ws.setValue(row++, 1, sheet::CellValue::ofText(t));
    std::string error;
    ASSERT_TRUE(sheet::writeXlsx(book, dir_.file("t.xlsx"), &error)) << error;
  }
  TempDir dir_;
};

TEST_F(XlsxText, OurReaderReadsTheSameTexts) {
  std::string error;
  const auto back = sheetread::readWorkbook(dir_.file("t.xlsx"), &error);
  ASSERT_TRUE(back) << error;
  std::map<int, sheetread::CellData> cells;
  // Cells are keyed by row, so a missing row shows up in the count check below.
  for (const auto& c : back->sheets[0].cells) cells[c.row] = c;
  int row = 1;
  for (const std::string& t : texts()) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(cells.count(row));
    const sheetread::CellData& c = cells.at(row++);
    // Even "=1+1" must be read back as text with an empty formula, not as a formula.
    EXPECT_EQ(c.kind, sheetread::CellData::Kind::Text);
    EXPECT_EQ(c.formula, "");
    EXPECT_EQ(c.text, t);
  }
}

TEST_F(XlsxText, OpenpyxlReadsTheSameTexts) {
  // The test needs the Python module openpyxl.
  ORVEX_REQUIRE_TOOLS(test_support::missingPythonModules({"openpyxl"}));
  const std::string script = dir_.file("texts.py");
  // The script writes one line per row as "data_type value", so a text cell reads back as "s "
  // followed by its UTF-8 value.
  std::ofstream(script) << R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for row in range(1, ws.max_row + 1):
        c = ws.cell(row=row, column=1)
        out.write("%s %s\n" % (c.data_type, c.value))
)PY";
  // Anything the script writes to stderr goes to err.txt. A nonzero exit status fails the test.
  const std::string cmd = "/usr/bin/python3 " + script + " " + dir_.file("t.xlsx") + " " +
                          dir_.file("out.txt") + " 2>" + dir_.file("err.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir_.file("out.txt"));
  for (const std::string& t : texts()) {
    std::string line;
    // The script writes one line per row, so line n belongs to text n, even when that text is
    // skipped below.
    ASSERT_TRUE(std::getline(in, line));
    // That reader drops every "x005F_" it meets, so a literal one cannot come back through it.
    if (t.find("x005F_") != std::string::npos) continue;
    // openpyxl gives back UTF-8, so the single-byte text is converted before it is compared.
    EXPECT_EQ(line, "s " + text::toUtf8(t));
  }
}

}  // namespace
}  // namespace sheettest
