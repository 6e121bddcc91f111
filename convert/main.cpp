// One migration program; ORVEX_CONVERT_PROGRAM (1 to 5) says which. The crash tests build it
// a second time with ORVEX_CONVERT_CRASH_HOOK; the programs themselves read no settings.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "convert/migration.h"
#include "convert/program.h"
#include "convert/screen.h"
#include "platform/files/stale.h"
#ifdef ORVEX_CONVERT_CRASH_HOOK
#include "convert/crash_hook.h"
#endif

int main() {
  const convert::ProgramDef& program = *convert::program(ORVEX_CONVERT_PROGRAM);
  convert::TerminalScreen screen(std::cerr, ::isatty(STDERR_FILENO) == 1);
  try {
    // Leftovers of a killed run can be as big as a table.
    files::removeStaleTemporaries();
    convert::Migration migration(screen);
#ifdef ORVEX_CONVERT_CRASH_HOOK
    convert::installCrashHook(migration);
#endif
    return migration.run(program);
  } catch (const std::exception& e) {
    screen.message(program.name, std::string("Error: ") + e.what());
  } catch (...) {
    screen.message(program.name, "Error: unexpected failure");
  }
  return 1;
}
