/*
 * Checks the window descriptions the app registers and the focus setup it applies. The first test
 * looks up each of the three windows by module key and label. It compares caption, size, font,
 * icon and control numbers, then binds windows that have controls to check their OLE container.
 * The second test compares every focus setting field by field, along with the excluded control
 * types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows.h"
#include "platform/text/cp1252.h"
#include "platform/ui/window.h"

namespace {

TEST(Windows, DescriptionsAreRegisteredUnderTheirModuleKeys) {
  struct Case {
    std::string_view key;
    const char* caption;
    const char* icon;
    std::vector<int> controls;
  } cases[] = {
      {app::kMainWindowKey, "Salidas Office", "Velmorin.ico", {}},
      {app::kExcelWindowKey, "Salida Excel", "excel.ico", {1, 2, 3, 4}},
      {app::kWordWindowKey, "Salida Word", "excel.ico", {1, 2, 3, 4}},
  };
  // Registering twice must do no harm: each key still yields one description whose control list is
  // not doubled.
  app::registerWindows();
  app::registerWindows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const auto d = ui::findWindow(c.key, app::kWindowLabel);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->caption, c.caption);
    EXPECT_EQ(d->width, 150);
    EXPECT_EQ(d->height, 55);
    EXPECT_EQ(d->font, "MS Sans Serif");
    EXPECT_EQ(d->fontSize, 8);
    EXPECT_EQ(d->icon, c.icon);
    std::vector<int> numbers;
    for (const ui::ControlDescription& control : d->controls) numbers.push_back(control.number);
    EXPECT_EQ(numbers, c.controls);
    // Only windows that have controls are bound, and their OLE control must come out as an OLE
    // container.
    if (!c.controls.empty()) {
      auto w = ui::Window::bind(c.key, app::kWindowLabel);
      ASSERT_NE(w, nullptr);
      ASSERT_NE(w->control(app::kOleControl), nullptr);
      EXPECT_EQ(w->control(app::kOleControl)->kind, ui::ControlKind::OleContainer);
    }
  }
}

TEST(Windows, FocusSetUpHighlightsInLightBlueAndLeavesOutTypes21And12) {
  ui::FocusSettings expected;
  expected.changeColor = 1;
  expected.backgroundColor = ui::rgb(189, 222, 255);
  expected.useBoldText = 1;
  expected.excludeDropList = 0;
  expected.backgroundColorRequired = ui::rgb(189, 222, 255);
  expected.displayBox = 0;
  expected.boxFillColor = ui::rgb(255, 255, 0);
  expected.boxBorderColor = 0;
  expected.boxSize = 2;
  expected.boxFillColorRequired = ui::rgb(255, 255, 0);
  expected.boxBorderColorRequired = 0;
  expected.displayIndicator = 0;
  expected.indicatorColor = ui::rgb(128, 128, 128);
  expected.indicatorCharacter = "\xBB";
  expected.indicatorOffset = 8;

  ui::EnhancedFocusClassType focus;
  ui::EnterByTabClass enterByTab;
  app::initFocus(focus, enterByTab);
  EXPECT_TRUE(focus.initialised());
  EXPECT_EQ(focus.settings(), expected);
  // Order is part of the check, because the types are compared as the exact list {21, 12}.
  EXPECT_EQ(focus.disabledControlTypes(), (std::vector<int>{21, 12}));
  EXPECT_TRUE(enterByTab.initialised());
  EXPECT_EQ(enterByTab.argument(), 0);
}

}  // namespace
