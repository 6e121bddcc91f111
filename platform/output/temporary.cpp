/*
 * Creates the hidden temporary file with O_CREAT|O_EXCL|O_NOFOLLOW, so it never opens an existing
 * file or a link, and tries a new random number when the name is taken. The object owns the
 * descriptor and the name: a move empties the source, and the destructor closes and unlinks
 * whatever close and release have not cleared.
 */
#include "platform/output/temporary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/output/file_system.h"

namespace output {

namespace {

std::string randomPart() {
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<unsigned> pick(0, 999999);
  return std::to_string(pick(engine));
}

}  // namespace

std::optional<TemporaryFile> TemporaryFile::create(const std::filesystem::path& folder,
                                                   const std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path =
        (folder / ("." + name + ".tmp" + std::to_string(::getpid()) + "." + randomPart())).string();
    const int fd =
        fileSystem().open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return TemporaryFile(std::move(path), fd);
    // Only a name clash is tried again; any other error returns at once, with errno as open left
    // it.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;  // errno is still EEXIST
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
  other.path_.clear();
  other.fd_ = -1;
}

int TemporaryFile::close() {
  const int r = fileSystem().close(fd_);
  // Cleared even when close fails, so the destructor never closes it a second time.
  fd_ = -1;
  return r;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) fileSystem().close(fd_);
  if (!path_.empty()) fileSystem().unlink(path_.c_str());
}

}  // namespace output
