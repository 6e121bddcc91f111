#include "platform/runtime/real_compare.h"

#include <cmath>

namespace runtime {

namespace {
constexpr int kToleranceBits = 50;

int exponentOf(double x) {
  return x == 0.0 ? 0 : std::ilogb(x);
}
}  // namespace

bool realEqual(double a, double b) {
  if (a == b) return true;
  if (std::isnan(a) || std::isnan(b)) return false;
  const double difference = a - b;
  // Infinite operands, and finite ones so far apart that the difference overflows, differ.
  if (!std::isfinite(difference)) return false;
  const int reach = std::ilogb(difference) + kToleranceBits;
  return reach < exponentOf(a) || reach < exponentOf(b);
}

}  // namespace runtime
