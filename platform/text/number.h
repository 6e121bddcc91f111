#pragma once
// Text <-> number as the platform converts them, independent of the C locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Leading blanks skipped, optional sign, digits, optional "." and fraction, optional exponent;
// whatever follows is ignored; text with no number in it is 0. Out of range gives +-infinity.
double toNumber(std::string_view s);

// Integer targets keep the low bits of the value truncated toward zero (a BYTE of "300" is 44,
// of "-1" is 255); a non-finite value gives 0.
std::uint64_t lowBits(double value);
inline std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(lowBits(v));
}
inline std::int16_t toShort(double v) {
  return static_cast<std::int16_t>(lowBits(v));
}
inline std::int32_t toLong(double v) {
  return static_cast<std::int32_t>(lowBits(v));
}
inline std::uint8_t toByte(std::string_view s) {
  return toByte(toNumber(s));
}
inline std::int16_t toShort(std::string_view s) {
  return toShort(toNumber(s));
}
inline std::int32_t toLong(std::string_view s) {
  return toLong(toNumber(s));
}

// Number to text for automation values: plain decimal, "." point, no grouping, no exponent,
// at most 15 significant digits, trailing zeros of the fraction dropped ("0.3", "-12", "1500").
// Non-finite values give "#NUM!".
std::string numberText(double value);

std::string numberText(std::int64_t value);
inline std::string numberText(int value) {
  return numberText(static_cast<std::int64_t>(value));
}

// The same text written into a buffer of its own, for callers that make one per cell: no heap
// text is made for it.
class NumberChars {
 public:
  explicit NumberChars(double value);
  std::string_view view() const { return {chars_, size_}; }
  operator std::string_view() const { return view(); }

 private:
  // The longest text is a negative subnormal: "-0.", 323 zeros and 15 digits.
  char chars_[352];
  std::size_t size_ = 0;
};

}  // namespace text

namespace text {

// A finite value rounded half away from zero to `places` decimals, working on the value's
// shortest round-trip decimal form (so 2.675 rounds to 2.68, as the figure reads). The result
// holds the sign and the decimal digits of value * 10^places with no point and no leading
// zeros ("0" for zero, never "-0").
struct RoundedDecimal {
  bool negative = false;
  std::string digits;
};
RoundedDecimal roundDecimal(double value, int places);

}  // namespace text
