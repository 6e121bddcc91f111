#include "platform/runtime/interrupt.h"

#include <pthread.h>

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

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  return set;
}

void holdInterrupts() {
  const sigset_t set = interruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // A second interrupt held back here is to be noted too, not to end the process on release.
  for (int s : kSignals) std::signal(s, noteInterrupt);
}

int releaseInterrupts() {
  const sigset_t set = interruptSet();
  // What was held back is delivered to the handler here, so it is noted, not lost.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  for (int s : kSignals) std::signal(s, SIG_DFL);
  const int signal = noted;
  noted = 0;
  return signal;
}

void ignoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void throwIfInterrupted() {
  const int signal = noted;
  if (signal != 0) {
    noted = 0;
    throw Interrupted(signal);
  }
}

}  // namespace runtime
