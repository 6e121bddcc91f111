/*
 * Tests the packed decimal fields of runtime::encodeDecimal and decodeDecimal. The top half-byte
 * of the first byte holds the sign and every other half-byte holds one digit, so n bytes hold 2n-1
 * digits, scaled by the given number of decimal places. The Scaled forms work on that integer
 * directly. Encoding writes 0xF as the sign of a negative value and refuses a value that does not
 * fit, leaving the field as it was. Decoding takes any bytes and saturates when a field holds more
 * digits than int64 can.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/runtime/decimal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Decimal, KnownVectors) {
  struct Case {
    double value;
    int places;
    Bytes bytes;
  } cases[] = {{100.00, 2, {0x01, 0x00, 0x00}}, {999.99, 2, {0x09, 0x99, 0x99}},
               {1.000, 3, {0x00, 0x10, 0x00}},  {-1.5, 2, {0xF0, 0x01, 0x50}},
               {0, 2, {0x00, 0x00, 0x00}},      {12.5, 4, {0x00, 0x00, 0x12, 0x50, 0x00}}};
  for (const auto& c : cases) {
    // Filled with 0xAA so every byte has to be written by the encoder.
    Bytes field(c.bytes.size(), 0xAA);
    ASSERT_TRUE(runtime::encodeDecimal(c.value, field, c.places)) << c.value;
    EXPECT_EQ(field, c.bytes) << c.value;
    // Worked case: -1.5 with 2 places is -150, stored as sign 0xF and then the digits 0, 0, 1, 5,
    // 0.
    EXPECT_DOUBLE_EQ(runtime::decodeDecimal(c.bytes, c.places), c.value);
  }
}

TEST(Decimal, AnyNonZeroSignHalfByteReadsNegative) {
  for (int sign = 1; sign < 16; ++sign) {
    // Sign half-bytes 1 to 15 over the digits 10000 all decode as -10000.
    const Bytes field{static_cast<std::uint8_t>(sign << 4 | 0x01), 0x00, 0x00};
    EXPECT_EQ(runtime::decodeDecimalScaled(field), -10000) << sign;
  }
}

TEST(Decimal, ValuesThatDoNotFitAreRefusedAndLeaveTheField) {
  Bytes field{0x01, 0x23, 0x45};
  // Three bytes hold five digits, so 1000.00, which is 100000 once scaled, does not fit; NaN and
  // infinity are refused as well.
  EXPECT_FALSE(runtime::encodeDecimal(1000.00, field, 2));
  EXPECT_FALSE(runtime::encodeDecimal(-1000.00, field, 2));
  EXPECT_FALSE(runtime::encodeDecimal(NAN, field, 2));
  EXPECT_FALSE(runtime::encodeDecimal(INFINITY, field, 2));
  EXPECT_EQ(field, (Bytes{0x01, 0x23, 0x45}));
  // Rounding comes before the fit check: 999.994 becomes 99999 and fits.
  EXPECT_TRUE(runtime::encodeDecimal(999.994, field, 2));
  EXPECT_EQ(field, (Bytes{0x09, 0x99, 0x99}));
  EXPECT_FALSE(runtime::encodeDecimal(999.995, field, 2));  // rounds to 1000.00
}

TEST(Decimal, RoundTripsAcrossWidths) {
  std::mt19937_64 rng(3);
  for (int len = 1; len <= 7; ++len) {
    std::int64_t limit = 1;
    // limit is 10^(2len-1), one past the largest value the field holds, so v ranges from
    // -(limit-1) to limit-1.
    for (int d = 0; d < 2 * len - 1; ++d) limit *= 10;
    for (int i = 0; i < 500; ++i) {
      const std::int64_t v = static_cast<std::int64_t>(rng() % (2 * limit - 1)) - (limit - 1);
      Bytes field(static_cast<std::size_t>(len));
      ASSERT_TRUE(runtime::encodeDecimalScaled(v, field));
      EXPECT_EQ(runtime::decodeDecimalScaled(field), v);
    }
  }
}

TEST(Decimal, FieldsWiderThanInt64Saturate) {
  const Bytes wide(12, 0x99);  // 23 nines, negative
  EXPECT_EQ(runtime::decodeDecimalScaled(wide), -std::numeric_limits<std::int64_t>::max());
  // 23 digits with 3 places: the double decode keeps the magnitude while the integer form
  // saturates.
  EXPECT_DOUBLE_EQ(runtime::decodeDecimal(wide, 3), -99999999999999999999.999);
  Bytes positive(10, 0x00);
  positive[9] = 0x25;
  // A wide field with few digits decodes exactly, because leading zero bytes add nothing.
  EXPECT_EQ(runtime::decodeDecimalScaled(positive), 25);
  EXPECT_DOUBLE_EQ(runtime::decodeDecimal(positive, 1), 2.5);
}

TEST(Decimal, ArbitraryBytesDecodeWithinBounds) {
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    // At most 9 bytes gives at most 17 digits, so every decode must stay below 10^18, even when
    // half-bytes are above 9.
    Bytes field(1 + rng() % 9);
    for (auto& b : field) b = static_cast<std::uint8_t>(rng());
    const auto v = runtime::decodeDecimalScaled(field);
    EXPECT_LT(v < 0 ? -v : v, 1000000000000000000LL);
  }
}

}  // namespace
