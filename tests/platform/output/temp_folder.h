/*
 * Helpers for the output tests: TempFolder makes a fresh, uniquely named folder under the system
 * temporary directory and removes it with everything in it when it goes out of scope. slurp, spill
 * and modeOf read, write and inspect single files. Umask changes the process-wide file creation
 * mask for one scope and restores the previous one.
 */
#pragma once
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace outputtest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "output-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable buffer.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // Every name in the folder, hidden ones included.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      all.push_back(e.path().filename().string());
    // Sorted so tests can compare the listing with a literal vector.
    std::sort(all.begin(), all.end());
    return all;
  }

 private:
  std::filesystem::path path_;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A missing file reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void spill(const std::filesystem::path& p, const std::string& content) {
  // The temporary stream creates or truncates the file and flushes when it is destroyed at the end
  // of the statement.
  std::ofstream(p, std::ios::binary) << content;
}

inline mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Keeps the permission bits plus setuid, setgid and sticky; if stat fails, the zeroed struct
  // gives 0.
  return st.st_mode & 07777;
}

// Sets the umask for one scope.
class Umask {
 public:
  // umask returns the previous mask, which is kept for the destructor.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

}  // namespace outputtest
