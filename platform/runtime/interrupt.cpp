#include "platform/runtime/interrupt.h"

#include <csignal>
#include <cstring>
#include <string>

namespace runtime {
namespace {

volatile std::sig_atomic_t noted = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void noteInterrupt(int signal) {
  noted = signal;
  // A second interrupt is not to be caught: the user means it.
  std::signal(signal, SIG_DFL);
}

}  // namespace

Interrupted::Interrupted(int signal)
    : std::runtime_error("interrupted by " + std::string(::strsignal(signal))), signal_(signal) {}

void catchInterrupts() {
  noted = 0;
  for (int s : kSignals) std::signal(s, noteInterrupt);
}

void releaseInterrupts() {
  for (int s : kSignals) std::signal(s, SIG_DFL);
  noted = 0;
}

void throwIfInterrupted() {
  const int signal = noted;
  if (signal != 0) {
    noted = 0;
    throw Interrupted(signal);
  }
}

}  // namespace runtime
