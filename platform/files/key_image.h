#pragma once
// The stored image of a key: the key's components at fixed width, laid out so that comparing
// two images byte by byte gives the key order (text without regard to case, descending
// components inverted). A record whose key fields are all zero or blank has no image and is in
// no entry of that key.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/files/layout.h"

namespace files {

std::optional<std::string> keyImage(const Layout& layout, const KeyDecl& key,
                                    std::span<const std::uint8_t> record);

// The image as if every component were present, even when all of them are zero or blank
// (where a positioning statement starts).
std::string keyImageAlways(const Layout& layout, const KeyDecl& key,
                           std::span<const std::uint8_t> record);

}  // namespace files
