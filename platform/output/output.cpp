#include "platform/output/output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output/file_system.h"
#include "platform/output/temporary.h"
#include "platform/text/number.h"

namespace output {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumber = 100000;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) fileSystem().close(fd_);
  }
  int get() const { return fd_; }
  // close() reports what a late write-back error of some file systems can only tell here.
  int close() {
    const int r = fileSystem().close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

Outcome failed(const fs::path& path, std::string step, int error, std::string detail = {}) {
  return {{}, Failure{path.string(), std::move(step), error, std::move(detail)}};
}

fs::path folderOf(const fs::path& target) {
  const fs::path parent = target.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// What the existing file at the final name must keep.
struct Keep {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

// Content in, flushed to the disk, with the mode and owner it is to have. The writer may have
// put a new file under the temporary name (libraries that write by path may), so the file is
// opened again by name for the rest.
std::optional<Failure> fill(TemporaryFile& temp, const fs::path& target, const Fill& write,
                            const std::optional<Keep>& keep) {
  struct stat created {};
  if (::fstat(temp.fd(), &created) != 0) return Failure{target.string(), "stat", errno, {}};
  std::string detail;
  errno = 0;
  if (!write(Temporary{temp.path(), temp.fd()}, detail))
    return Failure{target.string(), "write", errno, detail};
  // Some file systems tell of a failed write-back only when the descriptor written to closes.
  if (temp.close() != 0) return Failure{target.string(), "close", errno, {}};
  FileSystem& sys = fileSystem();
  Descriptor written(sys.open(temp.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (written.get() < 0) return Failure{target.string(), "open", errno, {}};
  if (keep) {
    // The owner first: a change of owner clears set-id bits the mode then puts back. Only a
    // privileged user can give a file away, so failing to keep the owner is not an error.
    if (sys.fchown(written.get(), keep->owner, keep->group) != 0)
      (void)sys.fchown(written.get(), static_cast<uid_t>(-1), keep->group);
    if (sys.fchmod(written.get(), keep->mode) != 0)
      return Failure{target.string(), "chmod", errno, {}};
  } else if (sys.fchmod(written.get(), created.st_mode & 07777) != 0) {
    return Failure{target.string(), "chmod", errno, {}};
  }
  if (sys.fsync(written.get()) != 0) return Failure{target.string(), "fsync", errno, {}};
  if (written.close() != 0) return Failure{target.string(), "close", errno, {}};
  return std::nullopt;
}

// The new folder entry survives a crash only once the folder itself is flushed.
std::optional<Failure> syncFolder(const fs::path& folder, const fs::path& target) {
  FileSystem& sys = fileSystem();
  Descriptor dir(sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return Failure{target.string(), "open folder", errno, {}};
  // Some file systems cannot flush a folder and say so with EINVAL; nothing is lost there.
  if (sys.fsync(dir.get()) != 0 && errno != EINVAL)
    return Failure{target.string(), "fsync folder", errno, {}};
  return std::nullopt;
}

Outcome finish(const fs::path& folder, const fs::path& target) {
  if (auto f = syncFolder(folder, target)) return {{}, std::move(f)};
  return {target, std::nullopt};
}

// Copies the flushed temporary file into `target`, created here exclusively; on failure the
// half-copied file is removed again, since nobody else could have had it.
int copyNew(const std::string& from, const fs::path& target) {
  FileSystem& sys = fileSystem();
  Descriptor in(sys.open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat st {};
  if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return errno;
  Descriptor out(sys.open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          st.st_mode & 07777));
  if (out.get() < 0) return errno;
  const auto undo = [&](int error) {
    sys.unlink(target.c_str());
    return error;
  };
  // The umask applied at create; the mode must be the temporary's exactly.
  if (sys.fchmod(out.get(), st.st_mode & 07777) != 0) return undo(errno);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = sys.read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return undo(errno);
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = sys.write(out.get(), buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return undo(w == 0 ? EIO : errno);
      done += w;
    }
  }
  if (sys.fsync(out.get()) != 0) return undo(errno);
  if (out.close() != 0) return undo(errno);
  return 0;
}

// Gives the temporary file the final name only if that name is free, never replacing what is
// there: a rename that refuses to replace, else a hard link, else (file systems with neither)
// an exclusive create of the final name and a copy. 0, or errno (EEXIST when the name is taken).
int placeNew(TemporaryFile& temp, const fs::path& target) {
  FileSystem& sys = fileSystem();
  if (sys.renameNoReplace(temp.path().c_str(), target.c_str()) == 0) {
    temp.release();
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (sys.link(temp.path().c_str(), target.c_str()) == 0) return 0;
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  return copyNew(temp.path(), target);
}

Outcome linkNew(TemporaryFile& temp, const fs::path& folder, const fs::path& target) {
  if (const int error = placeNew(temp, target)) return failed(target, "link", error);
  return finish(folder, target);
}

}  // namespace

Fill bytes(std::string_view content) {
  return [content](const Temporary& file, std::string&) {
    FileSystem& sys = fileSystem();
    std::string_view rest = content;
    while (!rest.empty()) {
      const ssize_t n = sys.write(file.fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
}

Outcome replaceFile(const fs::path& target, const Fill& write) {
  fs::path real = target;
  struct stat st {};
  std::optional<Keep> keep;
  if (::lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // The link stays; the file it points to is what gets replaced.
      std::error_code ec;
      real = fs::canonical(target, ec);
      if (ec) return failed(target, "resolve link", ec.value());
      if (::stat(real.c_str(), &st) != 0) return failed(target, "stat", errno);
    }
    if (!S_ISREG(st.st_mode))
      return failed(target, "check", S_ISDIR(st.st_mode) ? EISDIR : 0, "not a regular file");
    keep = Keep{st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
  } else if (errno != ENOENT) {
    return failed(target, "stat", errno);
  }
  const fs::path folder = folderOf(real);
  auto temp = TemporaryFile::create(folder, real.filename().string());
  if (!temp) return failed(target, "create", errno);
  if (auto f = fill(*temp, target, write, keep)) return {{}, std::move(f)};
  if (!keep) {
    // Nothing was there when the write began: a file someone created meanwhile stays.
    Outcome o = linkNew(*temp, folder, real);
    if (o.ok()) o.path = target;
    return o;
  }
  if (fileSystem().rename(temp->path().c_str(), real.c_str()) != 0)
    return failed(target, "rename", errno);
  temp->release();
  Outcome o = finish(folder, real);
  if (o.ok()) o.path = target;
  return o;
}

Outcome createFile(const fs::path& target, const Fill& write) {
  const fs::path folder = folderOf(target);
  auto temp = TemporaryFile::create(folder, target.filename().string());
  if (!temp) return failed(target, "create", errno);
  if (auto f = fill(*temp, target, write, std::nullopt)) return {{}, std::move(f)};
  return linkNew(*temp, folder, target);
}

Outcome createFirstFree(const fs::path& folder, std::string_view stem, std::string_view ext,
                        const Fill& write) {
  const auto nameOf = [&](std::string_view number) {
    return folder / (std::string(stem).append(number).append(ext));
  };
  // Until the content is written no name is taken; a failure before that names the file
  // that would have been written.
  const auto likelyName = [&] {
    struct stat st {};
    for (int n = 1; n <= kMaxNumber; ++n) {
      const fs::path p = nameOf(text::numberText(n));
      if (::lstat(p.c_str(), &st) != 0) return p;
    }
    return nameOf("N");
  };
  auto temp = TemporaryFile::create(folder, nameOf("").filename().string());
  if (!temp) {
    const int error = errno;
    return failed(likelyName(), "create", error);
  }
  if (auto f = fill(*temp, {}, write, std::nullopt)) {
    f->path = likelyName().string();
    return {{}, std::move(f)};
  }
  for (int n = 1; n <= kMaxNumber; ++n) {
    const fs::path target = nameOf(text::numberText(n));
    const int error = placeNew(*temp, target);
    if (error == 0) return finish(folder, target);
    if (error != EEXIST) return failed(target, "link", error);
  }
  return failed(nameOf("N"), "link", EEXIST, "no free name left");
}

}  // namespace output
