/*
 * Inspects what stands at a table name with stat and lstat, without opening it. requireRegular
 * sorts missing names, dangling links, link loops and non-regular files into driver codes with
 * status text. mayWrite combines the permission bits with an effective-ID access check.
 * replacementTarget follows a link to its real file and splits that path into folder and name.
 */
#include "platform/files/entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files/status.h"
#include "platform/files/table_file.h"

namespace files::entry {

namespace {

int refuse(const names::Resolved& at, const std::string& why) {
  status::setSystem(at.fileName + " " + why);
  return kFileSystemError;
}

}  // namespace

int requireRegular(const names::Resolved& at) {
  struct stat st {};
  if (::stat(at.path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    // stat failing with ENOENT while lstat succeeds means the name itself exists, so it is a link
    // whose target is gone.
    if (err == ENOENT && ::lstat(at.path.c_str(), &link) == 0) {
      return refuse(at, "is a symbolic link to a file that does not exist");
    }
    if (err == ELOOP) return refuse(at, "is a loop of symbolic links");
    if (err == ENOENT) {
      status::set(kFileNotFound);
      return kFileNotFound;
    }
    status::setErrno(err);
    return kFileSystemError;
  }
  if (!S_ISREG(st.st_mode)) return refuse(at, "is not a regular file");
  status::set(kNoError);
  return kNoError;
}

bool mayWrite(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

names::Resolved replacementTarget(const names::Resolved& at) {
  struct stat link {};
  if (::lstat(at.path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
  char real[PATH_MAX];
  if (!::realpath(at.path.c_str(), real)) return at;
  names::Resolved r = at;
  r.path = real;
  const std::string full = real;
  const auto slash = full.rfind('/');
  // realpath yields an absolute path, so a slash is found; a target directly under the root gets
  // the folder "/".
  r.folder = slash == 0 ? "/" : full.substr(0, slash);
  r.fileName = full.substr(slash + 1);
  return r;
}

}  // namespace files::entry
