/*
 * Exercises readXlsx on packages built in memory by the zip_builder helpers. It checks the cells,
 * sheet names, number formats, column widths and merges that come back, and the error text for
 * refused packages. Most tests build a Parts list with xlsxParts, change single parts with
 * addStyles, setWorksheet or direct edits, zip it with zipOf and read it back. expectCells and
 * onlySheet hold the shared checking steps. Table-driven tests loop over named cases so that a
 * failure names its case.
 */
#include <gtest/gtest.h>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "zip_builder.h"

namespace sheetread {
namespace {

using namespace testing;
using Kind = CellData::Kind;

// One expected cell; fields left out default to zero and empty strings, so a plain number case
// only gives row, column, kind and value.
struct Expect {
  int row, col;
  Kind kind;
  double number = 0;
  std::string text = {};
  std::string formula = {};
};

// Compares cells in order, so the reader's output order is itself under test. Numbers are compared
// exactly, so "-1.5E-3" must parse to the same double as the literal -0.0015.
void expectCells(const std::vector<CellData>& got, const std::vector<Expect>& want,
                 const std::string& label) {
  // Asserting the sizes first keeps the indexed loop below inside both vectors.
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

// Shared string table used by every case below. Index 0 is plain. Index 1 has two rich runs plus a
// phonetic run; it must read back as the two runs joined, without the phonetic text. Index 2 is
// whitespace kept by xml:space.
const char* kStrings =
    "<si><t>uno</t></si>"
    "<si><r><t>Ma</t></r><r><rPr><b/></rPr><t>\xC3\xADz</t></r><rPh><t>yomi</t></rPh></si>"
    "<si><t xml:space=\"preserve\">  </t></si>";

// Each case is one sheet's row XML with the cells expected back. The shared formula at B1 covers
// B1:C2, so C2, one row and one column further, shifts A1 to B2 and A$1 to B$1 while $C$1 and the
// quoted "A1" stay, and D2 with the unknown si 7 keeps only its value. Cells without r take the
// next column and rows without r the next row. An out-of-range shared string index drops the cell
// instead of failing. A repeated A1 keeps the later value, and rows come out sorted.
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
      {"the last cell of the sheet",
       R"(<row r="1048576"><c r="XFD1048576"><v>4</v></c></row>)",
       {{1048576, 16384, Kind::Number, 4}}},
      {"empty cells and those styled without a number format are left out",
       R"(<row r="1"><c r="A1" s="3"/><c r="B1"><v></v></c></row>)",
       {}},
      {"a number that is not one stays text",
       R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)",
       {{1, 1, Kind::Text, 0, "12abc"}}},
      {"row order and repeated cells",
       R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="1"><c r="A1"><v>1</v></c><c r="A1"><v>9</v></c></row>)",
       {{1, 1, Kind::Number, 9}, {3, 1, Kind::Number, 3}}},
  };
  // Each case is read as a fresh single-sheet workbook with the same shared string table, and its
  // name labels any failure.
  for (const Case& c : cases) {
    std::string error;
    auto book = readXlsx(xlsxOf({{"Hoja1", c.xml}}, kStrings), &error);
    ASSERT_TRUE(book) << c.name << ": " << error;
    ASSERT_EQ(book->sheets.size(), 1u);
    expectCells(book->sheets[0].cells, c.want, c.name);
  }
}

// The worksheet uses a namespace prefix instead of a default namespace, so elements must be
// matched by local name within the main namespace.
TEST(XlsxCells, PrefixedElementNames) {
  Parts parts = xlsxParts({{"A", ""}});
  // Index 1 is the first sheet part, because xlsxParts puts the package relationships first and
  // the sheets next.
  parts[1].second =
      "<x:worksheet "
      "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
      "<x:row r=\"2\"><x:c r=\"B2\" t=\"inlineStr\"><x:is><x:t>p</x:t></x:is></x:c></x:row>"
      "</x:sheetData></x:worksheet>";
  auto book = readXlsx(zipOf(parts), nullptr);
  ASSERT_TRUE(book);
  expectCells(book->sheets[0].cells, {{2, 2, Kind::Text, 0, "p"}}, "prefixed");
}

// Nothing here comes from xlsxParts. The workbook is found only through _rels/.rels at a
// non-default absolute path, and its relationships part sits beside it under _rels. Sheet targets
// are absolute, relative with ./ and .., and plain relative. The chartsheet is listed first but
// skipped, so only the two worksheets remain, in workbook order rather than relationship order.
TEST(XlsxWorkbook, SheetsFoundThroughTheirRelationships) {
  const char* rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string relNs = "http://schemas.openxmlformats.org/package/2006/relationships";
  // No shared strings part is present, which is accepted because no cell uses t="s".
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

// Each case breaks one thing in an otherwise valid package, then checks that reading fails and
// that the error holds the given phrase. A shared string reference with no table at all fails,
// unlike an out-of-range index into an existing table. Row 0 is refused rather than treated as an
// unnumbered row.
TEST(XlsxWorkbook, RefusedPackagesSayWhy) {
  // Builds a one-cell package and drops the named part before zipping.
  auto without = [](const std::string& name) {
    Parts p = xlsxParts({{"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    std::erase_if(p, [&](const auto& part) { return part.first == name; });
    return zipOf(p);
  };
  // Builds the same one-cell package with the named part's content replaced; a name that matches
  // no part leaves the package unchanged.
  auto replaced = [](const std::string& name, const std::string& data) {
    Parts p = xlsxParts({{"A", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}});
    for (auto& part : p)
      if (part.first == name) part.second = data;
    return zipOf(p);
  };
  // Halving a valid archive gives bytes that start like a zip but are truncated, which must be
  // reported as damaged.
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
      {"a column off the sheet", xlsxOf({{"A", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"}}),
       "\"XFE1\" is not on the sheet"},
      {"a row off the sheet", xlsxOf({{"A", R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)"}}),
       "\"A1048577\" is not on the sheet"},
      {"row 0", xlsxOf({{"A", R"(<row r="0"><c><v>1</v></c></row>)"}}), "a row number"},
      {"a shared string without a table",
       [] {
         Parts p = xlsxParts({{"A", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"}});
         std::erase_if(p, [](const auto& part) { return part.first == "xl/sharedStrings.xml"; });
         return zipOf(p);
       }(),
       "refers to shared string 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    // EXPECT rather than ASSERT, so every case still runs after one fails.
    EXPECT_FALSE(readXlsx(c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace sheetread

namespace sheetread {
namespace {

using namespace testing;
using Kind = CellData::Kind;

// Reads the package and returns its first sheet. On failure it records a test failure and returns
// an empty SheetData, so callers can keep comparing without dereferencing a null book.
SheetData onlySheet(const Parts& parts) {
  std::string error;
  auto book = readXlsx(zipOf(parts), &error);
  EXPECT_TRUE(book) << error;
  return book && !book->sheets.empty() ? book->sheets[0] : SheetData{};
}

// A cell's s index picks an xf in cellXfs. Its numFmtId is looked up first in the file's numFmts,
// then in the built-in table. Locale-dependent or unknown built-in ids, missing or non-numeric
// style indexes, and General in any letter case all give an empty format. Format text is converted
// like cell text.
TEST(XlsxLayout, NumberFormatsThroughCellStyles) {
  Parts parts = xlsxParts(
      {{"A",
        R"(<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"><v>2</v></c>)"
        R"(<c r="C1" s="3"><v>3</v></c><c r="D1" s="4"><v>4</v></c><c r="E1" s="99"><v>5</v></c>)"
        R"(<c r="F1" s="5"><v>6</v></c><c r="G1" s="6"><v>7</v></c><c r="H1" s="7"><v>8</v></c>)"
        R"(<c r="I1" s="x"><v>9</v></c><c r="J1"><v>10</v></c></row>)"
        R"(<row r="2"><c r="A2" s="1"/><c r="B2" s="4"/><c r="C2" s="0"/></row>)"}});
  addStyles(
      parts,
      R"(<numFmts count="4"><numFmt numFmtId="164" formatCode="$###,##0.0000"/>)"
      R"(<numFmt numFmtId="165" formatCode="GENERAL"/><numFmt numFmtId="10" formatCode="0.0%"/>)"
      "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00 \xE2\x82\xAC\"/></numFmts>"
      R"(<cellXfs count="8"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="2"/>)"
      R"(<xf numFmtId="10"/><xf numFmtId="7"/><xf numFmtId="165"/><xf numFmtId="166"/>)"
      R"(<xf numFmtId="300"/></cellXfs>)");
  const SheetData sheet = onlySheet(parts);
  struct Expect {
    int row, col;
    Kind kind;
    std::string format;
  };
  // Row 2 shows which value-less cells stay: A2 has a real format and is kept, while B2
  // (locale-dependent id 7) and C2 (General) are dropped.
  const std::vector<Expect> want = {
      {1, 1, Kind::Number, "$###,##0.0000"},
      {1, 2, Kind::Number, "0.00"},  // built in, not written out
      {1, 3, Kind::Number, "0.0%"},  // a built-in id the file redefines
      {1, 4, Kind::Number, ""},      // a built-in id whose code depends on the locale
      {1, 5, Kind::Number, ""},      // no such style
      {1, 6, Kind::Number, ""},      // "General" in another case
      {1, 7, Kind::Number, "#,##0.00 \x80"},
      {1, 8, Kind::Number, ""},  // an unknown built-in id
      {1, 9, Kind::Number, ""},
      {1, 10, Kind::Number, ""},
      {2, 1, Kind::Empty, "$###,##0.0000"},  // a formatted cell without a value is kept
  };
  // Only position, kind and format are compared here; values are covered by the cell tests.
  ASSERT_EQ(sheet.cells.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sheet.cells[i].row, want[i].row);
    EXPECT_EQ(sheet.cells[i].col, want[i].col);
    EXPECT_EQ(sheet.cells[i].kind, want[i].kind);
    EXPECT_EQ(sheet.cells[i].numberFormat, want[i].format);
  }
}

// Widths come back as (column, width) pairs sorted by column, converted to characters without
// margins: 36.7109375 gives 36, 9.140625 gives 8.43, 13.42578125 gives 12.71 and 0.5 gives 0.33.
// Spans expand to one entry per column, and hidden columns give 0. A span from 16384 to 99999 is
// cut to column 16384, and its width 10 gives 9.29. Entries with no width, min 0, min above max or
// a non-numeric min are dropped. A huge width is clamped to 255.
TEST(XlsxLayout, ColumnWidthsInCharacters) {
  struct Case {
    const char* name;
    std::string cols;
    std::vector<std::pair<int, double>> want;
  } cases[] = {
      {"stored widths include the margins",
       R"(<col min="2" max="2" width="36.7109375" customWidth="1"/>)"
       R"(<col min="1" max="1" width="9.140625"/><col min="3" max="3" width="0.5"/>)",
       {{1, 8.43}, {2, 36}, {3, 0.33}}},
      {"spans expand, hidden columns are 0 wide",
       R"(<col min="4" max="6" width="13.42578125"/><col min="7" max="7" width="20" hidden="1"/>)",
       {{4, 12.71}, {5, 12.71}, {6, 12.71}, {7, 0}}},
      {"broken spans are left out or cut to the sheet",
       R"(<col min="9" max="9"/><col min="0" max="0" width="5"/><col min="5" max="3" width="5"/>)"
       R"(<col min="x" max="2" width="5"/><col min="1" max="1" width="wide"/>)"
       R"(<col min="16384" max="99999" width="10"/><col min="1" max="1" width="-3"/>)",
       {{1, 0}, {16384, 9.29}}},
      {"the widest column", R"(<col min="1" max="1" width="1e300"/>)", {{1, 255}}},
  };
  for (const Case& c : cases) {
    Parts parts = xlsxParts({{"A", ""}});
    // The whole worksheet is replaced because cols must come before sheetData, and xlsxParts only
    // fills sheetData.
    setWorksheet(parts, 1, "<cols>" + c.cols + "</cols><sheetData/>");
    const SheetData sheet = onlySheet(parts);
    EXPECT_EQ(sheet.columnWidths, c.want) << c.name;
  }
}

// Fifty spans each covering every column must still give one width per column, so repeated columns
// replace earlier entries instead of adding more.
TEST(XlsxLayout, OverlappingSpansNeverExpandPastTheSheet) {
  std::string cols;
  for (int i = 0; i < 50; ++i) cols += R"(<col min="1" max="16384" width="10"/>)";
  Parts parts = xlsxParts({{"A", ""}});
  setWorksheet(parts, 1, "<cols>" + cols + "</cols><sheetData/>");
  EXPECT_EQ(onlySheet(parts).columnWidths.size(), 16384u);
}

// Merge refs become ranges stored as row, column, row, column and sorted by top row. E3:D1 is
// normalized to rows 1 to 3, columns 4 to 5, and A5:C5 becomes {5, 1, 5, 3}. B5:B6, which overlaps
// A5:C5, is left out, as are single-cell refs, a column past XFD, and empty or missing refs. A
// range on the last column and rows is kept.
TEST(XlsxLayout, Merges) {
  Parts parts =
      xlsxParts({{"A", R"(<row r="5"><c r="A5" t="inlineStr"><is><t>j</t></is></c></row>)"}});
  // The replaced worksheet holds a numeric A5, so the inline string passed to xlsxParts no longer
  // appears.
  setWorksheet(parts, 1,
               R"(<sheetData><row r="5"><c r="A5"><v>1</v></c></row></sheetData><mergeCells>)"
               R"(<mergeCell ref="A5:C5"/><mergeCell ref="E3:D1"/><mergeCell ref="B5:B6"/>)"
               R"(<mergeCell ref="H8"/><mergeCell ref="H8:H8"/><mergeCell ref="A1:ZZZZ9"/>)"
               R"(<mergeCell ref=":"/><mergeCell/><mergeCell ref="XFD1048575:XFD1048576"/>)"
               R"(</mergeCells>)");
  const SheetData sheet = onlySheet(parts);
  EXPECT_EQ(sheet.merges,
            (std::vector<Range>{{1, 4, 3, 5}, {5, 1, 5, 3}, {1048575, 16384, 1048576, 16384}}));
  // Merging creates no cells for the covered positions; only A5 remains.
  ASSERT_EQ(sheet.cells.size(), 1u);
}

// A styles part that is not well-formed fails the whole read with an error naming the part, rather
// than letting cells be read without formats.
TEST(XlsxLayout, DamagedStylesPartRefusesTheFile) {
  Parts parts = xlsxParts({{"A", R"(<row r="1"><c r="A1" s="1"><v>1</v></c></row>)"}});
  addStyles(parts, "<cellXfs><xf");
  std::string error;
  EXPECT_FALSE(readXlsx(zipOf(parts), &error));
  EXPECT_NE(error.find("styles.xml is not well-formed"), std::string::npos) << error;
}

}  // namespace
}  // namespace sheetread
