#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/sheet/style.h"

namespace sheet {
namespace {

// Styles that differ in one member each (texts of equal length included), interned again and
// again in changing orders: each keeps its own index, and an equal style always finds it.
TEST(StyleTableTest, EachStyleKeepsItsOwnIndex) {
  const std::vector<std::function<void(Style&)>> changes = {
      [](Style&) {},
      [](Style& s) { s.numberFormat = "0.00"; },
      [](Style& s) { s.numberFormat = "#.##"; },
      [](Style& s) { s.fontName = "Arial"; },
      [](Style& s) { s.fontName = "Arian"; },
      [](Style& s) { s.fontSize = 12; },
      [](Style& s) { s.bold = true; },
      [](Style& s) { s.italic = true; },
      [](Style& s) { s.underline = Underline::Single; },
      [](Style& s) { s.fontColor = 3; },
      [](Style& s) { s.fillColor = 3; },
      [](Style& s) { s.halign = HAlign::Center; },
      [](Style& s) { s.valign = VAlign::Top; },
      [](Style& s) { s.wrap = true; },
      [](Style& s) { s.locked = false; },
      [](Style& s) { s.borders[kBottom].line = kLineContinuous; },
      [](Style& s) { s.borders[kTop].weight = kWeightThick; },
      [](Style& s) { s.borders[kLeft].color = 5; },
  };
  StyleTable table;
  std::vector<std::uint32_t> ids;
  for (const auto& change : changes) {
    Style s;
    change(s);
    ids.push_back(table.intern(s));
  }
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(table.size(), changes.size());
  for (std::size_t round = 0; round < 3; ++round) {
    for (std::size_t k = 0; k < changes.size(); ++k) {
      const std::size_t i = (k * 7 + round) % changes.size();
      Style s;
      changes[i](s);
      EXPECT_EQ(table.intern(s), ids[i]) << i;
      EXPECT_EQ(table.get(ids[i]), s) << i;
    }
  }
  EXPECT_EQ(table.size(), changes.size());
}

}  // namespace
}  // namespace sheet
