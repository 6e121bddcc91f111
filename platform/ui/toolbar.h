#pragma once
// TOOLBARCLASS: the browse and form buttons a window manager hands its events to. The windows
// here have none, so it only remembers which manager it was added to.
namespace ui {

class WindowManager;

class ToolbarClass {
 public:
  // Cleared: added to no manager.
  void clear() { owner = nullptr; }
  WindowManager* owner = nullptr;
};

}  // namespace ui
