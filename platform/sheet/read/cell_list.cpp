/*
 * Cleans the reader's output for one sheet. tidyCells sorts cells by row, then column, and keeps
 * one cell per place. tidyLayout keeps one width per column and drops single-cell and overlapping
 * merges. Stable sorting keeps file order among duplicates, so the later duplicate wins.
 */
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
    // A cell is kept only when the next cell is at a later place: of two cells at row 3, column 2,
    // the second in file order stays.
    const bool lastOfPlace = i + 1 == cells.size() || before(cells[i], cells[i + 1]);
    if (lastOfPlace) kept.push_back(std::move(cells[i]));
  }
  cells = std::move(kept);
}

}  // namespace sheetread

namespace sheetread {

void tidyLayout(SheetData& sheet) {
  auto& widths = sheet.columnWidths;
  std::stable_sort(widths.begin(), widths.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, double>> lastOfEach;
  for (const auto& w : widths) {
    if (!lastOfEach.empty() && lastOfEach.back().first == w.first)
      lastOfEach.back() = w;
    else
      lastOfEach.push_back(w);
  }
  widths = std::move(lastOfEach);

  auto& merges = sheet.merges;
  std::erase_if(merges, [](const Range& m) { return m.r1 == m.r2 && m.c1 == m.c2; });
  std::stable_sort(merges.begin(), merges.end(), [](const Range& a, const Range& b) {
    return a.r1 != b.r1 ? a.r1 < b.r1 : a.c1 < b.c1;
  });
  std::vector<Range> kept;
  std::vector<Range> open;  // kept merges that reach down to the current row
  // open holds kept merges that reach down to this merge's top row. A merge sharing columns with
  // one of them is dropped, so the one sorted earlier wins: with A1:B3 kept, B2:C2 is dropped.
  for (const Range& m : merges) {
    std::erase_if(open, [&](const Range& o) { return o.r2 < m.r1; });
    const bool overlaps = std::any_of(open.begin(), open.end(),
                                      [&](const Range& o) { return o.c1 <= m.c2 && m.c1 <= o.c2; });
    if (overlaps) continue;
    kept.push_back(m);
    open.push_back(m);
  }
  merges = std::move(kept);
}

}  // namespace sheetread
