#include <algorithm>

#include "platform/sheet/model.h"

namespace sheet {

bool knownChartType(int code) {
  static constexpr int kTypes[] = {51, 52,    53, 57, 58, 59,    4,  63, 64, 65, 66,    67, 5,
                                   69, -4120, 1,  76, 77, -4169, 74, 72, 75, 73, -4151, 81, 82};
  return std::find(std::begin(kTypes), std::end(kTypes), code) != std::end(kTypes);
}

std::vector<ChartSeries> chartSeries(const Chart& chart) {
  std::vector<ChartSeries> out;
  const auto ws = chart.source.lock();
  if (!ws) return out;
  const Area& a = chart.sourceArea;
  auto isText = [&](int r, int c) {
    const CellRef cell = ws->find(r, c);
    if (!cell) return true;  // an empty corner or heading cell reads as a label
    const CellValue::Kind kind = cell.kind();
    if (cell.isFormula()) return kind == CellValue::Kind::Text;
    return kind == CellValue::Kind::Text || kind == CellValue::Kind::Empty;
  };
  bool headRow = a.rows() > 1, headCol = a.cols() > 1;
  for (int c = a.c1 + 1; c <= a.c2 && headRow; ++c) headRow = isText(a.r1, c);
  for (int r = a.r1 + 1; r <= a.r2 && headCol; ++r) headCol = isText(r, a.c1);
  if (headRow && a.cols() == 1) headRow = isText(a.r1, a.c1);
  const int r1 = a.r1 + (headRow ? 1 : 0), c1 = a.c1 + (headCol ? 1 : 0);
  if (r1 > a.r2 || c1 > a.c2) return out;
  const bool inColumns = (a.r2 - r1) >= (a.c2 - c1);
  if (inColumns) {
    for (int c = c1; c <= a.c2; ++c) {
      ChartSeries s;
      if (headRow) s.nameRow = a.r1, s.nameCol = c;
      if (headCol) s.categories = Area{r1, a.c1, a.r2, a.c1};
      s.values = Area{r1, c, a.r2, c};
      out.push_back(s);
    }
  } else {
    for (int r = r1; r <= a.r2; ++r) {
      ChartSeries s;
      if (headCol) s.nameRow = r, s.nameCol = a.c1;
      if (headRow) s.categories = Area{a.r1, c1, a.r1, a.c2};
      s.values = Area{r, c1, r, a.c2};
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace sheet
