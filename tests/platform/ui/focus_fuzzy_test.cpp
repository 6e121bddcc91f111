/*
 * Checks that the focus, tab and fuzzy classes keep what they are given. That covers the init
 * settings and the list of disabled control types, the tab argument, and option values, which last
 * until kill.
 */
#include <gtest/gtest.h>

#include "platform/ui/focus.h"
#include "platform/ui/fuzzy_class.h"

namespace {

TEST(Focus, EnhancedFocusKeepsItsInitArgumentsAndDisabledTypes) {
  ui::FocusSettings s;
  s.changeColor = 1;
  // rgb(189, 222, 255) is stored as 0xFFDEBD, with red in the low byte and blue in the high byte.
  s.backgroundColor = ui::rgb(189, 222, 255);
  s.indicatorCharacter = "\xBB";
  s.indicatorOffset = 8;
  ui::EnhancedFocusClassType focus;
  EXPECT_FALSE(focus.initialised());
  focus.init(s);
  focus.disableControlType(21);
  focus.disableControlType(12);
  // The repeated 21 is not added again, and first-added order is kept.
  focus.disableControlType(21);
  EXPECT_TRUE(focus.initialised());
  EXPECT_EQ(focus.settings().backgroundColor, 0xFFDEBD);
  EXPECT_EQ(focus.settings().indicatorCharacter, "\xBB");
  EXPECT_EQ(focus.settings().indicatorOffset, 8);
  EXPECT_EQ(focus.disabledControlTypes(), (std::vector<int>{21, 12}));
}

TEST(Focus, EnterByTabKeepsItsArgumentAndConsumesNothing) {
  ui::EnterByTabClass tab;
  tab.init(0);
  EXPECT_TRUE(tab.initialised());
  EXPECT_EQ(tab.argument(), 0);
  // Every event tried returns false, so none is consumed.
  for (int event : {513, 514, 1, 0}) EXPECT_FALSE(tab.takeEvent(event));
}

TEST(Fuzzy, OptionsLastUntilKill) {
  ui::FuzzyClass fuzzy;
  fuzzy.init();
  fuzzy.setOption(1, 1);
  fuzzy.setOption(2, 0);
  fuzzy.setOption(1, 4);
  EXPECT_EQ(fuzzy.option(1), 4);
  EXPECT_EQ(fuzzy.option(2), 0);
  // An option never set reads 0. kill clears the initialised flag and every option.
  EXPECT_EQ(fuzzy.option(3), 0);
  fuzzy.kill();
  EXPECT_FALSE(fuzzy.initialised());
  EXPECT_EQ(fuzzy.option(1), 0);
}

}  // namespace
