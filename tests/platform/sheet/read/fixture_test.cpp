/*
 * Reads two workbooks made by an office suite, one binary and one package file with the same
 * content, and checks both against one table of expected cells; only the package file must keep
 * formula texts. It also checks that readWorkbook picks the format from a file's bytes rather than
 * its extension and says why a path cannot be read. Finally it compares the binary reader with
 * xlrd by turning both results into the same set of tab-separated lines.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "tests/support/office_tools.h"

namespace sheetread {
namespace {

using Kind = CellData::Kind;
namespace fs = std::filesystem;

// Directory holding the fixture files.
const std::string kData = SHEETREAD_DATA;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Booleans keep 1 or 0 in number, and errors keep their literal, such as #DIV/0!, in text.
struct Expect {
  int sheet, row, col;
  Kind kind;
  double number;
  std::string text;
  std::string formula;  // as the package file keeps it; the binary file keeps none
};

const std::vector<Expect>& expected() {
  // Non-ASCII expectations go through text::ansi to match the reader's single-byte text. Worked
  // values: A2 is B1*2 = 25, and F2 is SUM(B1:E1) = 12.5 - 7 + 123456789 + 0.1 = 123456794.6.
  static const std::vector<Expect> cells{
      {0, 1, 1, Kind::Text, 0, text::ansi("Maíz molido"), ""},
      {0, 1, 2, Kind::Number, 12.5, "", ""},
      {0, 1, 3, Kind::Number, -7, "", ""},
      {0, 1, 4, Kind::Number, 123456789, "", ""},
      {0, 1, 5, Kind::Number, 0.1, "", ""},
      {0, 1, 6, Kind::Boolean, 1, "", "TRUE()"},
      {0, 1, 7, Kind::Boolean, 0, "", "FALSE()"},
      {0, 2, 1, Kind::Number, 25, "", "B1*2"},
      {0, 2, 2, Kind::Error, 0, "#DIV/0!", "1/0"},
      {0, 2, 3, Kind::Text, 0, text::ansi("Maíz molido x"), "A1&\" x\""},
      {0, 2, 4, Kind::Boolean, 1, "", "B1>C1"},
      {0, 2, 5, Kind::Text, 0, "", "\"\""},
      {0, 2, 6, Kind::Number, 123456794.6, "", "SUM(B1:E1)"},
      {0, 3, 1, Kind::Text, 0, "trailing  ", ""},
      {0, 3, 2, Kind::Text, 0, "0,75", ""},
      {0, 3, 3, Kind::Text, 0, text::ansi("€ Œ ñ"), ""},
      {0, 4, 1, Kind::Text, 0, std::string(9000, 'x'), ""},
      {0, 5, 1, Kind::Text, 0, std::string(5000, '\x80'), ""},
      {0, 7, 1, Kind::Error, 0, "#N/A", "NA()"},
      {0, 49, 2, Kind::Number, 48.75, "", ""},
      {1, 1, 2, Kind::Number, 1, "", ""},
      {1, 2, 5, Kind::Text, 0, "Nutriente 4", ""},
      {1, 4, 1, Kind::Text, 0, text::ansi("Maíz"), ""},
      {1, 4, 3, Kind::Text, 0, "0,75", ""},
      {1, 4, 5, Kind::Number, 1000000, "", ""},
      {1, 5, 4, Kind::Number, 11, "", "B5/4"},
  };
  return cells;
}

// Linear search; returns nullptr when the sheet has no cell at that position.
const CellData* find(const SheetData& s, int row, int col) {
  for (const CellData& c : s.cells)
    if (c.row == row && c.col == col) return &c;
  return nullptr;
}

// The counts cover every stored cell, not just the listed ones. withFormulas is false for the
// binary file, whose cells must then carry an empty formula.
void checkFixture(const WorkbookData& book, bool withFormulas) {
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(book.sheets[0].name, "Datos");
  EXPECT_EQ(book.sheets[1].name, "Matriz");
  EXPECT_EQ(book.sheets[0].cells.size(), 100u);
  EXPECT_EQ(book.sheets[1].cells.size(), 15u);
  for (const Expect& e : expected()) {
    SCOPED_TRACE("sheet " + std::to_string(e.sheet) + " R" + std::to_string(e.row) + "C" +
                 std::to_string(e.col));
    const CellData* c = find(book.sheets[e.sheet], e.row, e.col);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->number, e.number);
    EXPECT_EQ(c->text, e.text);
    EXPECT_EQ(c->formula, withFormulas ? e.formula : "");
  }
  // A6 holds a 10000-character text, checked apart from the table by its length and its last ten
  // characters.
  const CellData* longFormula = find(book.sheets[0], 6, 1);
  ASSERT_TRUE(longFormula);
  EXPECT_EQ(longFormula->text.size(), 10000u);
  EXPECT_EQ(longFormula->text.substr(9990), "ababababab");
}

TEST(Fixtures, BinaryWorkbookMadeByAnOfficeSuite) {
  std::string error;
  auto book = readXls(slurp(kData + "/book.xls"), &error);
  ASSERT_TRUE(book) << error;
  checkFixture(*book, false);
}

TEST(Fixtures, PackageWorkbookMadeByAnOfficeSuite) {
  std::string error;
  auto book = readXlsx(slurp(kData + "/lo_book.xlsx"), &error);
  ASSERT_TRUE(book) << error;
  checkFixture(*book, true);
}

class TempDir {
 public:
  // The process id in the name keeps concurrent test processes apart; the destructor removes the
  // directory with everything in it.
  TempDir() : path_(fs::temp_directory_path() / ("sheetread-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TEST(Fixtures, FilesAreReadByContentNotByName) {
  TempDir dir;
  // The fixtures are copied under each other's extension, so only their content can tell them
  // apart.
  fs::copy_file(kData + "/book.xls", dir.file("matrizcl.xlsx"));
  fs::copy_file(kData + "/lo_book.xlsx", dir.file("book.xls"));
  // A text file, an empty file and a directory, all with workbook extensions, must each be refused
  // with its own reason.
  std::ofstream(dir.file("notes.xls")) << "nutriente;valor\n";
  std::ofstream(dir.file("empty.xlsx"));
  fs::create_directory(dir.file("folder.xls"));
  struct Case {
    std::string path;
    const char* error;  // nullptr when the file reads
  } cases[] = {
      {dir.file("matrizcl.xlsx"), nullptr},
      {dir.file("book.xls"), nullptr},
      {dir.file("missing.xls"), "does not exist"},
      {dir.file("notes.xls"), "is not a workbook file"},
      {dir.file("empty.xlsx"), "is not a workbook file"},
      {dir.file("folder.xls"), "is not a file"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto book = readWorkbook(c.path, &error);
    if (!c.error) {
      ASSERT_TRUE(book) << c.path << ": " << error;
      EXPECT_EQ(book->sheets.size(), 2u);
    } else {
      EXPECT_FALSE(book) << c.path;
      // Messages are matched by substring, so the path and other detail around the reason may
      // vary.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Two lowercase hex digits per byte ("A" gives "41"), so names and texts compare byte for byte.
std::string hex(std::string_view s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char ch : s) out += {digits[ch >> 4], digits[ch & 15]};
  return out;
}

// Shortest fixed-notation digits that round-trip (12.5 gives "12.5", 1 gives "1"), so no precision
// has to be chosen.
std::string numberText(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, end);
}

// The same listing xlrd_dump.py prints, from our reader.
std::set<std::string> ourListing(const WorkbookData& book) {
  // One line per sheet and per non-empty cell, with names and texts as UTF-8 hex; a set makes
  // order irrelevant.
  std::set<std::string> lines;
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const std::string sheet = std::to_string(i);
    lines.insert("S\t" + sheet + "\t" + hex(text::toUtf8(book.sheets[i].name)));
    for (const CellData& c : book.sheets[i].cells) {
      std::string line = sheet + "\t" + std::to_string(c.row) + "\t" + std::to_string(c.col) + "\t";
      switch (c.kind) {
        case Kind::Number:
          line += "N\t" + numberText(c.number);
          break;
        case Kind::Text:
          line += "T\t" + hex(text::toUtf8(c.text));
          break;
        case Kind::Boolean:
          line += "B\t" + numberText(c.number);
          break;
        case Kind::Error:
          line += "E\t" + c.text;
          break;
        // continue skips the insert below, so empty cells never appear in the listing.
        case Kind::Empty:
          continue;
      }
      lines.insert(line);
    }
  }
  return lines;
}

TEST(Fixtures, BinaryWorkbookReadsAsXlrdReadsIt) {
  ORVEX_REQUIRE_TOOLS(test_support::missingPythonModules({"xlrd"}));
  const std::string command = "/usr/bin/python3 " + kData + "/xlrd_dump.py " + kData + "/book.xls";
  // The script's whole standard output is collected, and the script must exit with status 0.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0);
  std::set<std::string> theirs;
  // Splits at newlines; text after the last newline is not taken.
  for (std::size_t from = 0, to; (to = out.find('\n', from)) != std::string::npos; from = to + 1)
    theirs.insert(out.substr(from, to - from));

  auto book = readXls(slurp(kData + "/book.xls"), nullptr);
  ASSERT_TRUE(book);
  const std::set<std::string> ours = ourListing(*book);
  // 117 lines: 2 sheet lines plus 100 and 15 cells. This holds only if no cell is empty and no two
  // lines are equal.
  EXPECT_EQ(ours.size(), 117u);
  // Both directions are checked, so each side's extra lines are reported on their own.
  for (const std::string& line : ours) EXPECT_TRUE(theirs.count(line)) << "only ours: " << line;
  for (const std::string& line : theirs) EXPECT_TRUE(ours.count(line)) << "only xlrd's: " << line;
}

}  // namespace
}  // namespace sheetread
