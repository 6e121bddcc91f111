#include <gtest/gtest.h>

#include <random>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace {

TEST(Cp1252, RoundTripsSpanishLettersAndPunctuation) {
  for (const char* utf8 : {"ñ", "ó", "»", "Maíz molido", "€ 1.000", "Š œ Ÿ"}) {
    const std::string ansi = text::fromUtf8(utf8);
    EXPECT_EQ(text::toUtf8(ansi), utf8);
  }
  EXPECT_EQ(text::fromUtf8("ñ"), "\xF1");
  EXPECT_EQ(text::fromUtf8("»"), "\xBB");
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(text::fromUtf8("a\xE2\x82"), "a??");   // cut sequence
  EXPECT_EQ(text::fromUtf8("\xC3\x28"), "?(");     // bad continuation
  EXPECT_EQ(text::fromUtf8("\xE4\xB8\xAD"), "?");  // CJK
  EXPECT_EQ(text::fromUtf8("\xF0\x9F\x98\x80x"), "?x");
  EXPECT_EQ(text::fromUtf8("\xC0\x80"), "??");  // overlong NUL
}

TEST(Cp1252, UpperCaseTable) {
  EXPECT_EQ(text::upper(text::ansi("maíz ñandú")), text::ansi("MAÍZ ÑANDÚ"));
  EXPECT_EQ(text::upper('\xF7'), '\xF7');
  EXPECT_EQ(text::upper('\xFF'), '\x9F');
  EXPECT_EQ(text::upper('\x9A'), '\x8A');
  EXPECT_EQ(text::upper('\xDF'), '\xDF');
}

TEST(Cp1252, FixedAndClip) {
  EXPECT_EQ(text::fixed("abc", 5), "abc  ");
  EXPECT_EQ(text::fixed("abcdef", 3), "abc");
  EXPECT_EQ(text::clip("ab c  "), "ab c");
  EXPECT_EQ(text::clip("   "), "");
}

TEST(Number, TextToNumberAsThePlatformReadsIt) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {{"", 0},       {"abc", 0},    {"  12", 12},    {"-1", -1},         {"+3.5x", 3.5},
               {"1e3", 1000}, {"1e", 1},     {"2.5E-1", .25}, {".5", .5},         {"5.", 5},
               {"-.", 0},     {"12abc", 12}, {" - 3", 0},     {"1e999", INFINITY}};
  for (const auto& c : cases) EXPECT_EQ(text::toNumber(c.in), c.out) << c.in;
  // Beyond the range of a double: the magnitude, not the look of the text, decides.
  const std::string zeros(400, '0');
  struct Far {
    std::string in;
    double out;
  } far[] = {{"0." + zeros + "1", 0},
             {"1" + zeros + "e-5", INFINITY},
             {"1e-400", 0},
             {"-1e400", -INFINITY},
             {"-0." + zeros + "7e+9", -0.0},
             {"1" + zeros, INFINITY},
             {"0.001e-99999999999999999999", 0}};
  for (const auto& c : far) EXPECT_EQ(text::toNumber(c.in), c.out) << c.in.size();
}

TEST(Number, IntegerTargetsKeepTheirLowBits) {
  EXPECT_EQ(text::toByte("300"), 44);
  EXPECT_EQ(text::toByte("-1"), 255);
  EXPECT_EQ(text::toByte("277"), 21);
  EXPECT_EQ(text::toByte("256"), 0);
  EXPECT_EQ(text::toByte("abc"), 0);
  EXPECT_EQ(text::toShort("40000"), -25536);
  EXPECT_EQ(text::toLong("1e999"), 0);
  EXPECT_EQ(text::toByte("2.9"), 2);
}

TEST(Number, AutomationNumberText) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {12, "12"},
               {-12.5, "-12.5"},
               {0.1 + 0.2, "0.3"},
               {1500, "1500"},
               {1e20, "100000000000000000000"},
               {1.5e-7, "0.00000015"},
               {123456789012345678.0, "123456789012346000"},
               {NAN, "#NUM!"}};
  for (const auto& c : cases) EXPECT_EQ(text::numberText(c.in), c.out) << c.in;
}

TEST(Number, RoundDecimalHalfAwayFromZeroOnTheShortestForm) {
  struct Case {
    double in;
    int places;
    bool negative;
    const char* digits;
  } cases[] = {{2.675, 2, false, "268"}, {-2.675, 2, true, "268"},      {0.004, 2, false, "0"},
               {-0.004, 2, false, "0"},  {999.995, 2, false, "100000"}, {1234.5, 0, false, "1235"},
               {0.5, 0, false, "1"},     {1e-20, 4, false, "0"}};
  for (const auto& c : cases) {
    const auto r = text::roundDecimal(c.in, c.places);
    EXPECT_EQ(r.negative, c.negative) << c.in;
    EXPECT_EQ(r.digits, c.digits) << c.in;
  }
}

TEST(Number, ArbitraryBytesNeverCrash) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string s(rng() % 24, '\0');
    for (char& c : s) c = "0123456789+-.eE x\xff"[rng() % 18];
    (void)text::toNumber(s);
    (void)text::fromUtf8(s);
    (void)text::numberText(text::toNumber(s));
  }
}

}  // namespace
