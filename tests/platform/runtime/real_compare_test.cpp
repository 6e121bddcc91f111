/*
 * Tests runtime::realEqual and realNotEqual against a table. Each pair is tried in both orders, so
 * the comparison must be symmetric, and realNotEqual must be its exact negation, NaN included. The
 * table puts the edge of equality at a difference of 2^-50 times the magnitude, with zero treated
 * like magnitude 1. At 1, a gap of kTiny is unequal and half of it is equal; at 1024, the same
 * holds for 1024·kTiny and 512·kTiny.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/real_compare.h"

namespace {

// 2^-50 is the relative gap the table treats as just large enough to be unequal.
const double kTiny = std::ldexp(1.0, -50);
const double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to everything, itself included, while two infinities of the same sign
// compare equal.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RealCompare, EqualityTable) {
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {
      {0.0, 0.0, true},
      {0.0, -0.0, true},
      {kTiny, 0.0, false},
      {0.0, kTiny, false},
      {-kTiny, 0.0, false},
      {std::nextafter(kTiny, 0.0), 0.0, true},
      {0.0, -std::nextafter(kTiny, 0.0), true},
      {1e-20, 0.0, true},
      {std::numeric_limits<double>::denorm_min(), 0.0, true},
      {1.0, std::nextafter(1.0, 2.0), true},
      {1.0, std::nextafter(1.0, 0.0), true},
      {1e300, std::nextafter(1e300, kInf), true},
      {-7.25, std::nextafter(-7.25, 0.0), true},
      {1.0, 1.0 + kTiny, false},
      {1.0, 1.0 + kTiny / 2, true},
      {1024.0, 1024.0 + 1024.0 * kTiny, false},
      {1024.0, 1024.0 + 512.0 * kTiny, true},
      {0.1 + 0.2, 0.3, true},
      {1.0, 2.0, false},
      {1.0, -1.0, false},
      {1e308, -1e308, false},
      {kInf, kInf, true},
      {kInf, -kInf, false},
      {kInf, 1e308, false},
      {kNaN, kNaN, false},
      {kNaN, 0.0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::realEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(runtime::realEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    EXPECT_EQ(runtime::realNotEqual(c.a, c.b), !c.equal);
  }
}

}  // namespace
