/*
 * Deletes from a folder the regular files that names::tempOwner ties to a process that no longer
 * exists; lstat keeps links out. Matching paths are collected while the folder is read and
 * unlinked only after it is closed.
 */
#include "platform/files/stale.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/names.h"

namespace files {

namespace {

bool processGone(long pid) {
  // A live process of another user answers EPERM: it is not gone.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder) {
  std::vector<std::string> stale;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const long pid = names::tempOwner(e->d_name);
      // Zero means the name is no temporary file; this process's own files may still be in use.
      if (pid == 0 || pid == ::getpid() || !processGone(pid)) continue;
      const std::string path = folder == "." ? e->d_name : folder + "/" + e->d_name;
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(path);
    }
    ::closedir(dir);
  }
  int removed = 0;
  for (const std::string& path : stale) {
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace files
