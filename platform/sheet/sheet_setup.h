#pragma once
// What a worksheet keeps besides its cells: page set-up, protection, its automatic filter and
// its charts, and what a chart is.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/sheet/address.h"

namespace sheet {

class Worksheet;

struct PageSetup {
  int paperSize = 9;    // the spreadsheet's paper codes (9 is A4, 1 Letter)
  // A paper size that was set is written even when it is the default: other readers print
  // on their own default paper otherwise.
  bool paperSet = false;
  int orientation = 1;  // 1 portrait, 2 landscape
  // Margins in points.
  double top = 54, bottom = 54, left = 50.4, right = 50.4;
  // Left, centre and right header, then the same of the footer, in the spreadsheet's codes.
  std::array<std::string, 6> headerFooter;
};

struct Protection {
  bool on = false;
  std::string password;  // Windows-1252
  bool drawingObjects = true, contents = true, scenarios = true;
};

// The outline and filling of a chart element, by the spreadsheet's codes; 0: automatic.
struct ChartFrame {
  int borderColor = 0, borderWeight = 2, borderLine = 0, interiorColor = 0;
};

struct ChartAxis {
  bool hasTitle = false;
  std::string title;
  bool majorGridlines = false, minorGridlines = false;
};

struct Chart {
  int type = 51;  // the spreadsheet's chart type code (51: clustered columns)
  std::weak_ptr<Worksheet> source;
  Area sourceArea;
  bool hasTitle = false;
  std::string title;
  std::array<ChartAxis, 3> axes;  // category, value, series
  int legendPosition = -4152;     // right
  int dataLabels = -4142;         // none
  bool hasDataTable = false, dataTableLegendKey = false;
  ChartFrame chartArea, plotArea;
  int anchorRow = 1, anchorCol = 1;  // top left cell, for a chart placed on a worksheet
  std::set<int> secondarySeries;     // numbers (from 1) of the series on the secondary axis
};

// One series of a chart, as its source range gives it: the cell naming it (row 0 when
// none), its categories (none when count is 0) and its values.
struct ChartSeries {
  int nameRow = 0, nameCol = 0;
  std::optional<Area> categories;
  Area values;
};

// Series in columns when the data has at least as many rows as columns, else in rows; a
// first row or column of texts names the series and gives the categories.
std::vector<ChartSeries> chartSeries(const Chart& chart);

// How a chart type is drawn: the kind of plot, its grouping and its 3-D form.
struct ChartForm {
  enum class Plot { Bar, Line, Area, Pie, Doughnut, Scatter, Radar, Surface };
  enum class Grouping { Standard, Clustered, Stacked, Percent };
  Plot plot = Plot::Bar;
  Grouping grouping = Grouping::Clustered;
  bool threeD = false;
  bool horizontal = false;  // bars drawn across
  bool seriesAxis = false;  // a third (series) axis: 3-D charts that set series one behind another
  bool markers = false, smooth = false, filled = false, exploded = false;
  bool wireframe = false, topView = false;  // of surfaces
  const char* shape = "box";                // of 3-D bars: box, cylinder, cone, pyramid
};

// The form of a chart type this spreadsheet draws; nullopt, with the reason it is refused in
// `why`, for any other code.
std::optional<ChartForm> chartForm(int code, std::string* why = nullptr);

// Whether a chart of the type has axes at all, and whether it takes series on a secondary
// axis (flat charts with axes only).
bool chartHasAxes(int code);
bool takesSecondaryAxis(int code);

}  // namespace sheet
