#pragma once
// Interrupts (SIGINT, SIGTERM, SIGHUP) while a program runs: instead of ending the process on
// the spot, the signal is noted and the program's next automation call or table read throws
// Interrupted, so the steps that end a run (restoring settings, closing tables, writing out
// documents) still happen. A second signal ends the process the usual way.
#include <stdexcept>

namespace runtime {

class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal);
  int signal() const { return signal_; }

 private:
  int signal_;
};

// From here on interrupts are noted instead of ending the process.
void catchInterrupts();
// While the files that end a run are written, interrupts (even a second one) wait: they are
// held back until releaseInterrupts.
void holdInterrupts();
// Back to the usual handling. The interrupt noted and not yet taken, or held back meanwhile,
// is returned (0 when there was none) and forgotten.
int releaseInterrupts();
// A closed pipe (SIGPIPE) or the file size limit (SIGXFSZ) no longer ends the process: the
// write fails with its error (EPIPE, EFBIG) and the program reports it.
void ignoreWriteSignals();
// Throws Interrupted once an interrupt was noted (and forgets it).
void throwIfInterrupted();

}  // namespace runtime
