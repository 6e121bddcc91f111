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
// Back to the usual handling; a noted interrupt is forgotten.
void releaseInterrupts();
// Throws Interrupted once an interrupt was noted (and forgets it).
void throwIfInterrupted();

}  // namespace runtime
