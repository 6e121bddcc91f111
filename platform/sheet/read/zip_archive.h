#pragma once
// Read-only access to the parts of a ZIP package held in memory.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sheetread {

struct ZipError {
  std::string reason;
};

class ZipArchive {
 public:
  // Throws ZipError when the bytes are no readable ZIP package. The bytes must outlive this.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // A part by name (letter case ignored, as package part names compare); nullopt when the
  // package has no such part. Throws ZipError when the part cannot be unpacked, or would
  // unpack to more than `limit` bytes or to more than `ratio` times its packed size (told
  // before unpacking from the sizes the package declares, and again as the data arrives,
  // since those need not be true).
  std::optional<std::string> read(const std::string& name,
                                  std::size_t limit = std::size_t{512} << 20,
                                  std::uint64_t ratio = UINT64_MAX) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace sheetread
