/*
 * Calls the runtime's hook before a user wait, asks the current screen, and throws ProgramAbort on
 * Abort.
 */
#include "platform/ui/stop.h"

#include "platform/runtime/user_wait.h"
#include "platform/ui/screen.h"

namespace ui {

void stop(std::string_view text) {
  runtime::beforeUserWait();
  if (screen().askStop(text) == StopAnswer::Abort) throw ProgramAbort();
}

}  // namespace ui
