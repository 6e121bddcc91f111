/*
 * Tests the text helpers. They convert between UTF-8 and a single-byte code page, upper-case text,
 * pad and clip it, read numbers and integers out of text, and write numbers as plain decimal text.
 * The number tests pin the edge cases: reading stops at the first unusable character, magnitudes
 * run beyond the range of a double, output is held to 15 significant digits, and rounding goes
 * half away from zero. The last test feeds random bytes to check that nothing crashes.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace {

TEST(Cp1252, RoundTripsSpanishLettersAndPunctuation) {
  // Each letter and sign must survive the trip to one byte and back unchanged.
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
  // Characters with no upper-case form stay as they are.
  EXPECT_EQ(text::upper('\xF7'), '\xF7');
  EXPECT_EQ(text::upper('\xFF'), '\x9F');
  EXPECT_EQ(text::upper('\x9A'), '\x8A');
  EXPECT_EQ(text::upper('\xDF'), '\xDF');
}

TEST(Cp1252, FixedAndClip) {
  // fixed pads with spaces or cuts to the width. clip drops trailing spaces but keeps the inner
  // ones.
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
  // Leading spaces are skipped, and the longest numeric prefix is read. For example, "+3.5x" gives
  // 3.5, and "1e" gives 1 because the exponent has no digits. " - 3" gives 0 because a space
  // follows the sign. "1e999" overflows to infinity.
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
  // The inputs run past 400 characters, so a failure reports only their length.
  for (const auto& c : far) EXPECT_EQ(text::toNumber(c.in), c.out) << c.in.size();
}

TEST(Number, IntegerTargetsKeepTheirLowBits) {
  // Integer targets keep the low bits of the truncated value. 300-256 gives 44, -1 gives 255,
  // 277-256 gives 21, and 2.9 gives 2. For toShort, 40000-65536 gives -25536. For toLong, an
  // infinite value gives 0.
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
  // The output never uses an exponent and keeps 15 significant digits. So 0.1+0.2 prints as 0.3,
  // and 123456789012345678 prints as 123456789012346 followed by zeros. -0 prints as 0, and NaN
  // prints as "#NUM!".
  for (const auto& c : cases) EXPECT_EQ(text::numberText(c.in), c.out) << c.in;
}

// The buffer form and the text form agree, whole numbers near the 15-digit edge take the
// digit path they need, and the extremes fit the buffer.
TEST(Number, NumberCharsAtTheEdges) {
  struct Case {
    double in;
    std::string out;
  } cases[] = {{999999999999999.0, "999999999999999"},
               {-999999999999999.0, "-999999999999999"},
               {1e15, "1000000000000000"},
               {1e15 + 2, "1000000000000000"},
               {123456789012345.6, "123456789012346"},
               {0.000123, "0.000123"},
               // up to four decimals and 15 digits, and just beyond
               {0.37, "0.37"},
               {-0.02, "-0.02"},
               {0.0001, "0.0001"},
               {0.00015, "0.00015"},
               {12345678901.2345, "12345678901.2345"},
               {123456789012.3456, "123456789012.346"},
               // the shortest form is a 15-digit midpoint; the value itself lies below it
               {0.1234567890123455, "0.123456789012345"},
               {-0.1234567890123455, "-0.123456789012345"},
               {99999.99999999999, "100000"},
               {1234567.8901234567, "1234567.89012346"},
               // a subnormal value has fewer digits of its own than the text shows
               {7.3713030335399493e-311, "0." + std::string(310, '0') + "737130303353995"},
               {-7.0, "-7"},
               {1e300 * 1e10, "#NUM!"}};
  for (const auto& c : cases) {
    // The buffer class and the string function must give the same text for every case.
    EXPECT_EQ(text::NumberChars(c.in).view(), c.out) << c.in;
    EXPECT_EQ(text::numberText(c.in), c.out) << c.in;
  }
  // Sign plus 309 integer digits is 310 characters, the longest output for a finite value.
  const std::string largest(text::NumberChars(-1.7976931348623157e308).view());
  EXPECT_EQ(largest.size(), 310u);
  EXPECT_EQ(largest.substr(0, 16), "-179769313486232");
  // The smallest subnormal comes to "-0.", then 323 zeros, then 15 digits, which is 341
  // characters.
  const std::string smallest(text::NumberChars(-4.9406564584124654e-324).view());
  EXPECT_EQ(smallest, "-0." + std::string(323, '0') + "494065645841247");
}

// Over many values of every magnitude: plain decimal, no superfluous zeros, and the value of
// the text is the value rounded to 15 significant digits.
TEST(Number, NumberCharsIsTheFifteenDigitValue) {
  // The fixed seed makes every run draw the same values.
  std::mt19937_64 random(20261217);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random);
    // Every fourth value has at most three decimals, as in 1234.568. The rest range over 10^-30 to
    // 10^30.
    const double value =
        i % 4 == 0 ? std::round(mantissa * 1e6) / 1e3 : mantissa * std::pow(10.0, exponent(random));
    const std::string got(text::NumberChars(value).view());
    ASSERT_EQ(got.find_first_of("eE+"), std::string::npos) << got;
    const bool fraction = got.find('.') != std::string::npos;
    if (fraction) {
      // Any fraction must end in a nonzero digit.
      ASSERT_NE(got.back(), '0') << got;
    }
    // Digits are counted from the first nonzero one, so the zeros in "0.000" do not count.
    std::size_t significant = 0;
    bool leading = true;
    for (const char c : got) {
      if (c < '0' || c > '9') continue;
      if (c != '0') leading = false;
      if (!leading) ++significant;
    }
    // Whole numbers can carry trailing zeros past 15 digits, as 1e20 does, so the limit is checked
    // only when there is a fraction.
    if (fraction) {
      ASSERT_LE(significant, 15u) << got;
    }
    char rounded[40];
    // Scientific form with precision 14 gives 15 significant digits, correctly rounded. Reading
    // both texts back compares values, not spellings.
    const auto end =
        std::to_chars(rounded, rounded + sizeof rounded, value, std::chars_format::scientific, 14)
            .ptr;
    double expected = 0, read = 0;
    std::from_chars(rounded, end, expected);
    std::from_chars(got.data(), got.data() + got.size(), read);
    ASSERT_EQ(read, expected) << got;
  }
}

// roundDecimal returns a sign and the rounded digits with no decimal point. 2.675 at two places
// gives "268", meaning 2.68, although the stored double lies just below 2.675, because rounding
// works on the shortest form. A result of zero, as from -0.004, is not negative. 999.995 gives
// "100000", meaning 1000.00.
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
    // Strings up to 23 characters are drawn from 18 characters, including one byte that is not
    // ASCII. Passing means only that nothing crashes.
    std::string s(rng() % 24, '\0');
    for (char& c : s) c = "0123456789+-.eE x\xff"[rng() % 18];
    (void)text::toNumber(s);
    (void)text::fromUtf8(s);
    (void)text::numberText(text::toNumber(s));
  }
}

}  // namespace
