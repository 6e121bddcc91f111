#pragma once
// REAL equality as the platform compares doubles: a difference that is small relative to
// either operand is ignored. Ordering (<, >) stays the exact comparison of the language.
namespace runtime {

// True when a and b are equal, or when their difference d satisfies
// ilogb(d) + 50 < ilogb(x) for at least one operand x, a zero operand counting as 1.0. So any
// value below 2^-50 in magnitude equals zero, and values a last bit apart are equal.
// NaN equals nothing; an infinity equals only itself.
bool realEqual(double a, double b);
inline bool realNotEqual(double a, double b) {
  return !realEqual(a, b);
}

}  // namespace runtime
