#pragma once
// The compound-file container that holds the binary workbook: a small file system of
// sectors chained through an allocation table. Damaged files are refused, never followed
// into a loop or outside the file.
#include <optional>
#include <string>
#include <string_view>

namespace sheetread::cfb {

inline constexpr std::string_view kMagic{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// The bytes of the stream called `name` (ASCII, letter case ignored) anywhere in the
// container, or nullopt with the reason in `error`.
std::optional<std::string> readStream(std::string_view file, std::string_view name,
                                      std::string* error);

}  // namespace sheetread::cfb
