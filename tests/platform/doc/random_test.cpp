/*
 * Fuzz tests with fixed mt19937 seeds, so a failing run can be repeated. The first drives the
 * server through random typing, Home, page breaks and property puts, then requires every docx part
 * to parse with pugixml and the package to build. The second feeds random text to the number
 * readers and checks a few fixed conversions.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>

#include "driver.h"
#include "platform/doc/docx_parts.h"
#include "platform/doc/package.h"
#include "platform/doc/values.h"

namespace {

// Random calls with random values and texts never crash the server, and whatever they leave
// in the document still makes well-formed parts and a package.
TEST(Random, CallsAndTextsKeepTheDocumentWritable) {
  const char* puts[] = {"SELECTION.FONT.NAME",
                        "SELECTION.FONT.SIZE",
                        "SELECTION.FONT.BOLD",
                        "SELECTION.FONT.UNDERLINE",
                        "SELECTION.FONT.COLOR",
                        "SELECTION.FONT.COLORINDEX",
                        "SELECTION.PARAGRAPHFORMAT.ALIGNMENT",
                        "ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW",
                        "ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE",
                        "ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE",
                        "ACTIVEDOCUMENT.PAGESETUP.LEFTMARGIN"};
  // Values near the edges of the properties' ranges and of number parsing, some of which a step
  // below also corrupts by one byte.
  const char* seeds[] = {"1",
                         "0",
                         "-1",
                         "7",
                         "9",
                         "10",
                         "3",
                         "16",
                         "255",
                         "8388608",
                         "1e308",
                         "nan",
                         "-16777216",
                         " 12 ",
                         "True",
                         "x",
                         "",
                         "1.5",
                         "99999999999999999999"};
  std::mt19937 rng(20240607);
  // The length is below max, so max must not be zero. About one byte in four is a control byte
  // below 32, and the rest may be any byte.
  auto randomText = [&](std::size_t max) {
    std::string s(rng() % max, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 4 == 0 ? rng() % 32 : rng() % 256);
    return s;
  };
  for (int round = 0; round < 40; ++round) {
    doctest::Driver w;
    w.get("DOCUMENTS.ADD");
    for (int step = 0; step < 100; ++step) {
      switch (rng() % 5) {
        case 0:
          w.type(randomText(40));
          break;
        case 1:
          w.get("SELECTION.HOMEKEY", {ole::Value(6)});
          break;
        case 2:
          // 7 is the break type that the server tests show inserting a page break.
          w.get("SELECTION.INSERTBREAK", {ole::Value(7)});
          break;
        case 3:
          w.put(puts[rng() % std::size(puts)], randomText(12));
          break;
        default: {
          std::string v = seeds[rng() % std::size(seeds)];
          if (rng() % 3 == 0 && !v.empty()) v[rng() % v.size()] = static_cast<char>(rng());
          w.put(puts[rng() % std::size(puts)], v);
        }
      }
    }
    // docxParts yields pairs of part name and XML text, and load_string fails on XML that is not
    // well-formed.
    for (const auto& [name, xml] : doc::docxParts(w.document())) {
      pugi::xml_document d;
      ASSERT_TRUE(d.load_string(xml.c_str())) << name;
    }
    std::string error;
    ASSERT_TRUE(doc::docxBytes(w.document(), error)) << error;
  }
}

TEST(Random, NumberReadingNeverThrows) {
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string s(rng() % 24, '\0');
    // The alphabet literal has 25 characters, so the index never reaches its terminating NUL.
    for (char& c : s) c = "0123456789+-.eE xTrueFals"[rng() % 25];
    const auto n = doc::numberOf(ole::Value(s));
    if (n) {
      // A number that is returned must be finite, so overflowing text such as "1e999" must give
      // either no number or a finite one.
      EXPECT_TRUE(std::isfinite(*n)) << s;
    }
    (void)doc::integerOf(ole::Value(s));
  }
  EXPECT_EQ(doc::numberOf(ole::Value(" 12 ")), 12.0);
  EXPECT_EQ(doc::numberOf(ole::Value("true")), -1.0);
  EXPECT_FALSE(doc::numberOf(ole::Value("12x")));
  EXPECT_FALSE(doc::numberOf(ole::Value("")));
  EXPECT_FALSE(doc::numberOf(ole::Value()));
  EXPECT_EQ(doc::integerOf(ole::Value(2.5)), 2);
  EXPECT_EQ(doc::textOf(ole::Value(std::int64_t{-4})), "-4");
}

}  // namespace
