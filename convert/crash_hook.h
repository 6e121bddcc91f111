#pragma once
// A test hook, compiled only into the crash-test builds of the programs: with ORVEX_CONVERT_CRASH_AT=N in the environment the
// program kills itself (SIGKILL, no clean-up of any kind) when it reaches its N-th checkpoint,
// counting the engine's checkpoints and the steps inside each file replacement. With N = 0 it
// runs to the end and prints "checkpoints: <count>" on stderr, so a test can spread its kills
// over the run. Without the variable nothing changes.
#include "convert/migration.h"

namespace convert {

void installCrashHook(Migration& migration);

}  // namespace convert
