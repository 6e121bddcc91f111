// The window's OLE controls go with the window, however its run ends.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include "app/report_procedure.h"
#include "platform/runtime/interrupt.h"
#include "platform/ui/stop.h"

namespace {

std::function<int()>& windowRun() {
  static std::function<int()> run;
  return run;
}
ole::WindowHandle& seenWindow() {
  static ole::WindowHandle seen = nullptr;
  return seen;
}

struct NoOffice {};

// Sets its control up, then ends its run as the test asks.
class TestWindow {
 public:
  TestWindow(ui::Window& window, ui::EnhancedFocusClassType&, ui::EnterByTabClass&,
             ui::ToolbarClass&, NoOffice&)
      : window_(window) {}
  int run() {
    seenWindow() = window_.handle();
    ole::oleControl(window_.handle(), app::kOleControl).setLanguage(1033);
    return windowRun()();
  }

 private:
  ui::Window& window_;
};

TEST(ReportProcedure, TheWindowsControlsAreReleasedHoweverItsRunEnds) {
  app::registerWindows();
  struct Case {
    const char* name;
    std::function<int()> run;
  };
  const Case cases[] = {
      {"completed", [] { return 1; }},
      {"Abort", []() -> int { throw ui::ProgramAbort(); }},
      {"interrupt", []() -> int { throw runtime::Interrupted(SIGTERM); }},
      {"fatal error", []() -> int { throw std::runtime_error("broken"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windowRun() = c.run;
    seenWindow() = nullptr;
    try {
      app::runReportProcedure<TestWindow, NoOffice>(app::kExcelWindowKey);
    } catch (const std::exception&) {
    }
    ASSERT_NE(seenWindow(), nullptr);
    // A control asked for now is a new one: the window's own went when its run ended.
    EXPECT_EQ(ole::oleControl(seenWindow(), app::kOleControl).language(), 0);
    ole::releaseControls(seenWindow());
  }
}

}  // namespace
