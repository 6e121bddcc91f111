// One migration program; ORVEX_CONVERT_PROGRAM (1 to 5) says which. The crash tests build it
// a second time with ORVEX_CONVERT_CRASH_HOOK; the programs themselves read no settings.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>

#include "convert/migration.h"
#include "convert/program.h"
#include "convert/progress.h"
#include "platform/files/stale.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#ifdef ORVEX_CONVERT_CRASH_HOOK
#include "convert/crash_hook.h"
#endif

int main() {
  const convert::ProgramDef& program = *convert::program(ORVEX_CONVERT_PROGRAM);
  ui::setScreen(std::make_shared<ui::TerminalScreen>(std::cerr, ::isatty(STDERR_FILENO) == 1,
                                                     convert::kProgressStyle));
  // The window of the last table stays open until the program ends, under any message a
  // failure shows.
  ui::Window progress(convert::progressWindow());
  try {
    // Leftovers of a killed run can be as big as a table.
    files::removeStaleTemporaries();
    convert::Migration migration(progress);
#ifdef ORVEX_CONVERT_CRASH_HOOK
    convert::installCrashHook(migration);
#endif
    return migration.run(program);
  } catch (const std::exception& e) {
    ui::screen().message(program.name, std::string("Error: ") + e.what());
  } catch (...) {
    ui::screen().message(program.name, "Error: unexpected failure");
  }
  return 1;
}
