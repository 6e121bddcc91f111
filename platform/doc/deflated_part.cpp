#include "platform/doc/deflated_part.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <new>
#include <thread>

namespace doc {

namespace {

// Deflate's usual level: the strongest one costs several times the time for a few per cent.
constexpr int kLevel = 6;
// The text is deflated in slices of this size, several at once: deflating is most of the
// time a long document takes to save, and one core would do it alone otherwise.
constexpr std::size_t kSlice = 512 * 1024;
// Deflate's window: each slice starts with this much of the text before it as its dictionary,
// so that matches reach back across the cut as they would in one pass.
constexpr std::size_t kWindow = 32 * 1024;
constexpr unsigned kMostWorkers = 3;

struct DeflateEnd {
  void operator()(z_stream* z) const { deflateEnd(z); }
};

// One slice as a piece of a raw deflate stream: it ends on a byte boundary (an empty stored
// block) so that the pieces join end to end, and the last one ends the stream. Throws
// bad_alloc when zlib has no memory.
std::string deflateSlice(const std::string& text, const std::string& dictionary, bool last) {
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  const std::unique_ptr<z_stream, DeflateEnd> end(&z);
  if (!dictionary.empty() &&
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                           static_cast<uInt>(dictionary.size())) != Z_OK)
    throw std::bad_alloc();
  // Slices are far below the 4 GiB that zlib's lengths hold.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  std::string out(text.size() / 8 + 1024, '\0');
  std::size_t used = 0;
  for (;;) {
    if (out.size() - used < 1024) out.resize(out.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    z.avail_out = static_cast<uInt>(out.size() - used);
    const int status = deflate(&z, flush);
    used = out.size() - z.avail_out;
    if (status == Z_STREAM_ERROR) throw std::bad_alloc();
    if (last ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0) break;
  }
  out.resize(used);
  return out;
}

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
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
  // The slices being deflated, in order; their results are kept in that order.
  std::deque<std::future<std::string>> pending;
  auto keepFirst = [&] {
    const std::string bytes = pending.front().get();
    pending.pop_front();
    return keep(bytes.data(), bytes.size(), error);
  };
  uLong crc = crc32(0, nullptr, 0);
  std::string slice, dictionary, piece;
  slice.reserve(kSlice + kSlice / 4);
  const std::unique_ptr<PartWriter> writer = part.open();
  for (bool more = true; more;) {
    piece.clear();
    more = writer->next(piece);
    size_ += piece.size();
    // The pieces are far below the 4 GiB that zlib's lengths hold.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    slice += piece;
    if (more && slice.size() < kSlice) continue;
    if (!more && pending.empty()) {
      // A part of one slice (most of them) is deflated here, without a thread.
      const std::string bytes = deflateSlice(slice, dictionary, true);
      if (!keep(bytes.data(), bytes.size(), error)) return false;
      break;
    }
    std::string next = slice.substr(slice.size() - std::min(slice.size(), kWindow));
    pending.push_back(std::async(std::launch::async | std::launch::deferred,
                                 [text = std::move(slice), words = std::move(dictionary),
                                  last = !more] { return deflateSlice(text, words, last); }));
    dictionary = std::move(next);
    slice = std::string();
    slice.reserve(kSlice + kSlice / 4);
    while (pending.size() > workers || (!more && !pending.empty()))
      if (!keepFirst()) return false;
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
