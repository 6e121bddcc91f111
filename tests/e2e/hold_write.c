// Preloaded into orvex01 by the run-ending tests: the first fsync of a hidden file whose name
// contains ORVEX_HOLD_NAME (the report's temporary, written and not yet named), or of the file
// named exactly ORVEX_HOLD_FILE (a table or its journal, while a batch is committed), sends one
// byte on the descriptor ORVEX_HOLD_NOTIFY and waits for one on ORVEX_HOLD_GO. The test thus
// acts while the file is being written, with no timing involved.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int held = 0;

static int descriptor(const char* name) {
  const char* v = getenv(name);
  return v ? atoi(v) : -1;
}

static int isHeldFile(int fd) {
  const char* wanted = getenv("ORVEX_HOLD_NAME");
  const char* exact = getenv("ORVEX_HOLD_FILE");
  if (!wanted && !exact) return 0;
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  const char* slash = strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  if (exact) return strcmp(base, exact) == 0;
  return base[0] == '.' && strstr(base, wanted) != NULL;
}

static void holdAt(int fd) {
  if (!held && isHeldFile(fd)) {
    held = 1;
    char c = 'h';
    const int notify = descriptor("ORVEX_HOLD_NOTIFY");
    const int go = descriptor("ORVEX_HOLD_GO");
    if (write(notify, &c, 1) == 1) {
      while (read(go, &c, 1) < 0 && errno == EINTR) {
      }
    }
  }
}

int fsync(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  holdAt(fd);
  return real(fd);
}

// The table engine flushes its files this way.
int fdatasync(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  holdAt(fd);
  return real(fd);
}
