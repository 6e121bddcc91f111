// Charts made through the automation class and the real server: 3-D types with their series
// axis, a series on the secondary axis and black frames, read back from the file's chart parts
// and by openpyxl, and read by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

namespace {

namespace fs = std::filesystem;

// Each chart part, named by its title: its chart groups (element, bar direction, shape,
// series count), its axes (element, side, shown, title, where it crosses) and the colours of
// the chart area and plot area; then what openpyxl reads of the chart sheets.
constexpr const char* kChartDump = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET, openpyxl
C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
def val(e, tag):
    x = e.find(C + tag)
    return x.get("val") if x is not None else "-"
def text(e):
    return "".join(t.text or "" for t in e.iter(A + "t")) if e is not None else "-"
def colours(sp):
    if sp is None: return "-"
    fill = sp.find(A + "solidFill/" + A + "srgbClr")
    line = sp.find(A + "ln/" + A + "solidFill/" + A + "srgbClr")
    return "fill=%s line=%s" % (fill.get("val") if fill is not None else "-",
                                line.get("val") if line is not None else "-")
z = zipfile.ZipFile(sys.argv[1])
for name in sorted(n for n in z.namelist() if n.startswith("xl/charts/chart")):
    root = ET.fromstring(z.read(name))
    chart = root.find(C + "chart")
    plot = chart.find(C + "plotArea")
    groups, axes = [], []
    for g in plot:
        tag = g.tag[len(C):]
        if tag.endswith("Chart"):
            groups.append("%s(%s,%s,%d)" % (tag, val(g, "barDir"), val(g, "shape"),
                                            len(g.findall(C + "ser"))))
        elif tag.endswith("Ax"):
            axes.append("%s:%s:%s:%s:%s" % (tag, val(g, "axPos"), val(g, "delete"),
                                            text(g.find(C + "title")), val(g, "crosses")))
    first = plot.find(".//" + C + "ser")
    print("points", text(chart.find(C + "title")), "explosion=%s marker=%s" % (
        val(first, "explosion"), val(first.find(C + "marker"), "symbol")
        if first.find(C + "marker") is not None else "-"))
    labels = plot.find(".//" + C + "dLbls")
    print(text(chart.find(C + "title")), "|", " ".join(groups), "|", " ".join(axes), "|",
          "area", colours(root.find(C + "spPr")), "plot", colours(plot.find(C + "spPr")),
          "| values shown", val(labels, "showVal") if labels is not None else "-",
          "table", "yes" if plot.find(C + "dTable") is not None else "no")
wb = openpyxl.load_workbook(sys.argv[1])
for s in wb.chartsheets + wb.worksheets:
    for c in s._charts:
        print("openpyxl", s.title, c.tagname)
)PY";

// What LibreOffice made of each chart, from the OpenDocument file it converted the workbook
// to: its class, whether it is drawn in 3-D, its axes with their titles, and the axes its
// series are attached to.
constexpr const char* kOdsDump = R"PY(
import sys, re, zipfile, xml.etree.ElementTree as ET
CH = "{urn:oasis:names:tc:opendocument:xmlns:chart:1.0}"
ST = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
TX = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
def text(e):
    return "".join(e.itertext()).strip() if e is not None else "-"
z = zipfile.ZipFile(sys.argv[1])
for name in sorted(n for n in z.namelist() if re.fullmatch(r"Object \d+/content.xml", n)):
    root = ET.fromstring(z.read(name))
    threeD = set()
    for s in root.iter(ST + "style"):
        p = s.find(ST + "chart-properties")
        if p is not None and p.get(CH + "three-dimensional") == "true":
            threeD.add(s.get(ST + "name"))
    chart = next(root.iter(CH + "chart"))
    plot = chart.find(CH + "plot-area")
    axes = ["%s(%s)" % (a.get(CH + "name"), text(a.find(CH + "title")))
            for a in plot.findall(CH + "axis")]
    attached = sorted(set(s.get(CH + "attached-axis") or "-" for s in plot.iter(CH + "series")))
    print(text(chart.find(CH + "title")), "|", chart.get(CH + "class"),
          "3d" if plot.get(CH + "style-name") in threeD else "flat", "|", " ".join(axes), "|",
          " ".join(attached))
    print("values of", text(chart.find(CH + "title")), " ".join(
        s.get(CH + "values-cell-range-address") or "-" for s in plot.iter(CH + "series")))
)PY";

std::string debianPython() {
  return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// A read answer without the blanks that fill it out.
std::string answer(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The data's sheet name must be quoted and escaped where the chart parts refer to it.
constexpr const char* kData = "Crop's & co";

class ChartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    excel.SETSHEETNAME(1, kData);
    const char* rows[][4] = {{"Item", "Cost", "Price", "Stock"},
                             {"Corn", "10", "12", "300"},
                             {"Soy", "20", "25", "150"},
                             {"Oat", "15", "18", "90"}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) excel.ASSIGN(r + 1, c + 1, rows[r][c]);
  }
  void TearDown() override {
    ole::releaseControls(&window);
    ole::shutdownServers();
  }

  // A chart of the table on a chart sheet of its own, titled with the sheet's name, or on the
  // data's sheet with the title given.
  void chart(std::int16_t type, const char* sheet, const char* title = nullptr) {
    excel.SELECTSHEETBYNAME(kData);
    excel.SELECT("A1:C4");
    excel.GRAPH(type, title ? 2 : 1, sheet);
    excel.SETGRAPHTITLE(title ? title : sheet);
    excel.SETXAXISTITLE("Item");
    excel.SETYAXISTITLE("USD");
    excel.SETZAXISTITLE("Crop");
  }

  std::string run(const char* script, const std::string& file) {
    std::ofstream("dump.py") << script;
    std::string out;
    EXPECT_EQ(e2e::runCommand(debianPython() + " dump.py '" + file + "' 2>&1", &out), 0) << out;
    EXPECT_FALSE(out.empty()) << "the reader printed nothing";
    return out;
  }

  static void expectLines(const std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\nin\n" << out;
  }

  e2e::TempFolder folder{"msexcel_chart_file"};
  int window = 0;
  office::MSEXCELCLASS excel;
};

TEST_F(ChartFileTest, ThreeDTypesSecondaryAxisAndBlackFramesAreInTheFile) {
  chart(-4100, "Col3D");
  excel.GRAPHFRAME(1, 2, 1, 0, 0, 1);  // a black border
  chart(60, "Bar3D");
  chart(98, "Cylinder");
  excel.DATALABELS(2);
  excel.DATASOURCE(1);
  chart(-4101, kData, "Line3D");
  chart(-4098, "Area3D");
  chart(79, "Area3D100");
  chart(-4102, "Pie3D");
  // Flat types the library would draw as another: pie slices apart, lines without markers.
  chart(69, "Exploded");
  chart(4, "Lines");
  chart(83, "Surface");
  chart(86, "Contour");
  // Flat columns: the second series on the secondary axis, a black border and a black plot.
  chart(51, "Flat");
  excel.LOCATESERIE(2, 2);
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.SeriesCollection(2).AxisGroup")), "2");
  excel.GRAPHFRAME(1, 2, 1, 0, 0, 1);
  excel.GRAPHBACKGROUND(3, 2, 1, 1, 0, 1);
  // Without it, flat columns keep the library's own drawing: the black border must be there.
  chart(51, "Plain");
  excel.GRAPHFRAME(1, 2, 1, 0, 0, 1);
  excel.GRAPHBACKGROUND(3, 2, 1, 1, 0, 1);
  excel.SAVE("charts.xlsx");
  ASSERT_TRUE(fs::exists("charts.xlsx"));

  const std::string noFrame = "area - plot - | values shown - table no";
  const std::string plain = " | values shown - table no";
  expectLines(
      run(kChartDump, "charts.xlsx"),
      {"Col3D | bar3DChart(col,box,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero "
       "serAx:b:0:Crop:autoZero | area fill=- line=000000 plot -" +
           plain,
       "Bar3D | bar3DChart(bar,box,2) | catAx:l:0:Item:autoZero valAx:b:0:USD:autoZero | " +
           noFrame,
       "Cylinder | bar3DChart(col,cylinder,2) | catAx:b:0:Item:autoZero "
       "valAx:l:0:USD:autoZero serAx:b:0:Crop:autoZero | area - plot - | values shown 1 table "
       "yes",
       "Line3D | line3DChart(-,-,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero "
       "serAx:b:0:Crop:autoZero | " +
           noFrame,
       "Area3D | area3DChart(-,-,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero "
       "serAx:b:0:Crop:autoZero | " +
           noFrame,
       "Area3D100 | area3DChart(-,-,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero | " +
           noFrame,
       "Pie3D | pie3DChart(-,-,2) |  | " + noFrame,
       "Surface | surface3DChart(-,-,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero "
       "serAx:b:0:Crop:autoZero | " +
           noFrame,
       "Contour | surfaceChart(-,-,2) | catAx:b:0:Item:autoZero valAx:l:0:USD:autoZero "
       "serAx:b:1:-:autoZero | " +
           noFrame,
       "Flat | barChart(col,-,1) barChart(col,-,1) | catAx:b:0:Item:autoZero "
       "valAx:l:0:USD:autoZero catAx:b:1:-:autoZero valAx:r:0:-:max | area fill=- "
       "line=000000 plot fill=000000 line=FF0000" +
           plain,
       "Plain | barChart(col,-,2) | catAx:b:-:Item:autoZero valAx:l:-:USD:autoZero | area "
       "fill=- line=000000 plot fill=000000 line=FF0000" +
           plain,
       "Exploded | pieChart(-,-,2) |  | " + noFrame, "points Exploded explosion=25 marker=-",
       "points Lines explosion=- marker=none", "points Pie3D explosion=- marker=-",
       "openpyxl Col3D bar3DChart", "openpyxl Crop's & co line3DChart", "openpyxl Pie3D pie3DChart",
       "openpyxl Surface surface3DChart", "openpyxl Contour surfaceChart",
       "openpyxl Flat barChart"});

  if (e2e::runCommand("command -v soffice >/dev/null 2>&1") != 0) {
    if (test_support::officeToolsRequired()) FAIL() << "LibreOffice (soffice) is needed here";
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  }
  std::string log;
  ASSERT_EQ(e2e::runCommand("timeout 180 soffice --headless -env:UserInstallation=file://" +
                                folder.path() + "/lo --convert-to ods charts.xlsx 2>&1",
                            &log),
            0)
      << log;
  ASSERT_TRUE(fs::exists("charts.ods")) << log;
  // LibreOffice has no surface charts of its own: it shows one as 3-D columns.
  const std::string all = "primary-x(Item) primary-y(USD) primary-z(Crop) | -";
  const std::string values = "'Crop''s & co'.B2:'Crop''s & co'.B4 'Crop''s & co'.C2:'Crop''s & co'.C4";
  expectLines(run(kOdsDump, "charts.ods"),
              {"Col3D | chart:bar 3d | " + all, "Cylinder | chart:bar 3d | " + all,
               "Line3D | chart:line 3d | " + all, "Area3D | chart:area 3d | " + all,
               "Surface | chart:bar 3d | " + all,
               "Bar3D | chart:bar 3d | primary-x(Item) primary-y(USD) primary-z(-) | -",
               "Pie3D | chart:circle 3d | primary-x(-) primary-y(-) primary-z(-) | -",
               "Flat | chart:bar flat | primary-x(Item) secondary-x(-) primary-y(USD) "
               "secondary-y(-) | primary-y secondary-y",
               "values of Line3D " + values, "values of Flat " + values});
}

// A type no file here can draw is refused with its reason; so is a secondary axis on a
// 3-D chart. The chart keeps what it had. Only charts that set series one behind another
// have a series axis, and a chart turned 3-D draws every series on its one axis.
TEST_F(ChartFileTest, UndrawableTypesAndAxesAreRefusedWithTheirReason) {
  std::ostringstream err;
  auto* old = std::cerr.rdbuf(err.rdbuf());
  chart(-4100, "Col3D");
  excel.SETPROPERTY("ActiveChart.ChartType", "15");
  excel.LOCATESERIE(1, 2);
  std::cerr.rdbuf(old);
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.ChartType")), "-4100");
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.SeriesCollection(1).AxisGroup")), "1");
  EXPECT_NE(err.str().find("ChartType := 15: bubble charts are not drawn"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("AxisGroup := 2: only flat"), std::string::npos) << err.str();
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.Axes(3,1).AxisTitle.Text")), "Crop");

  chart(51, "Flat");
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.Axes(3,1).HasTitle")), "GetPropertyFailed");
  excel.LOCATESERIE(2, 2);
  excel.SETPROPERTY("ActiveChart.ChartType", "54");
  EXPECT_EQ(answer(excel.GETPROPERTY("ActiveChart.SeriesCollection(2).AxisGroup")), "1");
}

}  // namespace
