#include "platform/doc/colors.h"

#include <array>

namespace doc {

namespace {

// Index i holds the colour of index i + 1.
constexpr std::array<std::uint32_t, 16> kIndexed{
    0x000000,  // black
    0xFF0000,  // blue
    0xFFFF00,  // turquoise
    0x00FF00,  // bright green
    0xFF00FF,  // pink
    0x0000FF,  // red
    0x00FFFF,  // yellow
    0xFFFFFF,  // white
    0x800000,  // dark blue
    0x808000,  // teal
    0x008000,  // green
    0x800080,  // violet
    0x000080,  // dark red
    0x008080,  // dark yellow
    0x808080,  // grey 50 %
    0xC0C0C0,  // grey 25 %
};

}  // namespace

std::optional<std::uint32_t> colorOfIndex(int index) {
  if (index < 1 || index > static_cast<int>(kIndexed.size())) return std::nullopt;
  return kIndexed[static_cast<std::size_t>(index - 1)];
}

int indexOfColor(std::uint32_t rgb) {
  for (std::size_t i = 0; i < kIndexed.size(); ++i)
    if (kIndexed[i] == rgb) return static_cast<int>(i + 1);
  return 0;
}

std::string hexOfColor(std::uint32_t rgb) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint32_t bytes[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
  std::string out;
  for (std::uint32_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

}  // namespace doc
