#include "platform/sheet/read/cell_list.h"

#include <algorithm>

namespace sheetread {

void tidyCells(std::vector<CellData>& cells) {
  auto before = [](const CellData& a, const CellData& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  };
  std::stable_sort(cells.begin(), cells.end(), before);
  std::vector<CellData> kept;
  kept.reserve(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool lastOfPlace = i + 1 == cells.size() || before(cells[i], cells[i + 1]);
    if (lastOfPlace) kept.push_back(std::move(cells[i]));
  }
  cells = std::move(kept);
}

}  // namespace sheetread
