/*
 * Builds and formats charts through the spreadsheet's active chart. GRAPH adds a chart, sets its
 * type and moves it to `location`, and the other operations then act on ActiveChart, so a chart
 * must be active before they are called. Several of them select a chart element and then write
 * properties of Selection, which reach that element only because the select comes before the
 * writes.
 */
#include "office/excel_forms.h"
#include "office/msexcel.h"

namespace office {

using namespace excel_forms;

namespace {

// Any non-zero state becomes the text 1, so DATASOURCE sends only 1 or 0.
const char* flag(std::uint8_t state) {
  return state ? "1" : "0";
}

}  // namespace

void MSEXCELCLASS::GRAPH(std::int16_t graphType, std::uint8_t location, std::string_view sheet) {
  // Charts.Add makes the new chart the active one, which the next two lines rely on.
  SENDCOMMAND("Charts.Add");
  SETPROPERTY("ActiveChart.ChartType", number(graphType));
  SENDCOMMAND("ActiveChart.Location(" + number(location) + ", " + quoted(sheet) + ")");
}

// The six writes after a chart element was selected: its border, then its interior.
static void formatSelectedElement(MSEXCELCLASS& excel, std::int16_t color, std::int16_t width,
                                  std::int16_t style, std::int16_t background, std::int16_t bgColor,
                                  std::int16_t format) {
  // Every write goes to Selection, so the caller must have selected the element just before; the
  // six values are written in parameter order.
  excel.SETPROPERTY("Selection.Border.ColorIndex", number(color));
  excel.SETPROPERTY("Selection.Border.Weight", number(width));
  excel.SETPROPERTY("Selection.Border.LineStyle", number(style));
  excel.SETPROPERTY("Selection.Interior.ColorIndex", number(background));
  excel.SETPROPERTY("Selection.Border.PatternColorIndex", number(bgColor));
  excel.SETPROPERTY("Selection.Border.Pattern", number(format));
}

void MSEXCELCLASS::GRAPHFRAME(std::int16_t color, std::int16_t width, std::int16_t style,
                              std::int16_t background, std::int16_t bgColor, std::int16_t format) {
  SENDCOMMAND("ActiveChart.ChartArea.Select");
  formatSelectedElement(*this, color, width, style, background, bgColor, format);
}

void MSEXCELCLASS::GRAPHBACKGROUND(std::int16_t color, std::int16_t width, std::int16_t style,
                                   std::int16_t background, std::int16_t bgColor,
                                   std::int16_t format) {
  SENDCOMMAND("ActiveChart.PlotArea.Select");
  formatSelectedElement(*this, color, width, style, background, bgColor, format);
}

void MSEXCELCLASS::SETGRAPHTITLE(std::string_view title) {
  SENDCOMMAND("ActiveChart.ChartArea.Select");
  // HasTitle is switched on before the text, so that a title exists for the text to be written
  // into.
  SETPROPERTY("ActiveChart.HasTitle", "1");
  SETPROPERTY("ActiveChart.ChartTitle.Characters.Text", title);
}

static void axisTitle(MSEXCELCLASS& excel, const char* axis, std::string_view title) {
  // The axis text is spliced between the parentheses as given: SETXAXISTITLE's 1,1 gives
  // ActiveChart.Axes(1,1), axis type first and axis group second.
  const std::string item = std::string("ActiveChart.Axes(") + axis + ")";
  excel.SENDCOMMAND("ActiveChart.ChartArea.Select");
  excel.SETPROPERTY(item + ".HasTitle", "1");
  excel.SETPROPERTY(item + ".AxisTitle.Characters.Text", title);
}

void MSEXCELCLASS::SETXAXISTITLE(std::string_view title) {
  axisTitle(*this, "1,1", title);
}

void MSEXCELCLASS::SETYAXISTITLE(std::string_view title) {
  axisTitle(*this, "2,1", title);
}

void MSEXCELCLASS::SETZAXISTITLE(std::string_view title) {
  axisTitle(*this, "3,1", title);
}

void MSEXCELCLASS::SHOWLINES(std::uint8_t axisType, std::uint8_t upper, std::uint8_t lower) {
  const std::string item = "ActiveChart.Axes(" + number(axisType) + ")";
  SENDCOMMAND("ActiveChart.PlotArea.Select");
  // Unlike DATASOURCE, upper and lower go as their numbers, so a value other than 0 or 1 reaches
  // the spreadsheet unchanged.
  SETPROPERTY(item + ".HasMajorGridlines", number(upper));
  SETPROPERTY(item + ".HasMinorGridlines", number(lower));
}

void MSEXCELCLASS::LOCATELEGEND(std::int16_t where) {
  SENDCOMMAND("ActiveChart.Legend.Select");
  SETPROPERTY("Selection.Position", number(where));
}

void MSEXCELCLASS::LOCATESERIE(std::int16_t serie, std::int16_t where) {
  SETPROPERTY("ActiveChart.SeriesCollection(" + number(serie) + ").AxisGroup", number(where));
}

void MSEXCELCLASS::DATALABELS(std::uint8_t label) {
  SENDCOMMAND("ActiveChart.ApplyDataLabels(" + number(label) + ")");
}

void MSEXCELCLASS::DATASOURCE(std::uint8_t show) {
  SETPROPERTY("ActiveChart.HasDataTable", flag(show));
  SETPROPERTY("ActiveChart.DataTable.ShowLegendKey", flag(show));
}

std::int32_t MSEXCELCLASS::GETSERIESCOUNT() {
  return readNumber("ActiveChart.SeriesCollection.Count");
}

}  // namespace office
