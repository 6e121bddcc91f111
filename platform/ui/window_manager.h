#pragma once
// WINDOWMANAGER: runs one procedure's window. RUN calls INIT; when INIT returns 0 it calls OPEN
// once the window is open, TAKEEVENT for every event, and KILL when the window closes, then
// returns the response. Derived managers override the four and call the base first (TAKEEVENT
// last). Results of INIT and KILL: 0 when all is well, otherwise a level passed on at once.
#include <cstdint>
#include <vector>

#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace classlib {
class ErrorClass;
}

namespace ui {

// Responses.
inline constexpr std::uint8_t kRequestCompleted = 1;
inline constexpr std::uint8_t kRequestCancelled = 2;

inline constexpr int kLevelNotify = 5;  // the result of a KILL that finds nothing to do

class WindowManager {
 public:
  explicit WindowManager(Window& window) : window_(window) {}
  virtual ~WindowManager() = default;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Returns the response. When an exception leaves OPEN or TAKEEVENT (an Abort in the "Stop"
  // box, a fatal error), the window is closed and KILL still runs before it goes on, so what
  // INIT opened is closed on that path too.
  std::uint8_t run();

  virtual int init();
  virtual void open() {}
  virtual int takeEvent(int event);
  virtual int kill();

  // POST to the manager's own window.
  void post(int event) { window_.post(event); }
  void addItem(ToolbarClass& toolbar);
  Window& window() const { return window_; }

  std::uint8_t request = 0;
  std::uint8_t response = 0;
  int firstField = 0;
  std::int32_t* vcrRequest = nullptr;
  classlib::ErrorClass* errors = nullptr;
  const std::vector<ToolbarClass*>& items() const { return items_; }
  bool dead() const { return dead_; }

 private:
  Window& window_;
  std::vector<ToolbarClass*> items_;
  bool dead_ = true;
};

}  // namespace ui
