#pragma once
// The chart side of the object model: Charts, a chart, its elements (chart area, plot area,
// legend, titles, axes), its series and data table.
#include <memory>

#include "platform/sheet/objects.h"

namespace sheet {

class ChartsObject : public ole::AutomationObject {
 public:
  ChartsObject(State s, std::shared_ptr<Workbook> b) : state_(std::move(s)), book_(std::move(b)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "Sheets"; }

 private:
  State state_;
  std::shared_ptr<Workbook> book_;
};

class ChartObject : public ole::AutomationObject {
 public:
  ChartObject(State s, std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c)
      : state_(std::move(s)), book_(std::move(b)), chart_(std::move(c)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Chart"; }

 private:
  ole::Result location(const ole::Args& args);

  State state_;
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
};

// The chart the workbook's chart operations act on, when it is still part of the workbook.
std::shared_ptr<Chart> activeChartOf(const Workbook& book);

}  // namespace sheet
