// Preloaded into orvex01 to stand for a file system without hard links (vfat, exFAT, some
// network shares): link() fails with EPERM. With ORVEX_NO_RENAME_NOREPLACE set, a rename
// that must not replace fails too, as on a file system that cannot do that either.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>

int link(const char* from, const char* to) {
  (void)from;
  (void)to;
  errno = EPERM;
  return -1;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  (void)fromDir;
  (void)from;
  (void)toDir;
  (void)to;
  (void)flags;
  errno = EPERM;
  return -1;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  if (flags != 0 && getenv("ORVEX_NO_RENAME_NOREPLACE")) {
    errno = EINVAL;
    return -1;
  }
  int (*real)(int, const char*, int, const char*, unsigned) =
      (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
  return real(fromDir, from, toDir, to, flags);
}
