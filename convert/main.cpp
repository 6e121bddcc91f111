// One migration program; ORVEX_CONVERT_PROGRAM (1 to 5) says which.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "convert/crash_hook.h"
#include "convert/migration.h"
#include "convert/program.h"
#include "convert/screen.h"

int main() {
  const convert::ProgramDef& program = *convert::program(ORVEX_CONVERT_PROGRAM);
  convert::TerminalScreen screen(std::cerr, ::isatty(STDERR_FILENO) == 1);
  try {
    convert::Migration migration(screen);
    convert::installCrashHook(migration);
    return migration.run(program);
  } catch (const std::exception& e) {
    screen.message(program.name, std::string("Error: ") + e.what());
  } catch (...) {
    screen.message(program.name, "Error: unexpected failure");
  }
  return 1;
}
