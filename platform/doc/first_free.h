#pragma once
// Writing a new file under the first free numbered name (Name1.ext, Name2.ext ...): the name
// is taken only once the whole content is on the disk, and no existing file is ever replaced,
// even one created meanwhile.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output/output.h"

namespace doc {

// The path written, or nullopt with `error` set (the step that failed and its reason).
std::optional<std::filesystem::path> writeFirstFree(const std::filesystem::path& folder,
                                                    std::string_view stem, std::string_view ext,
                                                    std::string_view bytes, std::string& error);
std::optional<std::filesystem::path> writeFirstFree(const std::filesystem::path& folder,
                                                    std::string_view stem, std::string_view ext,
                                                    const output::Fill& fill, std::string& error);

}  // namespace doc
