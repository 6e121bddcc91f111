/*
 * Reads and writes packed decimal fields. forEachDigit walks the half-bytes, and the decoders fold
 * the digits into an int64 or a double. The encoders first round a double to a scaled integer,
 * then lay its digits out from right to left into a side buffer.
 */
#include "platform/runtime/decimal.h"

#include <cmath>
#include <limits>

#include "platform/text/number.h"

namespace runtime {

namespace {

// Calls add(digit) for each of the field's 2L-1 digits, first to last.
template <typename Add>
void forEachDigit(std::span<const std::uint8_t> field, Add add) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    const int hi = field[i] >> 4;
    const int lo = field[i] & 0xF;
    if (i > 0) add(hi > 9 ? 9 : hi);
    add(lo > 9 ? 9 : lo);
  }
}

bool isNegative(std::span<const std::uint8_t> field) {
  return !field.empty() && (field[0] >> 4) != 0;
}

}  // namespace

std::int64_t decodeDecimalScaled(std::span<const std::uint8_t> field) {
  // Fields of ten bytes and more hold more digits than int64 does: those saturate.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  forEachDigit(field,
               [&](int digit) { value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit; });
  return isNegative(field) ? -value : value;
}

double decodeDecimal(std::span<const std::uint8_t> field, int places) {
  // Up to 9 bytes (17 digits) the integer path is exact; longer fields are summed as a double,
  // which does not saturate but keeps only about 15 to 17 significant digits.
  if (field.size() <= 9) {
    return static_cast<double>(decodeDecimalScaled(field)) / std::pow(10.0, places);
  }
  double value = 0;
  forEachDigit(field, [&](int digit) { value = value * 10 + digit; });
  value /= std::pow(10.0, places);
  return isNegative(field) ? -value : value;
}

bool encodeDecimalScaled(std::int64_t scaled, std::span<std::uint8_t> field) {
  if (field.empty() || field.size() > 9) return false;  // 2L-1 <= 17 digits fit int64
  const bool negative = scaled < 0;
  // The negation is done in unsigned arithmetic, so the most negative int64 also gets a magnitude.
  std::uint64_t magnitude = negative
                                ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(scaled)
                                : static_cast<std::uint64_t>(scaled);
  const std::size_t digitCount = 2 * field.size() - 1;
  std::uint8_t out[9] = {};
  for (std::size_t d = 0; d < digitCount; ++d) {
    const auto digit = static_cast<std::uint8_t>(magnitude % 10);
    magnitude /= 10;
    // Digit d counted from the right: byte L-1-(d+1)/2, low half-byte when d is even.
    const std::size_t pos = digitCount - 1 - d;  // from the left, 0 = the first byte's low half
    // For L=2 (3 digits), 123 puts 3 in byte 1's low half, 2 in its high half and 1 in byte 0's
    // low half, giving 0x01 0x23.
    const std::size_t byte = (pos + 1) / 2;
    if ((pos + 1) % 2 == 0) {
      out[byte] |= static_cast<std::uint8_t>(digit << 4);
    } else {
      out[byte] |= digit;
    }
  }
  // Digits left over mean the value needs more than 2L-1 digits; the field is still untouched
  // because out was built on the side.
  if (magnitude != 0) return false;
  if (negative) out[0] |= static_cast<std::uint8_t>(kNegativeSign << 4);
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = out[i];
  return true;
}

std::optional<std::int64_t> scaleDecimal(double value, int places) {
  if (!std::isfinite(value)) return std::nullopt;
  const auto rounded = text::roundDecimal(value, places);
  // 18 digits stay below int64's maximum, so the loop below cannot overflow.
  if (rounded.digits.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : rounded.digits) v = v * 10 + (c - '0');
  return rounded.negative ? -v : v;
}

bool encodeDecimal(double value, std::span<std::uint8_t> field, int places) {
  const auto scaled = scaleDecimal(value, places);
  return scaled && encodeDecimalScaled(*scaled, field);
}

}  // namespace runtime
