#pragma once
// Font colours: RGB values with red in the low byte, the sixteen numbered colours of the
// colour-index interface, and the RRGGBB form the document file stores.
#include <cstdint>
#include <optional>
#include <string>

namespace doc {

// The value the colour interface uses for the automatic colour.
inline constexpr std::int64_t kAutomaticColor = -16777216;

// Colour index 1..16 to its RGB; nullopt for 0 (automatic) and for unknown indexes.
std::optional<std::uint32_t> colorOfIndex(int index);
// The index of an RGB among the sixteen, 0 when it is none of them.
int indexOfColor(std::uint32_t rgb);
// "RRGGBB" in upper-case hex for the file.
std::string hexOfColor(std::uint32_t rgb);

}  // namespace doc
