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
// Reads the file at `path` (UTF-8) and answers pictureOf its bytes.
std::optional<Picture> readPicture(const std::string& path, std::string& error);

}  // namespace doc
