#pragma once
// A chart part in DrawingML written by our own hand, for the charts libxlsxwriter cannot draw:
// 3-D charts, surfaces and series on a secondary axis.
#include <string>
#include <vector>

#include "platform/sheet/model.h"

namespace sheet {

// Charts the library cannot draw: of a 3-D or surface type, or with a series on the
// secondary axis.
bool needsOwnChartPart(const Chart& chart);

// The chart part (xl/charts/chartN.xml) drawing `chart`, its data referred to by the sheet
// names the file uses (`names`, in sheet order). The chart must have data to draw.
std::string chartPartXml(const Workbook& book, const Chart& chart,
                         const std::vector<std::string>& names);

}  // namespace sheet
