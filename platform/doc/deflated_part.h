#pragma once
// A part of the package deflated once, as it is written, and kept aside until the archive
// copies it in: the archive needs the sizes and the checksum before it writes an entry (an
// entry of unknown size is stored with 64-bit size fields, which some readers of the format do
// not expect in a small file), and writing the part twice, once to learn them, doubles the
// cost of the largest part.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/doc/docx_parts.h"

namespace doc {

class DeflatedPart {
 public:
  DeflatedPart() = default;
  DeflatedPart(const DeflatedPart&) = delete;
  DeflatedPart& operator=(const DeflatedPart&) = delete;
  ~DeflatedPart();

  // Deflates the part (raw deflate, as the archive stores it), a long one in slices deflated
  // on several threads and joined in order into one stream. The compressed bytes go to an
  // unnamed file in `folder` (it never has a name, so nothing can be put in its way and
  // nothing is left behind), or stay in memory when `folder` is empty or cannot hold one.
  // False with `error` set when zlib or the file failed.
  bool write(const Part& part, const std::filesystem::path& folder, std::string& error);

  std::uint64_t size() const { return size_; }  // of the part's text
  std::uint32_t crc() const { return crc_; }    // CRC-32 of the part's text
  std::uint64_t compressedSize() const { return compressed_; }
  // Copies up to `len` compressed bytes from offset `at`; the count copied, -1 on failure.
  std::int64_t read(std::uint64_t at, char* out, std::size_t len) const;

 private:
  bool keep(const char* data, std::size_t len, std::string& error);
  std::uint64_t size_ = 0, compressed_ = 0;
  std::uint32_t crc_ = 0;
  int fd_ = -1;
  std::string memory_;
};

}  // namespace doc
