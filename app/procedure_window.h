#pragma once
// The window manager shared by the program's procedures (MAIN, EXCEL, WORD): their INIT, KILL
// and TAKEEVENT are the same but for the procedure name and whether TAGING is opened too. A
// procedure derives from it and overrides OPEN (calling ProcedureWindow::open first).
#include <string>

#include "platform/ui/focus.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_manager.h"

namespace app {

class ProcedureWindow : public ui::WindowManager {
 public:
  ProcedureWindow(ui::Window& window, std::string procedureName, bool openTaging,
                  ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab,
                  ui::ToolbarClass& toolbar);

  // The procedure name pushed on GLOBALERRORS, the base INIT, the manager's settings,
  // GLOBALREQUEST and GLOBALRESPONSE cleared, the tables opened (COMPLEJOS and FORMULAS with
  // their relatives, OUTPUT, PARAMETROS, TAGING when asked; six more marked for use), the
  // window opened with its alerts, the focus classes set up.
  int init() override;
  // The focus classes see every event first; 5 when Enter-by-Tab consumed it.
  int takeEvent(int event) override;
  // The base KILL; then the tables opened by INIT are closed and the procedure name is popped.
  int kill() override;

  bool tablesOpened() const { return tablesOpened_; }

 private:
  std::string procedureName_;
  bool openTaging_;
  ui::EnhancedFocusClassType& focus_;
  ui::EnterByTabClass& enterByTab_;
  ui::ToolbarClass& toolbar_;
  bool tablesOpened_ = false;
};

}  // namespace app
