/*
 * Turns a chart type number into the form a chart takes (plot kind, grouping, 3-D, shape, markers
 * and the like), or into a reason the number is refused, and splits a chart's source area into
 * series. chartForm is a switch over the numbered types, and shapedBars works out the cylinder,
 * cone and pyramid families from each family's first number. chartHasAxes and takesSecondaryAxis
 * are both read off chartForm's result, so a refused number gives false from each. chartSeries
 * reads cells of the source worksheet, held through a weak pointer, to decide whether the first
 * row and first column are headings and whether series run down columns or along rows.
 */
#include <algorithm>

#include "platform/sheet/model.h"

namespace sheet {

namespace {

using Plot = ChartForm::Plot;
using Grouping = ChartForm::Grouping;

// The form starts from ChartForm's defaults, so callers set only the fields that differ.
ChartForm form(Plot plot, Grouping grouping) {
  ChartForm f;
  f.plot = plot;
  f.grouping = grouping;
  return f;
}

// horizontal false gives columns and true gives bars; shape stays "box" for the plain flat and 3-D
// types.
ChartForm bars(bool horizontal, Grouping grouping, bool threeD = false, const char* shape = "box") {
  ChartForm f = form(Plot::Bar, grouping);
  f.horizontal = horizontal;
  f.threeD = threeD;
  f.shape = shape;
  // Standard 3-D columns stand one series behind another, along the series axis.
  f.seriesAxis = threeD && grouping == Grouping::Standard;
  return f;
}

// The 3-D columns and bars of one shape, from the code of its clustered columns: clustered,
// stacked and 100% columns, then the same of bars, then the standard columns.
std::optional<ChartForm> shapedBars(int code, int first, const char* shape) {
  // Each family takes seven consecutive numbers. With first 92, code 95 gives k 3, which is
  // horizontal (k >= 3) and clustered (3 % 3 = 0); code 98 gives k 6, standard 3-D columns; any
  // code outside first..first+6 is left to the next family.
  const int k = code - first;
  if (k < 0 || k > 6) return std::nullopt;
  if (k == 6) return bars(false, Grouping::Standard, true, shape);
  static constexpr Grouping kGroupings[] = {Grouping::Clustered, Grouping::Stacked,
                                            Grouping::Percent};
  return bars(k >= 3, kGroupings[k % 3], true, shape);
}

}  // namespace

// why, when given, receives the reason for a refusal and is left untouched on success. Numbers the
// switch does not name fall through to the three shaped families and then to the unknown-number
// refusal.
std::optional<ChartForm> chartForm(int code, std::string* why) {
  const auto refuse = [&](const char* reason) -> std::optional<ChartForm> {
    if (why) *why = reason;
    return std::nullopt;
  };
  ChartForm f;
  switch (code) {
    case 51:
      return bars(false, Grouping::Clustered);
    case 52:
      return bars(false, Grouping::Stacked);
    case 53:
      return bars(false, Grouping::Percent);
    case 57:
      return bars(true, Grouping::Clustered);
    case 58:
      return bars(true, Grouping::Stacked);
    case 59:
      return bars(true, Grouping::Percent);
    case 54:
      return bars(false, Grouping::Clustered, true);
    case 55:
      return bars(false, Grouping::Stacked, true);
    case 56:
      return bars(false, Grouping::Percent, true);
    case 60:
      return bars(true, Grouping::Clustered, true);
    case 61:
      return bars(true, Grouping::Stacked, true);
    case 62:
      return bars(true, Grouping::Percent, true);
    // -4100 gives 3-D standard columns, which bars() gives a series axis.
    case -4100:
      return bars(false, Grouping::Standard, true);
    case 4:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
      // 4 and 65 are standard lines, 63 and 66 stacked, 64 and 67 100%; only 65 to 67 carry
      // markers.
      f = form(Plot::Line, code == 4 || code == 65    ? Grouping::Standard
                           : code == 63 || code == 66 ? Grouping::Stacked
                                                      : Grouping::Percent);
      f.markers = code >= 65;
      return f;
    case -4101:
      f = form(Plot::Line, Grouping::Standard);
      f.threeD = f.seriesAxis = true;
      return f;
    case 1:
      return form(Plot::Area, Grouping::Standard);
    case 76:
      return form(Plot::Area, Grouping::Stacked);
    case 77:
      return form(Plot::Area, Grouping::Percent);
    // Of the three 3-D areas, only the standard one (-4098) has a series axis.
    case -4098:
    case 78:
    case 79:
      f = form(Plot::Area, code == -4098 ? Grouping::Standard
                           : code == 78  ? Grouping::Stacked
                                         : Grouping::Percent);
      f.threeD = true;
      f.seriesAxis = code == -4098;
      return f;
    // 5 is a flat pie, 69 a flat exploded one, -4102 a 3-D pie and 70 a 3-D exploded one.
    case 5:
    case 69:
    case -4102:
    case 70:
      f = form(Plot::Pie, Grouping::Standard);
      f.threeD = code == -4102 || code == 70;
      f.exploded = code == 69 || code == 70;
      return f;
    case -4120:
      return form(Plot::Doughnut, Grouping::Standard);
    case -4169:
    case 74:
    case 75:
    case 72:
    case 73:
      // -4169, 74 and 72 have markers, 72 and 73 smooth lines, and 75 neither.
      f = form(Plot::Scatter, Grouping::Standard);
      f.markers = code == -4169 || code == 74 || code == 72;
      f.smooth = code == 72 || code == 73;
      return f;
    case -4151:
    case 81:
    case 82:
      f = form(Plot::Radar, Grouping::Standard);
      f.markers = code == 81;
      f.filled = code == 82;
      return f;
    case 83:
    case 84:
    case 85:
    case 86:
      // 85 and 86 are seen from the top, so they are flat with no series axis; 84 and 86 are
      // wireframes.
      f = form(Plot::Surface, Grouping::Standard);
      f.topView = code >= 85;
      f.threeD = !f.topView;
      f.seriesAxis = !f.topView;
      f.wireframe = code == 84 || code == 86;
      return f;
    case 15:
    case 87:
      return refuse(
          "bubble charts are not drawn: their points need sizes, which series taken "
          "from the chart's data do not give");
    case 88:
    case 89:
    case 90:
    case 91:
      return refuse(
          "stock charts are not drawn: they need their series in a set order of "
          "prices (and volumes), which series taken from the chart's data do not give");
    case 68:
    case 71:
      return refuse(
          "pie-of-pie and bar-of-pie charts are not drawn: the second plot that "
          "takes the small slices is not made");
    case 80:
      return refuse("exploded doughnut charts are not drawn");
  }
  // Reached only for numbers the switch does not return on; the families start at 92, 99 and 106,
  // so each number from 92 to 112 gives a form.
  if (auto shaped = shapedBars(code, 92, "cylinder")) return shaped;
  if (auto shaped = shapedBars(code, 99, "cone")) return shaped;
  if (auto shaped = shapedBars(code, 106, "pyramid")) return shaped;
  return refuse("there is no chart type with this number");
}

bool chartHasAxes(int code) {
  const auto f = chartForm(code);
  return f && f->plot != Plot::Pie && f->plot != Plot::Doughnut;
}

// A 3-D or top-view form never qualifies, and neither do pies, doughnuts, radars or surfaces.
bool takesSecondaryAxis(int code) {
  const auto f = chartForm(code);
  return f && !f->threeD && !f->topView &&
         (f->plot == Plot::Bar || f->plot == Plot::Line || f->plot == Plot::Area ||
          f->plot == Plot::Scatter);
}

// Gives no series when the source worksheet is gone or the area holds only headings. Example: rows
// 1 to 5 by columns 1 to 3, with text across row 1 and down column 1, leaves data in rows 2 to 5
// and columns 2 to 3; 5-2 >= 3-2, so two series run down columns 2 and 3, each named by its row 1
// cell, with column 1 rows 2 to 5 as categories.
std::vector<ChartSeries> chartSeries(const Chart& chart) {
  std::vector<ChartSeries> out;
  const auto ws = chart.source.lock();
  if (!ws) return out;
  const Area& a = chart.sourceArea;
  // A formula counts as a label only when its result is text; a plain cell counts when it holds
  // text or is empty.
  auto isText = [&](int r, int c) {
    const CellRef cell = ws->find(r, c);
    if (!cell) return true;  // an empty corner or heading cell reads as a label
    const CellValue::Kind kind = cell.kind();
    if (cell.isFormula()) return kind == CellValue::Kind::Text;
    return kind == CellValue::Kind::Text || kind == CellValue::Kind::Empty;
  };
  // A heading row needs two or more rows and a label in every cell of the top row after the first
  // column; a heading column likewise down the first column after the top row. The corner cell is
  // left out of both tests.
  bool headRow = a.rows() > 1, headCol = a.cols() > 1;
  for (int c = a.c1 + 1; c <= a.c2 && headRow; ++c) headRow = isText(a.r1, c);
  for (int r = a.r1 + 1; r <= a.r2 && headCol; ++r) headCol = isText(r, a.c1);
  // With a single column the loop above tests nothing, so the corner cell alone decides whether
  // the top row is a heading.
  if (headRow && a.cols() == 1) headRow = isText(a.r1, a.c1);
  const int r1 = a.r1 + (headRow ? 1 : 0), c1 = a.c1 + (headCol ? 1 : 0);
  if (r1 > a.r2 || c1 > a.c2) return out;
  // The bounds compared are rows minus one against columns minus one, so a square block of data
  // goes by columns.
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
    // Along rows, names come from the heading column and categories from the heading row.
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
