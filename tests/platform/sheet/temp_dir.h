#pragma once
// A fresh folder under the system's temporary folder, removed with what it holds.
#include <filesystem>
#include <string>

namespace sheettest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace sheettest
