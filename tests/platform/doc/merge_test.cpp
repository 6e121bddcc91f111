// Mail-merge data files and the merged document made from them.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <fstream>

#include "driver.h"
#include "platform/doc/merge_execute.h"
#include "platform/doc/merge_source.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each case runs its bytes through doc::parseDelimited and compares the header fields and the
// records, and the trace names the failing case. The separator follows the header: "A;B" has no
// comma, so semicolons split the lines and "1,5" stays one value. Rows are made as wide as the
// header, so "1" becomes {"1", ""} and "1,2,3" loses its third value.
TEST(MergeData, DelimitedTextWithAHeaderLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> fields;
    Rows records;
  };
  // The UTF-8 case starts with the byte-order mark, and its two-byte sequence comes back as the
  // single byte the Windows-1252 case already holds. A header with no records gives an empty
  // record list, not a failure.
  const Case cases[] = {
      {"tabs", "Name\tCity\nAna\tLima\n", {"Name", "City"}, {{"Ana", "Lima"}}},
      {"commas, CR LF, a blank line skipped",
       "A,B\r\n1,2\r\n\r\n3,4",
       {"A", "B"},
       {{"1", "2"}, {"3", "4"}}},
      {"semicolons when the header has no comma", "A;B\n1,5;2\n", {"A", "B"}, {{"1,5", "2"}}},
      {"quoted fields hold separators, quotes and line ends",
       "A,B\n\"x,\"\"y\"\"\",\"l1\nl2\"\n",
       {"A", "B"},
       {{"x,\"y\"", "l1\nl2"}}},
      {"short rows are filled, long ones cut",
       "A,B\n1\n1,2,3\n",
       {"A", "B"},
       {{"1", ""}, {"1", "2"}}},
      {"UTF-8 with its mark is taken to Windows-1252",
       "\xEF\xBB\xBFNombre\nPe\xC3\xB1"
       "a\n",
       {"Nombre"},
       {{"Pe\xF1"
         "a"}}},
      {"Windows-1252 bytes are kept",
       "Nombre\nPe\xF1"
       "a\n",
       {"Nombre"},
       {{"Pe\xF1"
         "a"}}},
      {"header blanks are clipped", "Name  ,City\n", {"Name", "City"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto data = doc::parseDelimited(c.bytes, error);
    // ASSERT_TRUE returns from the whole test, so a parse failure here skips the remaining cases.
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->fields, c.fields);
    EXPECT_EQ(data->records, c.records);
  }
  std::string error;
  // Only blank lines means there is no header line, and the refusal's message names the header.
  EXPECT_FALSE(doc::parseDelimited("\n\n", error));
  EXPECT_NE(error.find("header"), std::string::npos);
}

// Builds a real workbook with libxlsxwriter. The first sheet has a header row, a row with a UTF-8
// name and 12.5, an empty row, and a row with only the amount 7, and a second sheet has other
// data. Only the first sheet is read, the empty row is dropped, numbers come back as short text
// and a missing cell as an empty value.
TEST(MergeData, FilesByTheirKind) {
  doctest::TempFolder folder;
  const std::string book = (folder.path() / "data.xlsx").string();
  lxw_workbook* wb = workbook_new(book.c_str());
  lxw_worksheet* first = workbook_add_worksheet(wb, "First");
  worksheet_write_string(first, 0, 0, "Name", nullptr);
  worksheet_write_string(first, 0, 1, "Amount", nullptr);
  worksheet_write_string(first, 1, 0,
                         "Pe\xC3\xB1"
                         "a",
                         nullptr);
  worksheet_write_number(first, 1, 1, 12.5, nullptr);
  worksheet_write_number(first, 3, 1, 7, nullptr);  // a gap row, then a row with no name
  worksheet_write_string(workbook_add_worksheet(wb, "Second"), 0, 0, "Other", nullptr);
  // workbook_close is what writes the file, so it must succeed before readMergeData can see it.
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  std::string error;
  auto data = doc::readMergeData(book, error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->fields, (std::vector<std::string>{"Name", "Amount"}));
  EXPECT_EQ(data->records, (Rows{{"Pe\xF1"
                                  "a",
                                  "12.5"},
                                 {"", "7"}}));
  // value finds a field by name regardless of case and the trailing blank, and gives an empty
  // result for a field the header lacks.
  EXPECT_EQ(data->value(1, "AMOUNT "), "7");
  EXPECT_FALSE(data->value(0, "Missing"));

  const std::string text = (folder.path() / "data.csv").string();
  std::ofstream(text) << "A,B\n1,2\n";
  ASSERT_TRUE(doc::readMergeData(text, error)) << error;
  // A missing file, a folder, and a .xlsx holding plain text (written just below) must each fail
  // with a message that mentions the data source.
  for (const std::string& bad :
       {(folder.path() / "none.txt").string(), folder.path().string(), text + ".xlsx"}) {
    SCOPED_TRACE(bad);
    if (bad.ends_with(".xlsx")) std::ofstream(bad) << "not a workbook";
    EXPECT_FALSE(doc::readMergeData(bad, error));
    EXPECT_NE(error.find("data source"), std::string::npos) << error;
  }
}

// The letter "Dear <Name>,", "<City>", "Bye" with a table of one row "<Name>" | "x".
doc::Document letter() {
  doc::Document d(1);
  d.main.typeText("Dear Name,\rCity\rName\tx\rBye", true);
  d.main.convertToTable(2, 2, '\t', 0);
  doc::Run field;
  field.kind = doc::RunKind::Field;
  // Each find searches the whole story, and the found text is selected and a field run of that
  // name inserted. "Name" is listed twice so both the greeting and the table cell become fields.
  for (const char* name : {"Name", "City", "Name"}) {
    const auto at = d.main.find(name, {true, true, true, false}, 0, 0, d.main.size());
    d.main.select(at->first, at->second);
    field.text = name;
    d.main.insertObject(field);
  }
  d.merge.type = doc::kFormLetters;
  d.merge.sourceName = "data";
  d.merge.data.fields = {"Name", "City"};
  // Ana's City holds a line feed and Bob's is empty. The cases show the line feed turning into a
  // line break ("\v") and the empty value into a blank line.
  d.merge.data.records = {{"Ana", "Lima\nPeru"}, {"Bob", ""}, {"Cy", "Oslo"}};
  return d;
}

// Appends the markers the merge cases expect, and the table index shows that each merged record
// gets its own copy of the table.
std::vector<std::string> texts(const doc::Story& s) {
  std::vector<std::string> out;
  for (const auto& p : s.paragraphs())
    out.push_back(p.text() + (p.sectionEnd ? "#" : "") +
                  (p.cell ? "@" + std::to_string(p.cell->table) : ""));
  return out;
}

TEST(MergeExecute, OneSectionPerRecordOrARefusalWithAReason) {
  struct Case {
    const char* name;
    std::function<void(doc::MailMerge&)> set;
    std::vector<std::string> paragraphs;  // "#" a section end, "@n" in table n
    std::string error = {};
  };
  // Records count from 1, so firstRecord 2 merges Bob and Cy, and Bob's empty City line is
  // dropped. Letters end every record but the last with a section end.
  const Case cases[] = {
      {"records 2 to 3, blank lines suppressed",
       [](doc::MailMerge& m) { m.firstRecord = 2; },
       {"Dear Bob,", "Bob@0", "x@0", "Bye#", "Dear Cy,", "Oslo", "Cy@1", "x@1", "Bye"}},
      {"a value of two lines, blank lines kept",
       [](doc::MailMerge& m) {
         m.lastRecord = 2;
         m.suppressBlankLines = false;
       },
       {"Dear Ana,", "Lima\vPeru", "Ana@0", "x@0", "Bye#", "Dear Bob,", "", "Bob@1", "x@1", "Bye"}},
      {"a catalog has no section ends",
       [](doc::MailMerge& m) {
         m.type = doc::kCatalog;
         m.firstRecord = 3;
       },
       {"Dear Cy,", "Oslo", "Cy@0", "x@0", "Bye"}},
      {"past the last record", [](doc::MailMerge& m) { m.firstRecord = 4; }, {}, "no records"},
      {"to the printer: merged alike, the caller prints it",
       [](doc::MailMerge& m) {
         m.destination = doc::kToPrinter;
         m.lastRecord = 1;
       },
       {"Dear Ana,", "Lima\vPeru", "Ana@0", "x@0", "Bye"}},
      {"by e-mail", [](doc::MailMerge& m) { m.destination = doc::kToEmail; }, {}, "e-mail"},
      {"by fax", [](doc::MailMerge& m) { m.destination = doc::kToFax; }, {}, "fax"},
      {"labels", [](doc::MailMerge& m) { m.type = 1; }, {}, "letters"},
      {"no data source", [](doc::MailMerge& m) { m.sourceName.clear(); }, {}, "data source"},
  };
  // A fresh letter for each case keeps one case's settings out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Document main = letter();
    c.set(main.merge);
    doc::Document out(2);
    std::string error;
    // executeMerge must succeed exactly when no error is expected.
    ASSERT_EQ(doc::executeMerge(main, out, error), c.error.empty()) << error;
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(texts(out.main), c.paragraphs);
  }
}

}  // namespace
