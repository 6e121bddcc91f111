/*
 * Builds wider little-endian integers from narrower ones, lowest address first. f64 reads the 64
 * bits as an IEEE double through bit_cast.
 */
#pragma once
// Little-endian field access for the binary readers. Callers check the bounds first.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sheetread::bytes {

// No check is made here: at plus the field's size must not exceed s.size().
inline std::uint8_t u8(std::string_view s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]);
}
inline std::uint16_t u16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(u8(s, at) | (u8(s, at + 1) << 8));
}
inline std::uint32_t u32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(u16(s, at)) |
         (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}
inline std::uint64_t u64(std::string_view s, std::size_t at) {
  return static_cast<std::uint64_t>(u32(s, at)) |
         (static_cast<std::uint64_t>(u32(s, at + 4)) << 32);
}
inline double f64(std::string_view s, std::size_t at) {
  return std::bit_cast<double>(u64(s, at));
}

}  // namespace sheetread::bytes
