#pragma once
// Charts of the model written through libxlsxwriter's chart API, and our own chart parts for
// the charts the library cannot draw.
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "platform/sheet/model.h"

namespace sheet {

// The charts of one workbook file. A chart the library cannot draw goes in as a stand-in
// chart carrying a mark no text of a workbook can hold; once the library has written the
// package, each stand-in's part is replaced by the chart drawn by our own hand.
class ChartParts {
 public:
  ChartParts(const Workbook& book, const std::vector<std::string>& names)
      : book_(book), names_(names) {}

  // A chart of the workbook's file drawing `chart`; nullptr when the chart has no data to draw.
  lxw_chart* add(lxw_workbook* wb, const Chart& chart);

  // Puts our own parts into the package written at `path`; false with the reason when that
  // fails.
  bool finish(const std::string& path, std::string* error);

 private:
  struct Own {
    std::string mark;
    const Chart* chart;
  };
  const Workbook& book_;
  const std::vector<std::string>& names_;
  std::vector<Own> own_;
};

}  // namespace sheet
