#pragma once
// What EXCEL and WORD share around their window: the focus classes, the window bound from its
// description, the toolbar, the procedure's office object (freed when the procedure returns,
// without a word to the office server, which stays running with its document), THISWINDOW's
// run into GLOBALRESPONSE, and the window's OLE controls let go once it has closed, on every way
// its run ends.
#include <memory>
#include <string_view>

#include "app/globals.h"
#include "app/windows.h"
#include "platform/ole/container.h"
#include "platform/ui/focus.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace app {

// ThisWindow is built from (window, focus, enterByTab, toolbar, office).
template <typename ThisWindow, typename Office>
void runReportProcedure(std::string_view windowKey) {
  ui::EnhancedFocusClassType focus;
  ui::EnterByTabClass enterByTab;
  std::unique_ptr<ui::Window> window = ui::Window::bind(windowKey, kWindowLabel);
  if (!window) return;
  ui::ToolbarClass toolbar;
  toolbar.clear();
  Office office;
  // The window's controls go however its run ends: Abort, an interrupt or a fatal error
  // included, so no control outlives the window it was made for.
  struct ReleaseControls {
    ole::WindowHandle window;
    ~ReleaseControls() { ole::releaseControls(window); }
  } releaseControls{window->handle()};
  ThisWindow thisWindow(*window, focus, enterByTab, toolbar, office);
  GLOBALRESPONSE = thisWindow.run();
}

}  // namespace app
