#pragma once
// Pictures read for embedding: PNG and JPEG files, with the size they are meant to show at.
#include <optional>
#include <string>
#include <string_view>

#include "platform/doc/model.h"

namespace doc {

// The picture in a file's bytes: its kind by its signature and its natural size (pixels at the
// resolution the file records, 96 dots an inch when it records none). nullopt with `error`
// set for anything else, a damaged header included.
std::optional<Picture> pictureOf(std::string bytes, std::string& error);
// Whether the bytes are a whole, undamaged PNG (every chunk in its place with a matching
// checksum, ending in IEND) or JPEG (well-formed segments, one frame header, image data ending
// in the end marker); false with `error` saying what is wrong.
bool wholePicture(std::string_view bytes, std::string& error);
// Reads the file at `path` (UTF-8) and answers pictureOf its bytes once wholePicture holds.
std::optional<Picture> readPicture(const std::string& path, std::string& error);

}  // namespace doc
