#include "platform/output/temporary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace output {

namespace {

std::string randomPart() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string s(6, ' ');
  for (char& c : s) c = kChars[pick(engine)];
  return s;
}

}  // namespace

std::optional<TemporaryFile> TemporaryFile::create(const std::filesystem::path& folder,
                                                   const std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = (folder / ("." + name + "-" + randomPart() + ".tmp")).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return TemporaryFile(std::move(path), fd);
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;  // errno is still EEXIST
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
  other.path_.clear();
  other.fd_ = -1;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace output
