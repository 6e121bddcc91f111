/*
 * Feeds damaged copies of the fixture workbooks, and of workbooks built here, to the binary and
 * package readers over thousands of rounds. test_support::damage draws from a generator seeded
 * with a fixed number per test. Each round only requires that the reader either returns a workbook
 * or fails with a non-empty error. Some tests damage the whole file; others damage only the inner
 * stream or one XML part and rewrap it in a sound container, so the damage gets past the container
 * checks to the record and part readers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "biff_builder.h"
#include "platform/sheet/read/compound_file.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/sheet/read/zip_archive.h"
#include "tests/support/damage.h"
#include "zip_builder.h"

namespace sheetread {
namespace {

using namespace testing;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kRounds = 3000;

// binary picks readXls or readXlsx; each test passes its own rngSeed and so sees its own damage
// sequence.
void survives(const std::string& seed, bool binary, std::uint32_t rngSeed) {
  std::mt19937 rng(rngSeed);
  for (int i = 0; i < kRounds; ++i) {
    const std::string damaged = test_support::damage(seed, rng);
    std::string error;
    auto book = binary ? readXls(damaged, &error) : readXlsx(damaged, &error);
    if (!book) {
      // Failing is allowed; failing without saying why is not.
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(RandomInput, DamagedBinaryWorkbookFiles) {
  survives(slurp(std::string(SHEETREAD_DATA) + "/book.xls"), true, 1);
}

TEST(RandomInput, DamagedWorkbookStreams) {
  // Damage inside the stream itself, wrapped in a sound container, reaches the record reader.
  const std::string file = slurp(std::string(SHEETREAD_DATA) + "/book.xls");
  // Takes the Workbook stream out of the fixture so it can be damaged alone and rewrapped by
  // compoundFile.
  const auto stream = cfb::readStream(file, "Workbook", nullptr);
  ASSERT_TRUE(stream);
  std::mt19937 rng(2);
  for (int i = 0; i < kRounds; ++i) {
    const std::string damaged = test_support::damage(*stream, rng);
    std::string error;
    if (!readXls(compoundFile({{"Workbook", damaged}}).bytes, &error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(RandomInput, DamagedPackageFiles) {
  survives(slurp(std::string(SHEETREAD_DATA) + "/lo_book.xlsx"), false, 3);
}

TEST(RandomInput, DamagedPackageParts) {
  // Damage inside the unpacked XML reaches the part readers.
  const std::string file = slurp(std::string(SHEETREAD_DATA) + "/lo_book.xlsx");
  const ZipArchive zip(file);
  // Each named part must exist in the fixture, because the result of zip.read is dereferenced.
  Parts parts;
  for (const char* name :
       {"_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
        "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
    parts.push_back({name, *zip.read(name)});
  std::mt19937 rng(4);
  // 1000 rounds, a third of kRounds.
  for (int i = 0; i < kRounds / 3; ++i) {
    Parts damaged = parts;
    // Each round damages one uniformly chosen part and leaves the others intact.
    auto& part = damaged[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(rng)];
    part.second = test_support::damage(part.second, rng);
    std::string error;
    if (!readXlsx(zipOf(damaged), &error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(RandomInput, DamagedStylesWidthsAndMerges) {
  // A minimal package whose styles and first sheet hold a custom number format, styled cells,
  // column widths with a hidden column, and two merges, so the damage lands in those parsers.
  Parts parts = xlsxParts({{"A", ""}});
  addStyles(
      parts,
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="$###,##0.0000"/></numFmts>)"
      R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="10"/></cellXfs>)");
  setWorksheet(
      parts, 1,
      R"(<cols><col min="2" max="4" width="36.7109375"/><col min="6" max="6" hidden="1"/></cols>)"
      R"(<sheetData><row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"/></row></sheetData>)"
      R"(<mergeCells count="2"><mergeCell ref="A5:C5"/><mergeCell ref="D1:E3"/></mergeCells>)");
  std::mt19937 rng(5);
  for (int i = 0; i < kRounds / 3; ++i) {
    Parts damaged = parts;
    // Odd rounds damage the styles part, even rounds the first worksheet; both parts must exist
    // for the dereference below.
    const std::string target = i % 2 ? "xl/styles.xml" : "xl/worksheets/sheet1.xml";
    auto& part = *std::find_if(damaged.begin(), damaged.end(),
                               [&](const auto& p) { return p.first == target; });
    part.second = test_support::damage(part.second, rng);
    std::string error;
    if (!readXlsx(zipOf(damaged), &error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace sheetread
