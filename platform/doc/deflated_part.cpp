#include "platform/doc/deflated_part.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace doc {

namespace {

// Deflate's usual level: the strongest one costs several times the time for a few per cent.
constexpr int kLevel = 6;
constexpr std::size_t kBlock = 64 * 1024;

struct DeflateEnd {
  void operator()(z_stream* z) const { deflateEnd(z); }
};

}  // namespace

DeflatedPart::~DeflatedPart() {
  if (fd_ >= 0) ::close(fd_);
}

bool DeflatedPart::keep(const char* data, std::size_t len, std::string& error) {
  compressed_ += len;
  if (fd_ < 0) {
    memory_.append(data, len);
    return true;
  }
  while (len > 0) {
    const ssize_t n = ::write(fd_, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot write the compressed part aside: ") + std::strerror(errno);
      return false;
    }
    data += n;
    len -= static_cast<std::size_t>(n);
  }
  return true;
}

bool DeflatedPart::write(const Part& part, const std::filesystem::path& folder,
                         std::string& error) {
  if (!folder.empty() && fd_ < 0)
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
    error = "cannot start compressing " + part.name;
    return false;
  }
  const std::unique_ptr<z_stream, DeflateEnd> end(&z);
  uLong crc = crc32(0, nullptr, 0);
  std::vector<char> block(kBlock);
  std::string piece;
  const std::unique_ptr<PartWriter> writer = part.open();
  for (bool more = true; more;) {
    piece.clear();
    more = writer->next(piece);
    size_ += piece.size();
    // The pieces are far below the 4 GiB that zlib's lengths hold.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    z.next_in = reinterpret_cast<Bytef*>(piece.data());
    z.avail_in = static_cast<uInt>(piece.size());
    const int flush = more ? Z_NO_FLUSH : Z_FINISH;
    int status = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef*>(block.data());
      z.avail_out = static_cast<uInt>(block.size());
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) {
        error = "cannot compress " + part.name;
        return false;
      }
      if (!keep(block.data(), block.size() - z.avail_out, error)) return false;
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }
  crc_ = static_cast<std::uint32_t>(crc);
  return true;
}

std::int64_t DeflatedPart::read(std::uint64_t at, char* out, std::size_t len) const {
  if (at >= compressed_) return 0;
  len = static_cast<std::size_t>(std::min<std::uint64_t>(len, compressed_ - at));
  if (fd_ < 0) {
    std::memcpy(out, memory_.data() + at, len);
    return static_cast<std::int64_t>(len);
  }
  for (;;) {
    const ssize_t n = ::pread(fd_, out, len, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

}  // namespace doc
