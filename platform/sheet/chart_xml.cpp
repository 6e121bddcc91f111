/*
 * Turns one chart of the model into a DrawingML chart part: chartPartXml finds the source sheet's
 * file name and hands the chart and its ChartForm to ChartWriter, and needsOwnChartPart decides
 * which charts need this path at all. ChartWriter builds the XML in one string member, `x_`, in
 * the order the chart schema fixes. The order is title, 3-D view, plot area (chart groups, axes,
 * data table, frame), legend, then the chart area's frame. Series cells are read from the source
 * worksheet at write time, so each reference carries a cache of the values it points to. The
 * file-scope helpers escape text, spell numbers and references, and turn frames and titles into
 * elements.
 */
#include "platform/sheet/chart_xml.h"

#include <charconv>
#include <cstdio>

#include "platform/text/cp1252.h"

namespace sheet {

namespace {

using Plot = ChartForm::Plot;
using Grouping = ChartForm::Grouping;

// Axis ids: the primary group's category, value and series axes, then the secondary group's.
constexpr int kCatAxis = 50010001, kValAxis = 50010002, kSerAxis = 50010003;
// The ids only need to be distinct within the part, because each chart group's axId entries and
// each axis's crossAx point back to them; a secondary group with its own pair keeps its axes apart
// from the primary ones.
constexpr int kCatAxis2 = 50010004, kValAxis2 = 50010005;

// Only the four characters that can break element or attribute text are escaped; the apostrophe is
// left as it is, which is fine in both. Other control bytes become a space, so a stray 0x01 in a
// cell still gives well-formed XML.
void appendEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control bytes other than tab and line ends cannot stand in XML.
        out +=
            static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
    }
  }
}

// Model strings are in the ANSI code page, so they are converted to UTF-8 first, which the part
// declares as its encoding, and then escaped.
std::string escaped(std::string_view ansi) {
  std::string out;
  appendEscaped(out, text::toUtf8(ansi));
  return out;
}

// std::to_chars with no format gives the shortest text that reads back as the same double, for
// example 0.1 as "0.1" and 1e21 as "1e+21"; 32 bytes are more than any double needs.
std::string numberText(double d) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// 'Sheet name'!$A$1:$A$4, the quotes always written, an apostrophe doubled.
std::string reference(const std::string& sheet, const Area& a) {
  // For example, sheet Q1's with area A1:A4 gives 'Q1''s'!$A$1:$A$4, and a single cell gives only
  // the part before the colon.
  std::string out = "'";
  for (char c : sheet) out += c == '\'' ? std::string("''") : std::string(1, c);
  out += "'!$" + columnLetters(a.c1) + "$" + std::to_string(a.r1);
  if (!a.single()) out += ":$" + columnLetters(a.c2) + "$" + std::to_string(a.r2);
  return out;
}

// Turns the model's grouping into the schema's name; the trailing return only matters for a value
// outside the enum.
const char* groupingName(Grouping g) {
  switch (g) {
    case Grouping::Standard:
      return "standard";
    case Grouping::Clustered:
      return "clustered";
    case Grouping::Stacked:
      return "stacked";
    case Grouping::Percent:
      return "percentStacked";
  }
  return "standard";
}

// Maps the model's legend position code to the schema's short form: -4107 gives b, 2 gives tr,
// -4131 gives l and -4160 gives t. Every other code, the model's default included, gives r.
const char* legendPosition(int code) {
  switch (code) {
    case -4107:
      return "b";
    case 2:
      return "tr";
    case -4131:
      return "l";
    case -4160:
      return "t";
  }
  return "r";
}

// The outline and filling of the chart area or plot area; nothing for a frame left as it is.
std::string frameXml(const ChartFrame& f) {
  // A default-constructed frame is the baseline, so a border counts as set when any of its three
  // fields differs from it; an interior colour of 0 means no fill.
  const ChartFrame standard;
  const bool line = f.borderColor != standard.borderColor ||
                    f.borderWeight != standard.borderWeight || f.borderLine != standard.borderLine;
  if (!line && !f.interiorColor) return {};
  auto color = [](int index) {
    char hex[8];
    // The palette index becomes six hex digits; an index with no palette colour falls back to 0,
    // black, written 000000.
    std::snprintf(hex, sizeof hex, "%06X", unsigned(paletteColor(index).value_or(0)));
    return std::string("<a:solidFill><a:srgbClr val=\"") + hex + "\"/></a:solidFill>";
  };
  std::string out = "<c:spPr>";
  if (f.interiorColor) out += color(f.interiorColor);
  if (line) {
    // Widths are in EMUs, 12700 to the point, so the fallback 9525 is 0.75 pt and the other
    // weights give 0.25, 1.5 and 2.25 pt.
    const int width = f.borderWeight == 1       ? 3175
                      : f.borderWeight == -4138 ? 19050
                      : f.borderWeight == 4     ? 28575
                                                : 9525;
    out += "<a:ln w=\"" + std::to_string(width) + "\">";
    // A line style of -4142 writes noFill and no dash; with a style that is kept but no border
    // colour, no fill is written and the reader's default line colour applies.
    if (f.borderLine == -4142)
      out += "<a:noFill/>";
    else if (f.borderColor)
      out += color(f.borderColor);
    const char* dash = f.borderLine == -4115   ? "dash"
                       : f.borderLine == -4118 ? "sysDot"
                       : f.borderLine == 4     ? "dashDot"
                       : f.borderLine == 5     ? "lgDashDotDot"
                                               : nullptr;
    // Line styles outside the four listed get a solid line, since no prstDash is written.
    if (dash && f.borderLine != -4142) out += std::string("<a:prstDash val=\"") + dash + "\"/>";
    out += "</a:ln>";
  }
  return out + "</c:spPr>";
}

// A vertical title turns its text by -5400000 sixtieths of a thousandth of a degree, which is -90
// degrees, so it reads upward beside an upright axis.
std::string titleXml(const std::string& title, bool vertical) {
  std::string out = "<c:title><c:tx><c:rich>";
  out += vertical ? "<a:bodyPr rot=\"-5400000\" vert=\"horz\"/>" : "<a:bodyPr/>";
  out += "<a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:rPr lang=\"en-US\"/><a:t>";
  out += escaped(title);
  return out + "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
}

// Writes one chart's part. It holds references to the worksheet and the chart, so both must
// outlive the writer; write() is meant to be called once, since it starts `x_` afresh.
class ChartWriter {
 public:
  ChartWriter(const Worksheet& source, std::string sheet, const Chart& chart, ChartForm form)
      : ws_(source), sheet_(std::move(sheet)), chart_(chart), form_(form) {}

  // Series numbers in secondarySeries count from 1, while the positions in `series` count from 0,
  // so series i goes to the secondary group when i + 1 is listed.
  std::string write() {
    const auto series = chartSeries(chart_);
    std::vector<std::size_t> primary, secondary;
    for (std::size_t i = 0; i < series.size(); ++i)
      (chart_.secondarySeries.count(int(i) + 1) ? secondary : primary).push_back(i);
    x_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    x_ +=
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:lang val=\"en-US\"/><c:chart>";
    // A title flag without text gives no title, and autoTitleDeleted is then set so that the
    // reader does not make one up from a series name.
    if (chart_.hasTitle && !chart_.title.empty())
      x_ += titleXml(chart_.title, false) + "<c:autoTitleDeleted val=\"0\"/>";
    else
      x_ += "<c:autoTitleDeleted val=\"1\"/>";
    // The chart schema requires view3D before plotArea, and inside plotArea the chart groups, then
    // the axes, then the data table, then the frame.
    view3D();
    x_ += "<c:plotArea><c:layout/>";
    group(series, primary, false);
    if (!secondary.empty()) group(series, secondary, true);
    axes(!secondary.empty());
    // Only bar, line and area charts carry a data table; the flag is ignored for the other plots.
    const bool table =
        form_.plot == Plot::Bar || form_.plot == Plot::Line || form_.plot == Plot::Area;
    if (chart_.hasDataTable && table)
      x_ += std::string(
                "<c:dTable><c:showHorzBorder val=\"1\"/><c:showVertBorder val=\"1\"/>"
                "<c:showOutline val=\"1\"/><c:showKeys val=\"") +
            (chart_.dataTableLegendKey ? "1" : "0") + "\"/></c:dTable>";
    x_ += frameXml(chart_.plotArea) + "</c:plotArea>";
    x_ += std::string("<c:legend><c:legendPos val=\"") + legendPosition(chart_.legendPosition) +
          "\"/><c:overlay val=\"0\"/></c:legend>";
    x_ += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>";
    x_ += frameXml(chart_.chartArea);
    return x_ + "</c:chartSpace>\n";
  }

 private:
  // Surfaces always have a series axis in the file, shown or not.
  bool thirdAxis() const { return form_.seriesAxis || form_.plot == Plot::Surface; }

  // Traced values: a 3-D column chart with a series axis gets rotX 15, rotY 20, rAngAx 0 and
  // perspective 30. Without a series axis it gets rAngAx 1 and perspective 0. A 3-D pie gets 30, 0
  // and no perspective element, and a top view gets 90, 0.
  void view3D() {
    if (!form_.threeD && !form_.topView) return;
    // Pies are seen from above at a slant; surfaces seen from the top lie flat; the rest turn
    // a little, in perspective where series stand one behind another.
    int rotX = 15, rotY = 20;
    bool rightAngles = !form_.seriesAxis, perspective = form_.seriesAxis;
    if (form_.plot == Plot::Pie) rotX = 30, rotY = 0, rightAngles = false;
    if (form_.topView) rotX = 90, rotY = 0, rightAngles = false;
    x_ += "<c:view3D><c:rotX val=\"" + std::to_string(rotX) + "\"/><c:rotY val=\"" +
          std::to_string(rotY) + "\"/><c:rAngAx val=\"" + (rightAngles ? "1" : "0") + "\"/>";
    if (form_.plot != Plot::Pie)
      x_ += std::string("<c:perspective val=\"") + (perspective ? "30" : "0") + "\"/>";
    x_ += "</c:view3D>";
  }

  // One chart group: the primary one, or the secondary one with its own axes.
  void group(const std::vector<ChartSeries>& series, const std::vector<std::size_t>& which,
             bool secondary) {
    // Picks the element for the plot, 3-D or flat; doughnut and radar leave the group out
    // entirely.
    const char* name = nullptr;
    switch (form_.plot) {
      case Plot::Bar:
        name = form_.threeD ? "c:bar3DChart" : "c:barChart";
        break;
      case Plot::Line:
        name = form_.threeD ? "c:line3DChart" : "c:lineChart";
        break;
      case Plot::Area:
        name = form_.threeD ? "c:area3DChart" : "c:areaChart";
        break;
      case Plot::Pie:
        name = form_.threeD ? "c:pie3DChart" : "c:pieChart";
        break;
      case Plot::Surface:
        name = form_.threeD ? "c:surface3DChart" : "c:surfaceChart";
        break;
      case Plot::Scatter:
        name = "c:scatterChart";
        break;
      case Plot::Doughnut:
      case Plot::Radar:
        return;  // drawn by the library
    }
    x_ += std::string("<") + name + ">";
    // The schema requires barDir, grouping and varyColors in that order before the series. Only a
    // pie varies colours, one per slice, and a surface chart has no varyColors element.
    if (form_.plot == Plot::Bar)
      x_ += std::string("<c:barDir val=\"") + (form_.horizontal ? "bar" : "col") + "\"/>";
    if (form_.plot == Plot::Bar || form_.plot == Plot::Line || form_.plot == Plot::Area)
      x_ += std::string("<c:grouping val=\"") + groupingName(form_.grouping) + "\"/>";
    if (form_.plot == Plot::Surface)
      x_ += std::string("<c:wireframe val=\"") + (form_.wireframe ? "1" : "0") + "\"/>";
    if (form_.plot == Plot::Scatter)
      x_ += std::string("<c:scatterStyle val=\"") + (form_.smooth ? "smoothMarker" : "lineMarker") +
            "\"/>";
    if (form_.plot != Plot::Surface)
      x_ += std::string("<c:varyColors val=\"") + (form_.plot == Plot::Pie ? "1" : "0") + "\"/>";
    // Series keep their position in the full list as idx and order, so a secondary series never
    // shares an index with a primary one.
    for (std::size_t i : which) oneSeries(series[i], i);
    // Flat bars that are not clustered get an overlap of 100 so that stacked bars sit on one
    // another; 3-D bars take a shape instead, after the gap width.
    if (form_.plot == Plot::Bar) {
      x_ += "<c:gapWidth val=\"150\"/>";
      if (form_.threeD)
        x_ += std::string("<c:shape val=\"") + form_.shape + "\"/>";
      else if (form_.grouping != Grouping::Clustered)
        x_ += "<c:overlap val=\"100\"/>";
    }
    if (form_.plot == Plot::Line && !form_.threeD) x_ += "<c:marker val=\"1\"/>";
    if (form_.plot == Plot::Pie && !form_.threeD) x_ += "<c:firstSliceAng val=\"0\"/>";
    // A pie has no axes. Otherwise the group names the axes it is drawn against: the secondary
    // pair, or the primary category and value axes, and the series axis too when thirdAxis()
    // holds.
    if (form_.plot != Plot::Pie) {
      for (int id : secondary    ? std::vector<int>{kCatAxis2, kValAxis2}
                    : thirdAxis() ? std::vector<int>{kCatAxis, kValAxis, kSerAxis}
                                  : std::vector<int>{kCatAxis, kValAxis})
        x_ += "<c:axId val=\"" + std::to_string(id) + "\"/>";
    }
    x_ += std::string("</") + name + ">";
  }

  // The children follow the schema's sequence for a series: idx, order, name, line, marker,
  // explosion, labels, categories or X values, values or Y values, then smooth.
  void oneSeries(const ChartSeries& s, std::size_t index) {
    const std::string n = std::to_string(index);
    x_ += "<c:ser><c:idx val=\"" + n + "\"/><c:order val=\"" + n + "\"/>";
    // A nameRow of 0 means the series has no name cell; otherwise the name is a one-cell reference
    // with its cached text.
    if (s.nameRow) {
      const Area cell = Area::cell(s.nameRow, s.nameCol);
      x_ += "<c:tx><c:strRef><c:f>" + ref(cell) + "</c:f>";
      strCache(cell);
      x_ += "</c:strRef></c:tx>";
    }
    const bool lines = form_.plot == Plot::Line || form_.plot == Plot::Scatter;
    if (chart_.type == -4169)
      x_ += "<c:spPr><a:ln w=\"28575\"><a:noFill/></a:ln></c:spPr>";  // markers only
    // Line and scatter series in 2-D show no markers unless the form asks for them.
    if (lines && !form_.threeD && !form_.markers)
      x_ += "<c:marker><c:symbol val=\"none\"/></c:marker>";
    if (form_.plot == Plot::Pie && form_.exploded) x_ += "<c:explosion val=\"25\"/>";
    // Labels are off at -4142 and never written for surfaces. Code 2 shows values, 3 percentages,
    // 4 category names, and 5 both category names and percentages.
    if (chart_.dataLabels != -4142 && form_.plot != Plot::Surface) {
      const int l = chart_.dataLabels;
      auto flag = [](bool on) { return on ? "1" : "0"; };
      x_ += std::string("<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"") + flag(l == 2) +
            "\"/><c:showCatName val=\"" + flag(l == 4 || l == 5) +
            "\"/><c:showSerName val=\"0\"/><c:showPercent val=\"" + flag(l == 3 || l == 5) +
            "\"/><c:showBubbleSize val=\"0\"/></c:dLbls>";
    }
    const bool xy = form_.plot == Plot::Scatter;
    // On a scatter chart the categories become X values. They are read as numbers only when every
    // cell of the area is a number, otherwise as text.
    if (s.categories) {
      x_ += xy ? "<c:xVal>" : "<c:cat>";
      if (allNumbers(*s.categories))
        numRef(*s.categories);
      else
        strRef(*s.categories);
      x_ += xy ? "</c:xVal>" : "</c:cat>";
    }
    x_ += xy ? "<c:yVal>" : "<c:val>";
    numRef(s.values);
    x_ += xy ? "</c:yVal>" : "</c:val>";
    if (lines && !form_.threeD)
      x_ += std::string("<c:smooth val=\"") + (form_.smooth ? "1" : "0") + "\"/>";
    x_ += "</c:ser>";
  }

  std::string ref(const Area& a) const {
    std::string out;
    appendEscaped(out, reference(sheet_, a));
    return out;
  }

  // Scans every cell, empty ones included, and stays true only if each one holds a Number.
  bool allNumbers(const Area& a) const {
    bool numbers = true;
    forCells(a, [&](int, const CellValue& v) {
      numbers = numbers && v.kind == CellValue::Kind::Number;
    });
    return numbers;
  }

  // fn(point index, value) for each cell of a one-row or one-column area, empty ones too.
  template <class Fn>
  void forCells(const Area& a, Fn&& fn) const {
    // `k` counts cells row by row, so for a one-row or one-column area it is the point's offset
    // from the first cell.
    int k = 0;
    for (int r = a.r1; r <= a.r2; ++r)
      for (int c = a.c1; c <= a.c2; ++c, ++k) {
        const CellRef cell = ws_.find(r, c);
        fn(k, cell ? cell.value() : CellValue());
      }
  }

  // ptCount is the full length of the area, but only cells holding numbers get a pt element. For
  // A1:A4 with text in A3, that gives ptCount 4 and points 0, 1 and 3, and the missing point is
  // drawn as the gap dispBlanksAs asks for.
  void numRef(const Area& a) {
    x_ += "<c:numRef><c:f>" + ref(a) + "</c:f><c:numCache><c:formatCode>General</c:formatCode>";
    x_ += "<c:ptCount val=\"" + std::to_string(a.count()) + "\"/>";
    forCells(a, [&](int k, const CellValue& v) {
      if (v.kind == CellValue::Kind::Number)
        x_ += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + numberText(v.number) +
              "</c:v></c:pt>";
    });
    x_ += "</c:numCache></c:numRef>";
  }

  void strRef(const Area& a) {
    x_ += "<c:strRef><c:f>" + ref(a) + "</c:f>";
    strCache(a);
    x_ += "</c:strRef>";
  }

  // Empty cells get no point, and the rest hold the cell's display text, escaped.
  void strCache(const Area& a) {
    x_ += "<c:strCache><c:ptCount val=\"" + std::to_string(a.count()) + "\"/>";
    forCells(a, [&](int k, const CellValue& v) {
      if (v.isEmpty()) return;
      x_ += "<c:pt idx=\"" + std::to_string(k) + "\"><c:v>" + escaped(displayText(v)) +
            "</c:v></c:pt>";
    });
    x_ += "</c:strCache>";
  }

  // Horizontal bars swap the sides, category axis on the left and value axis at the bottom. Bars
  // and lines put points between tick marks; the other plots put them on the marks.
  void axes(bool secondary) {
    if (form_.plot == Plot::Pie) return;
    const bool xy = form_.plot == Plot::Scatter;
    const char* catPos = form_.horizontal ? "l" : "b";
    const char* valPos = form_.horizontal ? "b" : "l";
    const char* between =
        form_.plot == Plot::Bar || form_.plot == Plot::Line ? "between" : "midCat";
    // On a scatter chart both axes are value axes, but the first keeps the category axis id that
    // the group refers to.
    axis(xy ? "c:valAx" : "c:catAx", kCatAxis, kValAxis, catPos, &chart_.axes[0], false, between);
    axis("c:valAx", kValAxis, kCatAxis, valPos, &chart_.axes[1], false, between);
    // A surface seen from the top has a series axis in the file but does not show it.
    if (thirdAxis())
      axis("c:serAx", kSerAxis, kValAxis, "b", form_.topView ? nullptr : &chart_.axes[2],
           form_.topView, between);
    if (!secondary) return;
    // The secondary group's own value axis on the far side; its category axis is not shown.
    axis(xy ? "c:valAx" : "c:catAx", kCatAxis2, kValAxis2, catPos, nullptr, true, between);
    // The secondary value axis crosses its category axis at that axis's maximum, which puts it on
    // the right, or at the top for horizontal bars.
    axis("c:valAx", kValAxis2, kCatAxis2, form_.horizontal ? "t" : "r", nullptr, false, between,
         true);
  }

  // `a` may be null, for an axis the model has no settings for: it then gets no gridlines and no
  // title. `cross` is the id of the axis this one crosses.
  void axis(const char* kind, int id, int cross, const char* position, const ChartAxis* a,
            bool hidden, const char* between, bool farSide = false) {
    const std::string k = kind;
    x_ += "<" + k + "><c:axId val=\"" + std::to_string(id) +
          "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"" +
          (hidden ? "1" : "0") + "\"/><c:axPos val=\"" + position + "\"/>";
    if (a && a->majorGridlines) x_ += "<c:majorGridlines/>";
    if (a && a->minorGridlines) x_ += "<c:minorGridlines/>";
    // The value axis stands upright unless the bars lie across.
    const bool upright =
        k == "c:valAx" ? !form_.horizontal && id != kCatAxis : form_.horizontal && k == "c:catAx";
    if (a && a->hasTitle && !a->title.empty()) x_ += titleXml(a->title, upright);
    // The series axis is written without a number format; the others follow their source cells'
    // format.
    if (k != "c:serAx") x_ += "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>";
    x_ +=
        "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/>"
        "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"" +
        std::to_string(cross) + "\"/>";
    x_ += farSide ? "<c:crosses val=\"max\"/>" : "<c:crosses val=\"autoZero\"/>";
    // Category axes take the label settings; value axes take crossBetween instead.
    if (k == "c:catAx")
      x_ +=
          "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
          "<c:noMultiLvlLbl val=\"0\"/>";
    if (k == "c:valAx") x_ += std::string("<c:crossBetween val=\"") + between + "\"/>";
    x_ += "</" + k + ">";
  }

  const Worksheet& ws_;
  std::string sheet_;
  const Chart& chart_;
  ChartForm form_;
  std::string x_;
};

}  // namespace

// An unknown chart type returns false here and an empty part from chartPartXml. The first stored
// number in secondarySeries counts only if it names an existing series, so on a chart with 3
// series an entry of 5 alone does not need an own part.
bool needsOwnChartPart(const Chart& chart) {
  const auto form = chartForm(chart.type);
  if (!form) return false;
  // The library's pies do not draw slices apart.
  if (form->threeD || form->topView || form->exploded) return true;
  if (chart.secondarySeries.empty()) return false;
  return *chart.secondarySeries.begin() <= int(chartSeries(chart).size());
}

// Returns an empty string when the source sheet is gone or no longer in the book, or when the type
// has no form. `names` must have an entry at the source sheet's index.
std::string chartPartXml(const Workbook& book, const Chart& chart,
                         const std::vector<std::string>& names) {
  const auto source = chart.source.lock();
  const auto index = source ? book.indexOf(*source) : std::nullopt;
  const auto form = chartForm(chart.type);
  if (!index || !form) return {};
  return ChartWriter(*source, names[*index], chart, *form).write();
}

}  // namespace sheet
