#pragma once
#include <vector>

#include "platform/sheet/read/workbook_reader.h"

namespace sheetread {

// Puts cells in row-then-column order; where a damaged file gives one cell twice, the later
// one stands, as it would have overwritten the first.
void tidyCells(std::vector<CellData>& cells);

}  // namespace sheetread
