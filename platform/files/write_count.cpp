#include "platform/files/write_count.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

namespace files {

namespace {

std::mutex countsMutex;
// Held weakly: a counter lives as long as some open of its file.
std::map<std::string, std::weak_ptr<std::atomic<std::uint64_t>>> counts;

std::string identity(const std::string& path) {
  struct stat st {};
  // stat never opens the file, so the engine's own locks on it stay intact.
  if (::stat(path.c_str(), &st) != 0) return "path:" + path;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace

WriteCount writeCountOf(const std::string& path) {
  const std::string id = identity(path);
  std::lock_guard guard(countsMutex);
  std::erase_if(counts, [](const auto& entry) { return entry.second.expired(); });
  auto& slot = counts[id];
  if (WriteCount c = slot.lock()) return c;
  WriteCount c = std::make_shared<std::atomic<std::uint64_t>>(0);
  slot = c;
  return c;
}

}  // namespace files
