/*
 * Reads the crash point from the environment and counts migration checkpoints and file-replacement
 * steps in one shared counter. The process is killed once the counter reaches that point.
 */
#include "convert/crash_hook.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/table_file.h"

namespace convert {

namespace {

// A value of -1 means no hook; 0 means count only, never kill.
long long crashAt = -1;
long long reached = 0;

void pass() {
  ++reached;
  // SIGKILL runs no handlers or atexit functions.
  if (crashAt > 0 && reached >= crashAt) ::kill(::getpid(), SIGKILL);
}

void report() {
  std::fprintf(stderr, "checkpoints: %lld\n", reached);
}

}  // namespace

void installCrashHook(Migration& migration) {
  const char* value = std::getenv("ORVEX_CONVERT_CRASH_AT");
  if (!value) return;
  long long n = -1;
  const auto [end, ec] = std::from_chars(value, value + std::strlen(value), n);
  // Trailing characters and negative numbers leave the hook off.
  if (ec != std::errc{} || *end != '\0' || n < 0) return;
  crashAt = n;
  migration.setCheckpoint([](Checkpoint) { pass(); });
  files::setReplaceFaultHook([](files::ReplaceStep) {
    pass();
    // Returning 0 lets the replacement step go on.
    return 0;
  });
  // The total is printed at exit only when counting.
  if (n == 0) std::atexit(report);
}

}  // namespace convert
