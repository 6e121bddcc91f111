#pragma once
#include <vector>

#include "platform/sheet/read/workbook_reader.h"

namespace sheetread {

// Puts cells in row-then-column order; where a damaged file gives one cell twice, the later
// one stands, as it would have overwritten the first.
void tidyCells(std::vector<CellData>& cells);

// Widths in column order, the later of two for one column standing; merges of one cell
// dropped, and of merges that overlap (only a damaged file has them) the upper-left one
// kept.
void tidyLayout(SheetData& sheet);

}  // namespace sheetread
