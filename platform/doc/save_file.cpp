/*
 * Replaces the file at a path with new bytes. It writes them to a hidden, randomly named temporary
 * file in the same folder, flushes that file, then renames it over the target. On any failure the
 * temporary file is removed and the target is left as it was. writeAll retries interrupted and
 * partial writes, and failure builds the message from errno and the target path.
 */
#include "platform/doc/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/text/number.h"

namespace doc {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string failure(const std::filesystem::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

}  // namespace

bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    error = target.string() + ": not a regular file";
    return false;
  }
  std::random_device entropy;
  std::filesystem::path temp;
  int fd = -1;
  // Up to 100 random names are tried. O_EXCL makes an existing name fail with EEXIST, so the next
  // attempt picks another; any other open error stops the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / ("." + target.filename().string() + "." +
                     text::numberText(static_cast<std::int64_t>(entropy())) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = failure(target);
    return false;
  }
  bool ok = writeAll(fd, bytes);
  // The temporary file is created with default permissions, so a replaced file's permission bits
  // are copied over before the rename.
  if (ok && exists) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok) error = failure(target);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = failure(target);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = failure(target);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. The result is not checked, because the new
  // file is already in place by then.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace doc
