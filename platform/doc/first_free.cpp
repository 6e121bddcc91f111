#include "platform/doc/first_free.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text/number.h"

namespace doc {

namespace {

constexpr int kMaxNumber = 100000;

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> writeFirstFree(const std::filesystem::path& folder,
                                                    std::string_view stem, std::string_view ext,
                                                    std::string_view bytes, std::string& error) {
  for (int n = 1; n <= kMaxNumber; ++n) {
    const std::filesystem::path path =
        folder / (std::string(stem) + text::numberText(n) + std::string(ext));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = path.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    bool ok = writeAll(fd, bytes);
    const int writeErrno = errno;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      error = path.string() + ": " + std::strerror(writeErrno ? writeErrno : errno);
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return path;
  }
  error = "no free name for " + std::string(stem) + "N" + std::string(ext);
  return std::nullopt;
}

}  // namespace doc
