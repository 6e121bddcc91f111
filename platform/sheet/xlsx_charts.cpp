/*
 * Turns the model's charts into libxlsxwriter charts, and puts chart parts of its own into the
 * written package for charts the library cannot draw. add maps a chart's type, series, labels,
 * axes, legend, data table and frames onto a library chart. When the chart needs its own part, add
 * instead makes a one-series column chart whose title is a unique mark, and remembers the chart in
 * own_. finish works on the package after the library has closed it: it finds each chart part
 * holding a mark and replaces that part with XML from chartPartXml. So every add comes before the
 * workbook is closed, and finish comes after.
 */
#include "platform/sheet/xlsx_charts.h"

#include <zip.h>

#include <memory>

#include "platform/sheet/chart_xml.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace {

// Several codes share one library type, and any code not listed draws a plain column chart.
std::uint8_t chartType(int code) {
  switch (code) {
    case 52:
      return LXW_CHART_COLUMN_STACKED;
    case 53:
      return LXW_CHART_COLUMN_STACKED_PERCENT;
    case 57:
      return LXW_CHART_BAR;
    case 58:
      return LXW_CHART_BAR_STACKED;
    case 59:
      return LXW_CHART_BAR_STACKED_PERCENT;
    case 4:
    case 65:
      return LXW_CHART_LINE;
    case 63:
    case 66:
      return LXW_CHART_LINE_STACKED;
    case 64:
    case 67:
      return LXW_CHART_LINE_STACKED_PERCENT;
    case 5:
    case 69:
      return LXW_CHART_PIE;
    case -4120:
      return LXW_CHART_DOUGHNUT;
    case 1:
      return LXW_CHART_AREA;
    case 76:
      return LXW_CHART_AREA_STACKED;
    case 77:
      return LXW_CHART_AREA_STACKED_PERCENT;
    case -4169:
      return LXW_CHART_SCATTER;
    case 74:
      return LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS;
    case 75:
      return LXW_CHART_SCATTER_STRAIGHT;
    case 72:
      return LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS;
    case 73:
      return LXW_CHART_SCATTER_SMOOTH;
    case -4151:
      return LXW_CHART_RADAR;
    case 81:
      return LXW_CHART_RADAR_WITH_MARKERS;
    case 82:
      return LXW_CHART_RADAR_FILLED;
  }
  return LXW_CHART_COLUMN;
}

// Axis titles and gridlines are skipped for these two types.
bool hasAxes(std::uint8_t type) {
  return type != LXW_CHART_PIE && type != LXW_CHART_DOUGHNUT;
}

// Relies on the order of the library's chart-type enumeration: each range takes every type between
// its two ends.
bool takesDataTable(std::uint8_t type) {
  return (type >= LXW_CHART_AREA && type <= LXW_CHART_COLUMN_STACKED_PERCENT) ||
         (type >= LXW_CHART_LINE && type <= LXW_CHART_LINE_STACKED_PERCENT);
}

// Any code not listed puts the legend on the right.
std::uint8_t legendPosition(int code) {
  switch (code) {
    case -4107:
      return LXW_CHART_LEGEND_BOTTOM;
    case 2:
      return LXW_CHART_LEGEND_TOP_RIGHT;
    case -4131:
      return LXW_CHART_LEGEND_LEFT;
    case -4160:
      return LXW_CHART_LEGEND_TOP;
  }
  return LXW_CHART_LEGEND_RIGHT;
}

// The library takes colour 0 for "not set": black is asked for by its own code.
lxw_color_t chartColor(int index, lxw_color_t otherwise) {
  // An index outside the palette gives `otherwise`: 0 for a frame's line colour and white for its
  // fill.
  const auto rgb = paletteColor(index);
  if (!rgb) return otherwise;
  return *rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(*rgb);
}

// A frame whose border matches a default ChartFrame writes no line, so the library's own border
// stays.
void frame(lxw_chart* ch, const ChartFrame& f, bool chartArea) {
  const ChartFrame standard;
  if (f.borderColor != standard.borderColor || f.borderWeight != standard.borderWeight ||
      f.borderLine != standard.borderLine) {
    lxw_chart_line line{};
    line.color = f.borderColor ? chartColor(f.borderColor, 0) : lxw_color_t(0);
    // -4142 (kLineNone) hides the line. Weights 1, -4138 and 4 become 0.25, 1.5 and 2.25 points,
    // and any other weight becomes 0.75. Line codes not listed are solid.
    line.none = f.borderLine == -4142;
    line.width = f.borderWeight == 1       ? 0.25f
                 : f.borderWeight == -4138 ? 1.5f
                 : f.borderWeight == 4     ? 2.25f
                                           : 0.75f;
    line.dash_type = f.borderLine == -4115   ? LXW_CHART_LINE_DASH_DASH
                     : f.borderLine == -4118 ? LXW_CHART_LINE_DASH_ROUND_DOT
                     : f.borderLine == 4     ? LXW_CHART_LINE_DASH_DASH_DOT
                     : f.borderLine == 5     ? LXW_CHART_LINE_DASH_LONG_DASH_DOT_DOT
                                             : LXW_CHART_LINE_DASH_SOLID;
    (chartArea ? chart_chartarea_set_line : chart_plotarea_set_line)(ch, &line);
  }
  // Interior colour 0 leaves the library's fill as it is.
  if (f.interiorColor) {
    lxw_chart_fill fill{};
    fill.color = chartColor(f.interiorColor, 0xFFFFFF);
    (chartArea ? chart_chartarea_set_fill : chart_plotarea_set_fill)(ch, &fill);
  }
}

}  // namespace

// The source sheet is held weakly, and nothing is added if it is gone, is not in the workbook, or
// gives no series. Model rows and columns count from 1 and the library's from 0, so row 1, column
// 1 becomes 0, 0.
lxw_chart* ChartParts::add(lxw_workbook* wb, const Chart& chart) {
  const auto source = chart.source.lock();
  const auto index = source ? book_.indexOf(*source) : std::nullopt;
  const auto series = chartSeries(chart);
  if (!index || series.empty()) return nullptr;
  const std::string& sheet = names_[*index];
  // finish looks for this mark in the title. own_ keeps a pointer to the chart, so the chart must
  // still be alive when finish draws it.
  if (needsOwnChartPart(chart)) {
    // U+E000 comes from no Windows-1252 text, so no title of the workbook carries the mark.
    own_.push_back({"\uE000orvex chart " + std::to_string(own_.size() + 1), &chart});
    lxw_chart* ch = workbook_add_chart(wb, LXW_CHART_COLUMN);
    if (!ch) return nullptr;
    // Only the first series goes in: just enough for the library to write a chart part that finish
    // then replaces.
    const Area& v = series.front().values;
    chart_series_set_values(chart_add_series(ch, nullptr, nullptr), sheet.c_str(), v.r1 - 1,
                            v.c1 - 1, v.r2 - 1, v.c2 - 1);
    chart_title_set_name(ch, own_.back().mark.c_str());
    return ch;
  }
  const std::uint8_t type = chartType(chart.type);
  const auto form = chartForm(chart.type);
  // False when chartForm knows no form for the code.
  const bool lineWithoutMarkers = form && form->plot == ChartForm::Plot::Line && !form->markers;
  lxw_chart* ch = workbook_add_chart(wb, type);
  if (!ch) return nullptr;
  for (const ChartSeries& s : series) {
    lxw_chart_series* out = chart_add_series(ch, nullptr, nullptr);
    // The library's lines show markers unless told not to.
    if (lineWithoutMarkers) chart_series_set_marker_type(out, LXW_CHART_MARKER_NONE);
    if (s.categories)
      chart_series_set_categories(out, sheet.c_str(), s.categories->r1 - 1, s.categories->c1 - 1,
                                  s.categories->r2 - 1, s.categories->c2 - 1);
    chart_series_set_values(out, sheet.c_str(), s.values.r1 - 1, s.values.c1 - 1, s.values.r2 - 1,
                            s.values.c2 - 1);
    if (s.nameRow) chart_series_set_name_range(out, sheet.c_str(), s.nameRow - 1, s.nameCol - 1);
    // Any code but -4142 shows labels. Codes 4 and 5 add the category, 2 adds the value, and 3 and
    // 5 add the percentage, so code 5 shows category and percentage.
    if (chart.dataLabels != -4142) {
      chart_series_set_labels(out);
      const bool category = chart.dataLabels == 4 || chart.dataLabels == 5;
      chart_series_set_labels_options(out, LXW_FALSE, category, chart.dataLabels == 2);
      if (chart.dataLabels == 3 || chart.dataLabels == 5) chart_series_set_labels_percentage(out);
    }
  }
  // Titles are held in Windows-1252, and the library takes UTF-8.
  if (chart.hasTitle && !chart.title.empty())
    chart_title_set_name(ch, text::toUtf8(chart.title).c_str());
  if (hasAxes(type)) {
    // chart.axes[0] goes to the x axis and chart.axes[1] to the y axis.
    lxw_chart_axis* axes[] = {ch->x_axis, ch->y_axis};
    for (std::size_t i = 0; i < 2; ++i) {
      const ChartAxis& a = chart.axes[i];
      if (a.hasTitle && !a.title.empty())
        chart_axis_set_name(axes[i], text::toUtf8(a.title).c_str());
      chart_axis_major_gridlines_set_visible(axes[i], a.majorGridlines);
      chart_axis_minor_gridlines_set_visible(axes[i], a.minorGridlines);
    }
  }
  chart_legend_set_position(ch, legendPosition(chart.legendPosition));
  // On other types an asked-for data table is dropped. The grid shows horizontal, vertical and
  // outline lines, and shows legend keys as the model says.
  if (chart.hasDataTable && takesDataTable(type)) {
    chart_set_table(ch);
    chart_set_table_grid(ch, LXW_TRUE, LXW_TRUE, LXW_TRUE, chart.dataTableLegendKey);
  }
  frame(ch, chart.chartArea, true);
  frame(ch, chart.plotArea, false);
  return ch;
}

namespace {

// Discarding drops every edit, so an early return from finish leaves the package as the library
// wrote it.
struct ZipClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// The whole of an entry of the archive; nullopt when it cannot be read.
std::optional<std::string> entryText(zip_t* z, zip_uint64_t index) {
  // The size must be known to size the buffer. A short read counts as a failure, not as a shorter
  // text.
  zip_stat_t st;
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  zip_file_t* f = zip_fopen_index(z, index, 0);
  if (!f) return std::nullopt;
  std::string out(st.size, '\0');
  const zip_int64_t n = zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  if (n < 0 || zip_uint64_t(n) != st.size) return std::nullopt;
  return out;
}

}  // namespace

bool ChartParts::finish(const std::string& path, std::string* error) {
  // Without parts of its own to place, the package is not reopened.
  if (own_.empty()) return true;
  const auto fail = [&](const std::string& why) {
    if (error) *error = "the charts: " + why;
    return false;
  };
  int code = 0;
  std::unique_ptr<zip_t, ZipClose> z(zip_open(path.c_str(), 0, &code));
  if (!z) return fail("cannot open the written package");
  // With freep 0, libzip neither copies nor frees a buffer source and reads it only at zip_close,
  // so each part text must outlive the loop.
  std::vector<std::string> parts(own_.size());  // held until the archive is closed
  std::vector<bool> placed(own_.size());
  const zip_int64_t entries = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(z.get(), zip_uint64_t(i), 0);
    // Only chart parts are read; every other entry is skipped unread.
    if (!name || std::string_view(name).rfind("xl/charts/chart", 0) != 0) continue;
    const auto text = entryText(z.get(), zip_uint64_t(i));
    if (!text) return fail(std::string("cannot read ") + name);
    // placed and the break keep each mark to one part and each part to one mark.
    for (std::size_t k = 0; k < own_.size(); ++k) {
      // The mark ends where the title text ends, so "chart 1" never finds "chart 12".
      if (placed[k] || text->find(own_[k].mark + "<") == std::string::npos) continue;
      parts[k] = chartPartXml(book_, *own_[k].chart, names_);
      zip_source_t* src = zip_source_buffer(z.get(), parts[k].data(), parts[k].size(), 0);
      if (!src || zip_file_replace(z.get(), zip_uint64_t(i), src, 0) != 0) {
        // A source that libzip did not take over is still this code's to free.
        if (src) zip_source_free(src);
        return fail(zip_strerror(z.get()));
      }
      placed[k] = true;
      break;
    }
  }
  // A mark found in no chart part fails the write, and the deleter then discards every replacement
  // already made.
  for (bool p : placed)
    if (!p) return fail("a chart drawn here is missing from the package");
  // On success zip_close writes and frees the archive, so the handle is released rather than
  // discarded. On failure the archive stays open and the deleter discards it.
  if (zip_close(z.get()) != 0) return fail(zip_strerror(z.get()));
  (void)z.release();
  return true;
}

}  // namespace sheet
