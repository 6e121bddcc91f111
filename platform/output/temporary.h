#pragma once
// The hidden temporary file a write goes to before it takes its final name; removed when
// dropped unless it was given its final name.
#include <filesystem>
#include <optional>
#include <string>

namespace output {

class TemporaryFile {
 public:
  // A new empty file ".<name>.tmp<pid>.<number>" in `folder`, created with mode 0666 so that
  // the umask (and any default ACL) gives it the mode a new file there should have. nullopt
  // with errno set when it cannot be created. The name is the one the table layer gives its
  // own temporaries, so a file a killed program left is recognised by its dead owner and
  // removed by the next run (files::removeStaleTemporaries).
  static std::optional<TemporaryFile> create(const std::filesystem::path& folder,
                                             const std::string& name);
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile();

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  // Closes the descriptor once the content is written: 0, or -1 with errno set.
  int close();
  // Once the content has its final name, the temporary name is no longer to be removed.
  void release() { path_.clear(); }

 private:
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace output
