#pragma once
// STOP: the modal box captioned "Stop" with a text and "Exit?", buttons Abort and Ignore.
#include <stdexcept>
#include <string_view>

namespace ui {

// Abort ends the program: the exception unwinds every window (each one's KILL runs) up to the
// program's entry, which restores what it changed at start and ends with a failure status.
class ProgramAbort : public std::runtime_error {
 public:
  ProgramAbort() : std::runtime_error("program aborted in the Stop box") {}
};

// Returns on Ignore; throws ProgramAbort on Abort.
void stop(std::string_view text = {});

}  // namespace ui
