/*
 * Thin front for output::createFirstFree. The byte overload wraps the bytes with output::bytes and
 * passes them to the Fill overload. That overload turns a failed outcome into its message in
 * `error` and otherwise returns the path that was created.
 */
#include "platform/doc/first_free.h"

#include "platform/output/output.h"

namespace doc {

std::optional<std::filesystem::path> writeFirstFree(const std::filesystem::path& folder,
                                                    std::string_view stem, std::string_view ext,
                                                    std::string_view bytes, std::string& error) {
  return writeFirstFree(folder, stem, ext, output::bytes(bytes), error);
}

std::optional<std::filesystem::path> writeFirstFree(const std::filesystem::path& folder,
                                                    std::string_view stem, std::string_view ext,
                                                    const output::Fill& fill, std::string& error) {
  output::Outcome out = output::createFirstFree(folder, stem, ext, fill);
  if (!out) {
    // The failure's own message is the caller's only account of which step failed; nullopt alone
    // tells them nothing.
    error = out.failure->message();
    return std::nullopt;
  }
  return std::move(out.path);
}

}  // namespace doc
