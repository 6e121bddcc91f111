/*
 * Builds binary workbooks record by record with the biff_builder helpers and checks what readXls
 * makes of them. The tests cover each kind of cell record, strings split across CONTINUE records,
 * sheet order and chart sheets, and streams outside the mini stream. They also cover the reason
 * given for refused workbooks, damaged sector chains, extra table list sectors, and number
 * formats, column widths and merges. The builders take 0-based rows and columns as stored, while
 * the reader reports 1-based ones, so a record at (0, 0) is expected at row 1, column 1.
 */
#include <gtest/gtest.h>

#include <bit>
#include <optional>

#include "biff_builder.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"

namespace sheetread {
namespace {

using namespace testing;
using Kind = CellData::Kind;

// Row and column are 1-based, as the reader reports them.
struct Expect {
  int row, col;
  Kind kind;
  double number = 0;
  std::string text = {};
};

// Cells must match in count and order. formula must be empty because the binary reader keeps no
// formula text.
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
    EXPECT_EQ(got[i].formula, "");
  }
}

std::string xlsFile(const std::vector<SheetSpec>& sheets, std::string_view globals = {}) {
  return compoundFile({{"Workbook", workbookStream(sheets, globals)}}).bytes;
}

// A one-sheet workbook, sheet Hoja1, around the given cell records.
std::optional<WorkbookData> readOne(const std::string& records, std::string_view globals = {},
                                    std::string* error = nullptr) {
  return readXls(xlsFile({{"Hoja1", records}}, globals), error);
}

// The integer is shifted left 2 bits, bit 1 marks an integer and bit 0 asks for division by 100.
// So rkInt(123) is 494, and rkInt(12345, true) reads as 123.45.
std::uint32_t rkInt(std::int32_t v, bool x100 = false) {
  return (static_cast<std::uint32_t>(v) << 2) | 2u | (x100 ? 1u : 0u);
}
// Keeps the top 32 bits of the double, which hold the whole value only when its low 32 bits are
// zero, as for 0.5, 0.25 and 1.5. Bit 0 again divides by 100, so rkDouble(1.5, true) reads as
// 0.015.
std::uint32_t rkDouble(double v, bool x100 = false) {
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(v) >> 32) | (x100 ? 1u : 0u);
}

// Each cell record starts with cellHead, so its style index is 15. number carries an 8-byte
// double, rk a 32-bit RK value, label an inline string, labelSst a 32-bit index into the shared
// table, and boolErr a value byte plus a flag that is 1 for errors.
std::string number(int r, int c, double v) {
  return record(0x0203, cellHead(r, c) + f64(v));
}
std::string rk(int r, int c, std::uint32_t v) {
  return record(0x027E, cellHead(r, c) + le32(v));
}
std::string label(int r, int c, std::string chars, bool wide = false) {
  return record(0x0204, cellHead(r, c) + xlString(chars, wide));
}
std::string labelSst(int r, int c, std::uint32_t i) {
  return record(0x00FD, cellHead(r, c) + le32(i));
}
std::string boolErr(int r, int c, int v, int isError) {
  return record(0x0205,
                cellHead(r, c) + std::string{static_cast<char>(v), static_cast<char>(isError)});
}
// A formula cell with the given 8-byte cached result and a one-token body.
std::string formula(int r, int c, std::string result) {
  // Options and reserved field are zero, then a body length of 1. The formula text is not expected
  // back, since expectCells requires an empty formula.
  return record(0x0006, cellHead(r, c) + result + le16(0) + le32(0) + le16(1) + "\x17");
}
// First byte is the kind (0 text, 1 boolean, 2 error, 3 empty text, per the cases below) and third
// byte the value. The top two bytes, 0xFFFF, set the eight bytes apart from a double. A text kind
// takes its text from the STRING record (0x0207) that follows.
std::string special(int type, int value = 0) {
  return std::string{static_cast<char>(type), 0, static_cast<char>(value), 0, 0, 0} + "\xFF\xFF";
}
// Both 32-bit counts equal the number of strings, each stored with one-byte characters.
std::string sst(const std::vector<std::string>& items) {
  std::string d = le32(static_cast<std::uint32_t>(items.size())) +
                  le32(static_cast<std::uint32_t>(items.size()));
  for (const auto& s : items) d += xlString(s);
  return record(0x00FC, d);
}

TEST(XlsCells, EachCellRecordGivesItsValue) {
  // UTF-16 units written little-endian; the reader returns them in single-byte form, as the
  // expected bytes show.
  const std::string euro = wideChars(u"\u20AC \u0152");
  // In mulrk, row 1 and first column 2 come before three style-and-RK pairs and the last column 4,
  // so the values land in row 2, columns 3 to 5. A formula's text comes from the STRING record
  // after it, even past a shared-formula record. If another cell comes first the text stays empty,
  // and a STRING record with no formula before it is ignored.
  struct Case {
    const char* name;
    // Records too short for their fields are skipped, including a label declaring 50 characters
    // but holding 3. Column 256 lies past the last column, 255, and is dropped. Row 65535, column
    // 255 comes out as 65536, 256. Records between a nested chart BOF and its EOF are not cells,
    // and reading resumes after that EOF.
    std::string records;
    std::vector<Expect> want;
  } cases[] = {
      {"number", number(0, 0, 12.5), {{1, 1, Kind::Number, 12.5}}},
      {"rk integer", rk(2, 3, rkInt(123)), {{3, 4, Kind::Number, 123}}},
      {"rk negative integer", rk(0, 0, rkInt(-5)), {{1, 1, Kind::Number, -5}}},
      {"rk integer hundredths", rk(0, 0, rkInt(12345, true)), {{1, 1, Kind::Number, 123.45}}},
      {"rk double", rk(0, 0, rkDouble(0.5)), {{1, 1, Kind::Number, 0.5}}},
      {"rk double hundredths", rk(0, 0, rkDouble(1.5, true)), {{1, 1, Kind::Number, 0.015}}},
      {"mulrk",
       record(0x00BD, le16(1) + le16(2) + le16(15) + le32(rkInt(1)) + le16(15) + le32(rkInt(2)) +
                          le16(15) + le32(rkDouble(0.25)) + le16(4)),
       {{2, 3, Kind::Number, 1}, {2, 4, Kind::Number, 2}, {2, 5, Kind::Number, 0.25}}},
      {"label one-byte characters",
       label(0, 1, "Ma\xEDz  "),
       {{1, 2, Kind::Text, 0, text::ansi("Maíz  ")}}},
      {"label two-byte characters", label(0, 0, euro, true), {{1, 1, Kind::Text, 0, "\x80 \x8C"}}},
      {"rich label",
       record(0x00D6, cellHead(0, 0) + xlString("ab") + le16(0)),
       {{1, 1, Kind::Text, 0, "ab"}}},
      {"shared string", labelSst(4, 0, 1), {{5, 1, Kind::Text, 0, "segundo"}}},
      {"boolean",
       boolErr(0, 0, 1, 0) + boolErr(0, 1, 0, 0),
       {{1, 1, Kind::Boolean, 1}, {1, 2, Kind::Boolean, 0}}},
      {"error",
       boolErr(0, 0, 0x07, 1) + boolErr(0, 1, 0x2A, 1) + boolErr(0, 2, 0x1D, 1),
       {{1, 1, Kind::Error, 0, "#DIV/0!"},
        {1, 2, Kind::Error, 0, "#N/A"},
        {1, 3, Kind::Error, 0, "#NAME?"}}},
      {"formula number", formula(0, 0, f64(25)), {{1, 1, Kind::Number, 25}}},
      {"formula text from the string record",
       formula(0, 0, special(0)) + record(0x0207, xlString("Ma\xEDz x")),
       {{1, 1, Kind::Text, 0, text::ansi("Maíz x")}}},
      {"formula text after a shared-formula record",
       formula(0, 0, special(0)) + record(0x04BC, std::string(10, '\0')) +
           record(0x0207, xlString("ok")),
       {{1, 1, Kind::Text, 0, "ok"}}},
      {"formula text whose string record never comes",
       formula(0, 0, special(0)) + number(0, 1, 3),
       {{1, 1, Kind::Text, 0, ""}, {1, 2, Kind::Number, 3}}},
      {"stray string record",
       record(0x0207, xlString("x")) + number(0, 0, 1),
       {{1, 1, Kind::Number, 1}}},
      {"formula boolean", formula(0, 0, special(1, 1)), {{1, 1, Kind::Boolean, 1}}},
      {"formula error", formula(0, 0, special(2, 0x07)), {{1, 1, Kind::Error, 0, "#DIV/0!"}}},
      {"formula empty text", formula(0, 0, special(3)), {{1, 1, Kind::Text, 0, ""}}},
      {"cells come out in row order",
       number(3, 0, 4) + number(0, 2, 3) + number(0, 1, 2),
       {{1, 2, Kind::Number, 2}, {1, 3, Kind::Number, 3}, {4, 1, Kind::Number, 4}}},
      {"a cell given twice keeps the later value",
       number(0, 0, 1) + label(0, 0, "b"),
       {{1, 1, Kind::Text, 0, "b"}}},
      {"records cut short are passed over",
       record(0x0203, cellHead(0, 0) + "\x01\x02") + record(0x00BD, "\x01") +
           record(0x0006, cellHead(0, 0)) +
           record(0x0204, cellHead(0, 0) + le16(50) + '\0' + "abc"),
       {}},
      {"column outside the grid",
       number(0, 256, 1) + number(65535, 255, 2),
       {{65536, 256, Kind::Number, 2}}},
      {"an embedded chart's records are not cells",
       record(0x0809, le16(0x0600) + le16(0x0020) + std::string(12, '\0')) + number(0, 0, 9) +
           record(0x000A, "") + number(0, 1, 1),
       {{1, 2, Kind::Number, 1}}},
  };
  // Every case gets the same two-string table in its globals, so labelSst index 1 reads "segundo".
  const std::string strings = sst({"primero", "segundo"});
  for (const Case& c : cases) {
    std::string error;
    auto book = readOne(c.records, strings, &error);
    // ASSERT inside the loop ends the whole test at the first case that fails to read.
    ASSERT_TRUE(book) << c.name << ": " << error;
    ASSERT_EQ(book->sheets.size(), 1u);
    EXPECT_EQ(book->sheets[0].name, "Hoja1");
    expectCells(book->sheets[0].cells, c.want, c.name);
  }
}

// The pieces of a record carried on in CONTINUE records.
std::string continued(std::uint16_t type, const std::vector<std::string>& pieces) {
  // pieces must hold at least one element, since pieces[0] is read unchecked.
  std::string s = record(type, pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) s += record(0x003C, pieces[i]);
  return s;
}

TEST(XlsStrings, StringsSplitAcrossContinueRecords) {
  // Placeholder counts; the real count for each case is written over them below.
  const std::string head = le32(5) + le32(5);
  // In the first case, xlString("abcdef").substr(0, 5) keeps the count 6, flag 0 and "ab". The
  // CONTINUE record then restarts with flag 1, so the other four characters are two bytes each. A
  // string that starts right at a boundary gets no extra flag byte.
  struct Case {
    const char* name;
    // In the last case, flag 0x0C comes with 2 formatting runs of 4 bytes ("12345678") and 6 bytes
    // of extra data, split as "EE" before the boundary and "FFFF" after. All of it is skipped, and
    // "next" starts right after.
    std::vector<std::string> pieces;
    std::vector<std::string> want;
  } cases[] = {
      {"split inside the characters, one-byte to two-byte",
       {head + xlString("abcdef").substr(0, 3 + 2),
        "\x01" + wideChars(u"cd\u20ACf") + xlString("z")},
       {"abcd\x80"
        "f",
        "z"}},
      {"split inside two-byte characters, on to one-byte",
       {head + le16(4) + "\x01" + wideChars(u"\u0152\u0153"), std::string("\x00", 1) + "xy"},
       {"\x8C\x9C"
        "xy"}},
      {"a string starting right at the continue record",
       {head + xlString("uno"), xlString("dos")},
       {"uno", "dos"}},
      {"rich runs and phonetic data crossing a boundary",
       {head + le16(2) + "\x0C" + le16(2) + le32(6) + "ab" + "12345678" + "EE",
        "FFFF" + xlString("next")},
       {"ab", "next"}},
  };
  for (const Case& c : cases) {
    std::string records;
    // One shared-string cell per expected string; row i points at string i.
    for (std::size_t i = 0; i < c.want.size(); ++i)
      records += labelSst(static_cast<int>(i), 0, static_cast<std::uint32_t>(i));
    // The table declares the strings it holds.
    std::vector<std::string> pieces = c.pieces;
    const auto count = static_cast<std::uint32_t>(c.want.size());
    // For example 2 for the first case, where the head said 5.
    pieces[0].replace(0, 8, le32(count) + le32(count));
    std::string error;
    auto book = readOne(records, continued(0x00FC, pieces), &error);
    ASSERT_TRUE(book) << c.name << ": " << error;
    std::vector<Expect> want;
    for (std::size_t i = 0; i < c.want.size(); ++i)
      want.push_back({static_cast<int>(i) + 1, 1, Kind::Text, 0, c.want[i]});
    expectCells(book->sheets[0].cells, want, c.name);
  }
}

TEST(XlsStrings, FormulaStringRecordCarriedOnInContinue) {
  // The STRING record declares 5 characters: "ab" one byte each, then a CONTINUE record with flag
  // 1 and three two-byte characters.
  const std::string records =
      formula(0, 0, special(0)) +
      continued(0x0207, {le16(5) + '\0' + "ab", "\x01" + wideChars(u"c\u20ACe")});
  auto book = readOne(records);
  ASSERT_TRUE(book);
  expectCells(book->sheets[0].cells,
              {{1, 1, Kind::Text, 0,
                "abc\x80"
                "e"}},
              "string");
}

TEST(XlsWorkbook, SheetsInOrderAndChartSheetsLeftOut) {
  // The middle sheet has kind 2, a chart, and is left out. The other two keep their order, and the
  // third sheet's one-byte name must equal text::ansi of the accented literal.
  auto book =
      readXls(xlsFile({{"Datos", number(0, 0, 1)}, {"Chart", "", 2}, {"Ma\xEDz", number(1, 1, 2)}}),
              nullptr);
  ASSERT_TRUE(book);
  ASSERT_EQ(book->sheets.size(), 2u);
  EXPECT_EQ(book->sheets[0].name, "Datos");
  EXPECT_EQ(book->sheets[1].name, text::ansi("Maíz"));
  expectCells(book->sheets[1].cells, {{2, 2, Kind::Number, 2}}, "second sheet");
}

TEST(XlsWorkbook, LargeStreamOutsideTheMiniStream) {
  std::string records;
  // 600 number records of 18 bytes (4 header, 6 cell head, 8 value) make 10800 bytes, past the
  // 4096-byte cutoff. So this stream takes regular sectors, while the 4-byte stream beside it
  // stays in the mini stream.
  for (int i = 0; i < 600; ++i) records += number(i, 0, i);
  const std::string stream = workbookStream({{"Big", records}});
  ASSERT_GT(stream.size(), 4096u);
  auto book = readXls(
      compoundFile({{"\x05SummaryInformation", "tiny"}, {"Workbook", stream}}).bytes, nullptr);
  ASSERT_TRUE(book);
  ASSERT_EQ(book->sheets[0].cells.size(), 600u);
  EXPECT_EQ(book->sheets[0].cells[599].number, 599);
}

TEST(XlsWorkbook, RefusedWorkbooksSayWhy) {
  const std::string ok = workbookStream({{"A", number(0, 0, 1)}});
  std::string wrongOffset = ok;
  // 4 + 16 skips the globals BOF (4-byte header, 16 data bytes), and 4 more skips the sheet
  // entry's header. That lands on the low byte of the entry's offset, so flipping 0x40 moves the
  // offset by 64 bytes.
  wrongOffset[4 + 16 + 4] ^= 0x40;  // the sheet's position in its entry
  struct Case {
    // Cutting 3 bytes leaves part of the final 4-byte EOF record, so a record runs past the end;
    // cutting 4 removes that EOF whole. The table cut off at its end declares 100 characters for a
    // 5-byte second string.
    const char* name;
    std::string file;
    const char* says;
  } cases[] = {
      {"not a compound file", "PK\x03\x04 not this", "not a compound file"},
      {"no workbook stream", compoundFile({{"Other", "x"}}).bytes, "no \"Workbook\" stream"},
      {"older format", compoundFile({{"Book", "x"}}).bytes, "BIFF8"},
      {"older version record",
       compoundFile({{"Workbook", workbookStream({{"A", ""}}, {}, 0x0500)}}).bytes, "BIFF8"},
      {"password", xlsFile({{"A", ""}}, record(0x002F, le16(1))), "password"},
      {"sheet position wrong", compoundFile({{"Workbook", wrongOffset}}).bytes,
       "sheet \"A\" is missing"},
      {"only a chart sheet", xlsFile({{"C", "", 2}}), "no worksheet"},
      {"stream not a record sequence", compoundFile({{"Workbook", "garbage!"}}).bytes, "damaged"},
      {"stream cut inside a record",
       compoundFile({{"Workbook", ok.substr(0, ok.size() - 3)}}).bytes,
       "a record runs past the end of the Workbook stream"},
      {"stream cut before the sheet's end",
       compoundFile({{"Workbook", ok.substr(0, ok.size() - 4)}}).bytes,
       "ends inside the cell records of the sheet \"A\""},
      {"shared string past the table", xlsFile({{"A", labelSst(0, 0, 7)}}, sst({"a"})),
       "refers to shared string 7"},
      {"shared string cut off at the end of the table",
       xlsFile({{"A", labelSst(0, 0, 0)}},
               record(0x00FC, le32(2) + le32(2) + xlString("ok") + le16(100) + '\0' + "short")),
       "runs past the end of its table"},
      {"huge declared counts",
       xlsFile({{"A", labelSst(0, 0, 1)}},
               record(0x00FC, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + xlString("a") + xlString("b"))),
       "declares 4294967295 strings and holds 2"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each refusal must name its reason; a substring of the message is matched.
    EXPECT_FALSE(readXls(c.file, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(XlsContainer, DamagedContainersAreRefusedNotFollowed) {
  std::string records;
  for (int i = 0; i < 600; ++i) records += number(i, 0, i);
  const std::string big = workbookStream({{"Big", records}});
  // The stream takes 22 regular sectors, 2 to 23, after the table in sector 0 and the directory in
  // sector 1; s is sector 2.
  const CompoundImage base = compoundFile({{"Workbook", big}});
  const std::uint32_t s = base.starts[0];
  struct Case {
    const char* name;
    // st is the stream's first sector. Sector 120 lies past the 24 sectors the file holds,
    // 0x00FFFFFF past the 128 table entries, and 0xFFFFFFFE ends the chain after two sectors.
    void (*damage)(CompoundImage&, std::uint32_t);
  } cases[] = {
      {"chain loops back", [](CompoundImage& im, std::uint32_t st) { setFat(im, st + 3, st); }},
      {"chain points at itself", [](CompoundImage& im, std::uint32_t st) { setFat(im, st, st); }},
      {"chain leaves the file",
       [](CompoundImage& im, std::uint32_t st) { setFat(im, st + 1, 120); }},
      {"chain index past the table",
       [](CompoundImage& im, std::uint32_t st) { setFat(im, st, 0x00FFFFFF); }},
      {"chain ends early",
       [](CompoundImage& im, std::uint32_t st) { setFat(im, st + 1, 0xFFFFFFFE); }},
      {"directory outside the file",
       [](CompoundImage& im, std::uint32_t) { put32(im.bytes, 0x30, 9999); }},
      {"directory loops",
       [](CompoundImage& im, std::uint32_t) { setFat(im, im.dirSector, im.dirSector); }},
      {"huge table count",
       [](CompoundImage& im, std::uint32_t) { put32(im.bytes, 0x2C, 0x7FFFFFFF); }},
      {"table sector outside the file",
       [](CompoundImage& im, std::uint32_t) { put32(im.bytes, 0x4C, 5000); }},
      {"bad sector size", [](CompoundImage& im, std::uint32_t) { im.bytes[0x1E] = 30; }},
      {"stream size past the file",
       [](CompoundImage& im, std::uint32_t) {
         // Directory entries are 128 bytes, so + 128 reaches the Workbook entry after the root,
         // and 0x78 is its size field.
         put32(im.bytes, 512 * (im.dirSector + 1) + 128 + 0x78, 0x7FFFFFFF);
       }},
      {"file cut short",
       [](CompoundImage& im, std::uint32_t) { im.bytes.resize(im.bytes.size() - 2000); }},
      {"only a header", [](CompoundImage& im, std::uint32_t) { im.bytes.resize(512); }},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy, so damage never adds up across cases.
    CompoundImage image = base;
    c.damage(image, s);
    std::string error;
    EXPECT_FALSE(readXls(image.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(XlsContainer, DamagedMiniStreamChainsAreRefused) {
  // One label record keeps the stream at 75 bytes, two 64-byte mini sectors chained by the first
  // mini-table entry.
  const std::string stream = workbookStream({{"A", label(0, 0, "x")}});
  ASSERT_LT(stream.size(), 4096u);
  const CompoundImage base = compoundFile({{"Workbook", stream}});
  ASSERT_TRUE(readXls(base.bytes, nullptr));
  // The mini table sits right after the directory sector.
  const std::size_t miniTable = 512 * (base.dirSector + 2);
  // 0 points the first piece back at itself, 50 lies past the two mini sectors, 0x00FFFFFF lies
  // past the table, and end-of-chain cuts the 75 bytes after 64.
  for (std::uint32_t bad : {0u, 50u, 0x00FFFFFFu, 0xFFFFFFFEu}) {
    CompoundImage image = base;
    put32(image.bytes, miniTable, bad);  // where the first piece leads
    EXPECT_FALSE(readXls(image.bytes, nullptr)) << bad;
  }
}

}  // namespace
}  // namespace sheetread

namespace sheetread {
namespace {

using namespace testing;

// More table sectors than the header lists: the rest are named in a chain of list sectors.
TEST(XlsContainer, TableSectorsListedBeyondTheHeader) {
  const CompoundImage base = compoundFile({{"Workbook", workbookStream({{"A", number(0, 0, 7)}})}});
  // Sector k sits at file offset 512 * (k + 1), so this is the index of the first sector appended
  // below.
  const auto firstSpare = static_cast<std::uint32_t>(base.bytes.size() / 512 - 1);
  // 110 tables need the 109 header slots plus 1 entry from the list sector, so its next pointer is
  // never followed. 300 need more than 109 + 127 = 236, so the next pointer is followed into a
  // loop or off the file.
  struct Case {
    const char* name;
    std::uint32_t tables;    // table sectors declared
    std::uint32_t listNext;  // where the list sector leads
    bool reads;
  } cases[] = {
      {"list ends", 110, 0xFFFFFFFE, true},
      {"list loops back to itself", 300, firstSpare, false},
      {"list runs off the file", 300, 0x00FFFFFF, false},
  };
  for (const Case& c : cases) {
    CompoundImage image = base;
    // 320 zero sectors give room for the list sector past the file's old end.
    image.bytes.append(512 * 320, '\0');
    put32(image.bytes, 0x2C, c.tables);
    for (int i = 0; i < 109; ++i) put32(image.bytes, 0x4C + 4 * i, 0);  // the same table, again
    // The header's list pointer leads to the first appended sector. That sector's first 127
    // entries all name table sector 0, and its last entry leads on.
    put32(image.bytes, 0x44, firstSpare);
    const std::size_t list = 512 * (firstSpare + 1);
    for (int i = 0; i < 127; ++i) put32(image.bytes, list + 4 * i, 0);
    put32(image.bytes, list + 4 * 127, c.listNext);
    auto book = readXls(image.bytes, nullptr);
    EXPECT_EQ(static_cast<bool>(book), c.reads) << c.name;
    if (book) {
      EXPECT_EQ(book->sheets[0].cells.at(0).number, 7);
    }
  }
}

}  // namespace
}  // namespace sheetread

namespace sheetread {
namespace {

using namespace testing;

// XF record with only the format id set.
std::string xf(int formatId) {
  return record(0x00E0, le16(0) + le16(formatId) + std::string(16, '\0'));
}
// FORMAT record: id, then the code as a one-byte string.
std::string format(int id, const std::string& code) {
  return record(0x041E, le16(id) + xlString(code));
}
// A cell record with a chosen style index in place of cellHead's 15.
std::string styled(std::uint16_t type, int r, int c, int xfIndex, const std::string& rest) {
  return record(type, le16(r) + le16(c) + le16(xfIndex) + rest);
}
// COLINFO: first and last 0-based column, width, style 15, flags, then a zero field; flag 1 hides
// the column, which reads back as width 0.
std::string colInfo(int first, int last, int width, int flags) {
  return record(0x007D, le16(first) + le16(last) + le16(width) + le16(15) + le16(flags) + le16(0));
}

TEST(XlsLayout, NumberFormatsWidthsAndMerges) {
  std::string globals = format(164, "$###,##0.0000") + format(166, "general") +
                        record(0x041E, le16(167) + xlString(wideChars(u"#,##0.00 \u20AC"), true));
  // Sixteen styles at format 0 fill indexes 0 to 15.
  for (int i = 0; i < 16; ++i) globals += xf(0);
  for (int id : {164, 10, 7, 166, 167, 2}) globals += xf(id);  // styles 16 to 21
  // The MULRK cells in row 2 use styles 18 and 21, formats 7 and 2; style 999 does not exist.
  // Blanks are kept only when their style has a format. So the blank with style 0, the 4-byte
  // blank record and the MULBLANK cells with styles 0 and 999 leave no cell, and the 4-byte
  // COLINFO is skipped too.
  const std::string records =
      styled(0x0203, 0, 0, 16, f64(1)) + styled(0x027E, 0, 1, 17, le32(2 << 2 | 2)) +
      record(0x00BD, le16(1) + le16(0) + le16(18) + le32(2 << 2 | 2) + le16(21) + le32(3 << 2 | 2) +
                         le16(1)) +
      styled(0x0203, 1, 2, 999, f64(4)) + styled(0x0203, 1, 3, 19, f64(5)) +
      styled(0x0203, 1, 4, 20, f64(6)) + styled(0x0201, 2, 0, 16, "") +
      styled(0x0201, 2, 1, 0, "") + record(0x0201, le16(2) + le16(2)) +
      record(0x00BE, le16(3) + le16(0) + le16(17) + le16(0) + le16(999) + le16(2)) +
      colInfo(1, 1, 9398, 0) + colInfo(3, 4, 2340, 0) + colInfo(6, 6, 3000, 1) +
      colInfo(254, 300, 2340, 0) + record(0x007D, le16(8) + le16(8)) +
      record(0x00E5, le16(5) + le16(4) + le16(4) + le16(0) + le16(2) + le16(2) + le16(0) + le16(4) +
                         le16(3) + le16(9) + le16(9) + le16(300) + le16(301));
  std::string error;
  const auto book = readOne(records, globals, &error);
  ASSERT_TRUE(book) << error;
  const SheetData& sheet = book->sheets[0];
  struct Expect {
    int row, col;
    Kind kind;
    std::string format;
  };
  const std::vector<Expect> want = {
      {1, 1, Kind::Number, "$###,##0.0000"},
      {1, 2, Kind::Number, "0.00%"},
      {2, 1, Kind::Number, ""},  // a currency id whose code depends on the locale
      {2, 2, Kind::Number, "0.00"},
      {2, 3, Kind::Number, ""},  // no such style
      {2, 4, Kind::Number, ""},  // "General" in another case
      {2, 5, Kind::Number, "#,##0.00 \x80"},
      {3, 1, Kind::Empty, "$###,##0.0000"},  // a blank kept for its format
      {4, 1, Kind::Empty, "0.00%"},
  };
  ASSERT_EQ(sheet.cells.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sheet.cells[i].row, want[i].row);
    EXPECT_EQ(sheet.cells[i].col, want[i].col);
    EXPECT_EQ(sheet.cells[i].kind, want[i].kind);
    EXPECT_EQ(sheet.cells[i].numberFormat, want[i].format);
  }
  // Columns are 1-based. COLINFO 254 to 300 yields only 255 and 256, the grid's last two columns,
  // and hidden column 7 has width 0.
  EXPECT_EQ(sheet.columnWidths,
            (std::vector<std::pair<int, double>>{
                {2, 36}, {4, 8.43}, {5, 8.43}, {7, 0}, {255, 8.43}, {256, 8.43}}));
  // Ranges are (first row, first column, last row, last column). The record declares 5 merges but
  // holds 3. The one with both corners reversed comes out as rows 1 to 3, columns 4 to 5; the one
  // past the last column is dropped; the list comes out by row.
  EXPECT_EQ(sheet.merges, (std::vector<Range>{{1, 4, 3, 5}, {5, 1, 5, 3}}));
}

}  // namespace
}  // namespace sheetread
