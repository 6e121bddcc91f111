#pragma once
// Charts of the model written through libxlsxwriter's chart API.
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "platform/sheet/model.h"

namespace sheet {

// A chart of the workbook's file drawing `chart`, its data referred to by the sheet names
// the file uses (`names`, in sheet order); nullptr when the chart has no data to draw.
lxw_chart* addChart(lxw_workbook* wb, const Workbook& book, const Chart& chart,
                    const std::vector<std::string>& names);

}  // namespace sheet
