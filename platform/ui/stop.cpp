#include "platform/ui/stop.h"

#include "platform/ui/screen.h"

namespace ui {

void stop(std::string_view text) {
  if (screen().askStop(text) == StopAnswer::Abort) throw ProgramAbort();
}

}  // namespace ui
