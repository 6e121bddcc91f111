#pragma once
// DECIMAL fields: packed decimal of L bytes holding 2L-1 digits, the last `places` of them
// after the point, two digits a byte, high half-byte first. The first byte's high half-byte is
// the sign: 0 positive, any other value negative. Negatives are written with kNegativeSign.
#include <cstdint>
#include <optional>
#include <span>

namespace runtime {

inline constexpr std::uint8_t kNegativeSign = 0xF;

// The stored value as an integer scaled by 10^places. A digit half-byte above 9 reads as 9,
// so a damaged field still decodes to a bounded value; a field longer than 9 bytes saturates.
std::int64_t decodeDecimalScaled(std::span<const std::uint8_t> field);
double decodeDecimal(std::span<const std::uint8_t> field, int places);

// Writes a scaled value; false (and the field untouched) when it needs more than 2L-1 digits.
bool encodeDecimalScaled(std::int64_t scaled, std::span<std::uint8_t> field);
// Rounds half away from zero to `places` first; false for a value that does not fit or is
// not finite.
bool encodeDecimal(double value, std::span<std::uint8_t> field, int places);

// value * 10^places rounded as encodeDecimal rounds it; nullopt when it leaves int64.
std::optional<std::int64_t> scaleDecimal(double value, int places);

}  // namespace runtime
