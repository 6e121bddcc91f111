#include "platform/ui/window_manager.h"

namespace ui {

std::uint8_t WindowManager::run() {
  if (init() != 0) return response;
  try {
    // INIT opens the window; one that did not is opened here, so OPEN always finds it shown.
    window_.open();
    window_.post(kEventOpenWindow);
    bool opened = false;
    for (;;) {
      const std::optional<int> event = window_.takeEvent();
      // Nobody is left to send events: the window is closed as its user would close it.
      const int e = event.value_or(kEventCloseWindow);
      if (e == kEventOpenWindow && !opened) {
        opened = true;
        open();
      }
      takeEvent(e);
      if (e == kEventCloseWindow) break;
    }
  } catch (...) {
    window_.close();
    kill();
    throw;
  }
  window_.close();
  kill();
  return response;
}

int WindowManager::init() {
  dead_ = false;
  response = 0;
  items_.clear();
  return 0;
}

int WindowManager::takeEvent(int) {
  return 0;
}

int WindowManager::kill() {
  if (dead_) return kLevelNotify;
  dead_ = true;
  for (ToolbarClass* t : items_) t->owner = nullptr;
  return 0;
}

void WindowManager::addItem(ToolbarClass& toolbar) {
  toolbar.owner = this;
  items_.push_back(&toolbar);
}

}  // namespace ui
