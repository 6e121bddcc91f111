#include <gtest/gtest.h>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "zip_builder.h"

namespace sheetread {
namespace {

using namespace testing;
using Kind = CellData::Kind;

struct Expect {
  int row, col;
  Kind kind;
  double number = 0;
  std::string text = {};
  std::string formula = {};
};

void expectCells(const std::vector<CellData>& got, const std::vector<Expect>& want,
                 const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(label + " cell " + std::to_string(i));
    EXPECT_EQ(got[i].row, want[i].row);
    EXPECT_EQ(got[i].col, want[i].col);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].number, want[i].number);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].formula, want[i].formula);
  }
}

const char* kStrings =
    "<si><t>uno</t></si>"
    "<si><r><t>Ma</t></r><r><rPr><b/></rPr><t>\xC3\xADz</t></r><rPh><t>yomi</t></rPh></si>"
    "<si><t xml:space=\"preserve\">  </t></si>";

TEST(XlsxCells, EachCellTypeGivesItsValue) {
  struct Case {
    const char* name;
    std::string xml;
    std::vector<Expect> want;
  } cases[] = {
      {"number",
       R"(<row r="1"><c r="A1"><v>12.5</v></c><c r="B1" t="n"><v>-1.5E-3</v></c></row>)",
       {{1, 1, Kind::Number, 12.5}, {1, 2, Kind::Number, -0.0015}}},
      {"shared strings, rich runs without phonetic guides, blanks kept",
       R"(<row r="2"><c r="C2" t="s"><v>1</v></c><c r="D2" t="s"><v>2</v></c><c r="E2" t="s"><v>0</v></c></row>)",
       {{2, 3, Kind::Text, 0, text::ansi("Maíz")},
        {2, 4, Kind::Text, 0, "  "},
        {2, 5, Kind::Text, 0, "uno"}}},
      {"shared string index outside the table",
       R"(<row r="1"><c r="A1" t="s"><v>9</v></c><c r="B1" t="s"><v>-1</v></c><c r="C1" t="s"><v>x</v></c></row>)",
       {}},
      {"inline string",
       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>en l&#237;nea &amp; &lt;m&gt;</t></is></c></row>)",
       {{1, 1, Kind::Text, 0, text::ansi("en línea & <m>")}}},
      {"escaped characters",
       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a_x000D_b_x005F_x_x0041</t></is></c></row>)",
       {{1, 1, Kind::Text, 0, "a\rb_x_x0041"}}},
      {"text outside Windows-1252",
       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&#x20AC;&#x4E2D;</t></is></c></row>)",
       {{1, 1, Kind::Text, 0, "\x80?"}}},
      {"booleans",
       R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c></row>)",
       {{1, 1, Kind::Boolean, 1}, {1, 2, Kind::Boolean, 0}}},
      {"error",
       R"(<row r="1"><c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)",
       {{1, 1, Kind::Error, 0, "#DIV/0!", "1/0"}}},
      {"formulas with cached results",
       R"(<row r="1"><c r="A1"><f>SUM(B1:C1)</f><v>3</v></c><c r="B1" t="str"><f>A1&amp;" x"</f><v>3 x</v></c>)"
       R"(<c r="C1" t="str"><f>""</f><v></v></c><c r="D1" t="b"><f>A1&gt;2</f><v>1</v></c></row>)",
       {{1, 1, Kind::Number, 3, "", "SUM(B1:C1)"},
        {1, 2, Kind::Text, 0, "3 x", "A1&\" x\""},
        {1, 3, Kind::Text, 0, "", "\"\""},
        {1, 4, Kind::Boolean, 1, "", "A1>2"}}},
      {"formula without a cached result",
       R"(<row r="1"><c r="A1"><f>B1*2</f></c></row>)",
       {{1, 1, Kind::Empty, 0, "", "B1*2"}}},
      {"shared formula moved to each cell",
       R"(<row r="1"><c r="B1"><f t="shared" ref="B1:C2" si="0">A1*2+$C$1+A$1+'s 1'!A1+"A1"</f><v>2</v></c></row>)"
       R"(<row r="2"><c r="C2"><f t="shared" si="0"/><v>4</v></c><c r="D2"><f t="shared" si="7"/><v>5</v></c></row>)",
       {{1, 2, Kind::Number, 2, "", "A1*2+$C$1+A$1+'s 1'!A1+\"A1\""},
        {2, 3, Kind::Number, 4, "", "B2*2+$C$1+B$1+'s 1'!B2+\"A1\""},
        {2, 4, Kind::Number, 5}}},
      {"positions without addresses follow on",
       R"(<row><c><v>1</v></c><c><v>2</v></c></row><row r="4"><c r="C4"><v>3</v></c><c><v>4</v></c></row><row><c><v>5</v></c></row>)",
       {{1, 1, Kind::Number, 1},
        {1, 2, Kind::Number, 2},
        {4, 3, Kind::Number, 3},
        {4, 4, Kind::Number, 4},
        {5, 1, Kind::Number, 5}}},
      {"addresses off the sheet are dropped",
       R"(<row r="1"><c r="XFE1"><v>1</v></c><c r="A0"><v>2</v></c><c r="A1048577"><v>3</v></c><c r="XFD1048576"><v>4</v></c></row>)",
       {{1048576, 16384, Kind::Number, 4}}},
      {"empty and styled cells are left out",
       R"(<row r="1"><c r="A1" s="3"/><c r="B1"><v></v></c></row>)",
       {}},
      {"a number that is not one stays text",
       R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)",
       {{1, 1, Kind::Text, 0, "12abc"}}},
      {"row order and repeated cells",
       R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="1"><c r="A1"><v>1</v></c><c r="A1"><v>9</v></c></row>)",
       {{1, 1, Kind::Number, 9}, {3, 1, Kind::Number, 3}}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto book = readXlsx(xlsxOf({{"Hoja1", c.xml}}, kStrings), &error);
    ASSERT_TRUE(book) << c.name << ": " << error;
    ASSERT_EQ(book->sheets.size(), 1u);
    expectCells(book->sheets[0].cells, c.want, c.name);
  }
}

TEST(XlsxCells, PrefixedElementNames) {
  Parts parts = xlsxParts({{"A", ""}});
  parts[1].second =
      "<x:worksheet "
      "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
      "<x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>p</x:t></x:is></x:c></x:row>"
      "</x:sheetData></x:worksheet>";
  auto book = readXlsx(zipOf(parts), nullptr);
  ASSERT_TRUE(book);
  expectCells(book->sheets[0].cells, {{2, 2, Kind::Text, 0, "p"}}, "prefixed");
}

TEST(XlsxWorkbook, SheetsFoundThroughTheirRelationships) {
  const char* rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string relNs = "http://schemas.openxmlformats.org/package/2006/relationships";
  const Parts parts{
      {"_rels/.rels", "<Relationships xmlns=\"" + relNs + "\"><Relationship Id=\"r\" Type=\"" +
                          rel + "/officeDocument\" Target=\"/book/main.xml\"/></Relationships>"},
      {"book/main.xml", std::string("<workbook xmlns:r=\"") + rel +
                            "\"><sheets><sheet name=\"Gr\xC3\xA1"
                            "fico\" r:id=\"c\"/><sheet name=\"Ma\xC3\xADz\" r:id=\"a\"/>"
                            "<sheet name=\"Dos\" r:id=\"b\"/></sheets></workbook>"},
      {"book/_rels/main.xml.rels",
       "<Relationships xmlns=\"" + relNs + "\"><Relationship Id=\"a\" Type=\"" + rel +
           "/worksheet\" Target=\"/book/s/one.xml\"/><Relationship Id=\"b\" Type=\"" + rel +
           "/worksheet\" Target=\"./s/../s/two.xml\"/><Relationship Id=\"c\" Type=\"" + rel +
           "/chartsheet\" Target=\"s/chart.xml\"/></Relationships>"},
      {"book/s/one.xml",
       "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"},
      {"book/s/two.xml",
       "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>"},
  };
  std::string error;
  auto book = readXlsx(zipOf(parts), &error);
  ASSERT_TRUE(book) << error;
  ASSERT_EQ(book->sheets.size(), 2u);
  EXPECT_EQ(book->sheets[0].name, text::ansi("Maíz"));
  EXPECT_EQ(book->sheets[1].name, "Dos");
  expectCells(book->sheets[0].cells, {{1, 1, Kind::Number, 1}}, "one");
  expectCells(book->sheets[1].cells, {{1, 1, Kind::Number, 2}}, "two");
}

TEST(XlsxWorkbook, RefusedPackagesSayWhy) {
  auto without = [](const std::string& name) {
    Parts p = xlsxParts({{"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    std::erase_if(p, [&](const auto& part) { return part.first == name; });
    return zipOf(p);
  };
  auto replaced = [](const std::string& name, const std::string& data) {
    Parts p = xlsxParts({{"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    for (auto& part : p)
      if (part.first == name) part.second = data;
    return zipOf(p);
  };
  std::string cut = xlsxOf({{"A", ""}});
  cut.resize(cut.size() / 2);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"not a zip", "PK\x03\x04 nothing else", "ZIP"},
      {"cut in half", cut, "damaged"},
      {"no workbook part", without("xl/workbook.xml"), "xl/workbook.xml is missing"},
      {"no sheet part", without("xl/worksheets/sheet1.xml"), "sheet1.xml is missing"},
      {"sheet not well-formed", replaced("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"),
       "not well-formed"},
      {"no sheets", zipOf(xlsxParts({})), "no worksheet"},
      {"sheet without relationship", without("xl/_rels/workbook.xml.rels"), "no part"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readXlsx(c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(XlsxWorkbook, MissingSharedStringsLeaveThoseCellsOut) {
  Parts p =
      xlsxParts({{"A", R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2</v></c></row>)"}});
  std::erase_if(p, [](const auto& part) { return part.first == "xl/sharedStrings.xml"; });
  auto book = readXlsx(zipOf(p), nullptr);
  ASSERT_TRUE(book);
  expectCells(book->sheets[0].cells, {{1, 2, Kind::Number, 2}}, "no strings");
}

}  // namespace
}  // namespace sheetread
