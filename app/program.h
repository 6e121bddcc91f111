#pragma once
// The entry of orvex01: the process and thread set-up and tear-down around `_main`.
#include <iosfwd>

namespace app {

// Before _main: AUXCOMPLEJO and AUXEMPRESA blanked; FUZZYMATCHER, GLOBALERRORS, INIMGR built;
// the window descriptions registered.
void processAttach();
// Every thread: its error status, GLOBALREQUEST, GLOBALRESPONSE and VCRREQUEST cleared, its
// DICTIONARY built (which builds the table objects on any thread but the first).
void threadAttach();
// Every thread: its DICTIONARY goes (the table objects are killed, open tables closed), then
// its error status.
void threadDetach();
// After _main: INIMGR, then GLOBALERRORS.
void processDetach();

// Exit status of a run that could not open a table it needed (the report file is still
// written).
inline constexpr int kExitTableNotOpened = 3;

// How _main ended.
enum class Ending { Normal, Aborted, Failed, Interrupted };

// The program's steps: error handler, fuzzy matcher, INIMGR on "orvex01.INI", the first
// thread's table objects, dragging switched off when it was on, MAIN, INIMGR.UPDATE, dragging
// switched on again, INIMGR and FUZZYMATCHER killed. An Abort in the "Stop" box or a fatal
// error inside MAIN still gets the steps after MAIN, and so does an interrupt (SIGINT, SIGTERM,
// SIGHUP), which is taken at the next automation call or table read. From INIMGR.UPDATE on,
// interrupts are held back (runtime::holdInterrupts) until the caller releases them.
Ending _main();

// The whole program: attach, _main, detach, and the office documents left unsaved written out
// (reported on `log`). An interrupt arriving while the files are written waits until they are.
// Stale temporary files of killed runs are removed first. The exit status: 0 when all went
// well, 128 + the signal after an interrupt, kExitTableNotOpened (said on `log`) when the run
// went to its end without a table it needed, kStatusNoReport when no routine serves the report
// number, else 1 (also when a routine noted that it failed, or when the messages could not be
// written, e.g. to a closed pipe).
int runProgram(std::ostream& log);

}  // namespace app
