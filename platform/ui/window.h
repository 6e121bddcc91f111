#pragma once
// Windows opened from their compiled descriptions. A description is registered under its
// module key and window label ("orvex01$orvex001", "P1$WINDOW") and bound by the procedure
// that shows the window; the bound window carries its own copy of the controls.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Window events the manager loop knows by number.
inline constexpr int kEventCloseWindow = 513;
inline constexpr int kEventOpenWindow = 514;

enum class ControlKind { Image, OleContainer, Box, Text };

struct ControlDescription {
  int number = 0;
  std::string name;  // "?STRING1"
  ControlKind kind = ControlKind::Text;
  std::string content;  // the text, or the picture's file name
};

struct WindowDescription {
  std::string caption;
  int width = 0;  // dialog units
  int height = 0;
  std::string font;
  int fontSize = 0;
  std::string icon;
  std::vector<ControlDescription> controls;
};

// Registering a key and label again replaces the description.
void registerWindow(std::string_view moduleKey, std::string_view label,
                    WindowDescription description);
std::optional<WindowDescription> findWindow(std::string_view moduleKey, std::string_view label);

class Window {
 public:
  explicit Window(WindowDescription description);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window of a registered description; nullptr when none is registered under the names.
  static std::unique_ptr<Window> bind(std::string_view moduleKey, std::string_view label);

  // Shows the window; it becomes the one DISPLAY redraws. Opening an open window does nothing.
  void open();
  // Takes it off the screen; pending events are dropped.
  void close();
  bool isOpen() const { return open_; }
  // SETALERTS: the window reacts to its standard keys. Nothing to set up on a terminal.
  void setAlerts() { alertsSet_ = true; }
  bool alertsSet() const { return alertsSet_; }
  void display();

  // POST to this window; events are taken first in, first out.
  void post(int event);
  std::optional<int> takeEvent();

  const std::string& caption() const { return description_.caption; }
  const WindowDescription& description() const { return description_; }
  // The control with that number, nullptr when the window has none.
  ControlDescription* control(int number);
  // What the OLE container control knows the window by.
  const void* handle() const { return this; }

 private:
  WindowDescription description_;
  std::deque<int> events_;
  bool open_ = false;
  bool alertsSet_ = false;
};

// DISPLAY without a window: redraws the window opened last on this thread that is still open.
void display();
// The window opened last on this thread that is still open; nullptr when none.
Window* topWindow();

}  // namespace ui
