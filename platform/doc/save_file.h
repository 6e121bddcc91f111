#pragma once
// Writing a file in one piece at a given path: a temporary file beside it, flushed, then
// renamed over the name, so that a reader sees the old file or the whole new one.
#include <filesystem>
#include <string>
#include <string_view>

namespace doc {

// False with `error` set; the target is then as it was. A target that exists and is not a
// regular file is refused. A replaced file keeps its mode.
bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string& error);

}  // namespace doc
