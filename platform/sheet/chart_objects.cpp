/*
 * Gives automation callers a workbook's charts: a Charts collection that adds chart sheets, and
 * per-chart objects whose properties read and write the Chart record directly. Each object holds
 * shared pointers to the workbook and the chart, and the child objects (borders, interiors,
 * titles, axes) keep raw pointers into fields of that chart, which their chart_ keeps alive. Child
 * objects are made fresh on each read rather than stored. Every write that succeeds marks the
 * workbook dirty, and a refused one leaves the chart as it was. ChartObject checks on each call
 * that a sheet of the book still holds its chart.
 */
#include "platform/sheet/chart_objects.h"

#include <iostream>

#include "platform/sheet/args.h"

namespace sheet {

namespace {

// Printed to standard error when a series is refused the secondary axis.
constexpr const char* kNoSecondaryAxis =
    "only flat column, bar, line, area and XY charts draw series on a secondary axis";

ole::Value object(ole::ObjectPtr p) {
  return ole::Value(std::move(p));
}

// A chart counts as held when it is a chart sheet's chart or among any sheet's embedded charts.
bool holds(const Workbook& book, const std::shared_ptr<Chart>& chart) {
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    const auto& ws = book.sheet(i);
    if (ws->chartSheet() == chart) return true;
    for (const auto& c : ws->charts())
      if (c == chart) return true;
  }
  return false;
}

// Colour index of a chart line or fill: 1..56, or automatic (0, -4105, -4142).
std::optional<int> chartColor(const ole::Value& v) {
  const auto n = integerOf(v);
  if (!n) return std::nullopt;
  // The three automatic values all store as 0, so a later read cannot tell which one was written.
  if (*n == 0 || *n == -4105 || *n == -4142) return 0;
  if (*n < 1 || *n > 56) return std::nullopt;
  return int(*n);
}

// The border or the interior of a chart element.
class FramePart : public ole::AutomationObject {
 public:
  // border picks which part of the frame is read and written: colour, weight and line style for
  // the border, colour alone for the interior.
  FramePart(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c, ChartFrame* f, bool border)
      : book_(std::move(b)), chart_(std::move(c)), frame_(f), border_(border) {}
  // A stored colour of 0 reads back as automatic, -4105 for a border and -4142 for an interior,
  // and a line style of 0 reads as 1.
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (!args.empty()) return std::nullopt;
    if (m == "COLORINDEX") {
      const int c = border_ ? frame_->borderColor : frame_->interiorColor;
      return ole::Value(c ? c : (border_ ? -4105 : -4142));
    }
    if (border_ && m == "WEIGHT") return ole::Value(frame_->borderWeight);
    if (border_ && m == "LINESTYLE") return ole::Value(frame_->borderLine ? frame_->borderLine : 1);
    return std::nullopt;
  }
  // Only the listed values are accepted; anything else returns false without touching the frame or
  // the book.
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    if (!args.empty()) return false;
    if (m == "COLORINDEX") {
      const auto c = chartColor(value);
      if (!c) return false;
      (border_ ? frame_->borderColor : frame_->interiorColor) = *c;
    } else if (border_ && m == "WEIGHT") {
      const auto w = integerOf(value);
      if (!w || (*w != 1 && *w != 2 && *w != -4138 && *w != 4)) return false;
      frame_->borderWeight = int(*w);
    } else if (border_ && m == "LINESTYLE") {
      const auto l = integerOf(value);
      if (!l || (*l != 1 && *l != -4115 && *l != -4118 && *l != 4 && *l != 5 && *l != -4142))
        return false;
      frame_->borderLine = int(*l);
    } else {
      return false;
    }
    book_->markDirty();
    return true;
  }
  std::string typeName() const override { return border_ ? "Border" : "Interior"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;  // keeps the frame alive
  // Points into chart_'s chartArea or plotArea.
  ChartFrame* frame_;
  bool border_;
};

// The chart area, the plot area or the legend.
class ElementObject : public ole::AutomationObject {
 public:
  // The chart and plot areas hand out their border and interior; the legend has only its position.
  enum class Kind { ChartArea, PlotArea, Legend };
  ElementObject(State s, std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c, Kind k)
      : state_(std::move(s)), book_(std::move(b)), chart_(std::move(c)), kind_(k) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (!args.empty()) return std::nullopt;
    // Selecting stores this element in the server state, and fails once that state is gone.
    if (m == "SELECT") {
      const auto state = state_.lock();
      if (!state) return std::nullopt;
      state->chartSelection = shared_from_this();
      return ole::Value(true);
    }
    if (kind_ == Kind::Legend) {
      if (m == "POSITION") return ole::Value(chart_->legendPosition);
      return std::nullopt;
    }
    ChartFrame* f = kind_ == Kind::ChartArea ? &chart_->chartArea : &chart_->plotArea;
    if (m == "BORDER") return object(std::make_shared<FramePart>(book_, chart_, f, true));
    if (m == "INTERIOR") return object(std::make_shared<FramePart>(book_, chart_, f, false));
    return std::nullopt;
  }
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    // Only the legend's position can be written, and only as one of the five numbers listed.
    if (!args.empty() || kind_ != Kind::Legend || m != "POSITION") return false;
    const auto p = integerOf(value);
    if (!p || (*p != -4107 && *p != 2 && *p != -4131 && *p != -4152 && *p != -4160)) return false;
    chart_->legendPosition = int(*p);
    book_->markDirty();
    return true;
  }
  std::string typeName() const override {
    return kind_ == Kind::Legend ? "Legend" : kind_ == Kind::ChartArea ? "ChartArea" : "PlotArea";
  }

 private:
  // The server's state holds the element while it is selected: the element must not hold the
  // state in turn, or neither is ever freed.
  std::weak_ptr<AppState> state_;
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
  Kind kind_;
};

// A title's text, reached as Title.Text or Title.Characters.Text; it exists only while the
// chart or axis has its title switched on.
class TitleObject : public ole::AutomationObject {
 public:
  // has and t point into the chart, or into one of its axes, which chart_ keeps alive.
  TitleObject(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c, bool* has, std::string* t)
      : book_(std::move(b)), chart_(std::move(c)), has_(has), text_(t) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    // With the title switched off every read fails. Characters returns this same object, so
    // Title.Characters.Text reads as Title.Text.
    if (!*has_) return std::nullopt;
    if (m == "CHARACTERS") return object(shared_from_this());
    if (m == "TEXT" || m == "CAPTION") return ole::Value(*text_);
    (void)args;
    return std::nullopt;
  }
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    if (!*has_ || !args.empty() || (m != "TEXT" && m != "CAPTION")) return false;
    const auto t = textOf(value);
    // Non-text values and texts over 255 characters are refused. Writing the text does not switch
    // the title on.
    if (!t || t->size() > 255) return false;
    *text_ = *t;
    book_->markDirty();
    return true;
  }
  std::string typeName() const override { return "ChartTitle"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
  bool* has_;
  std::string* text_;
};

// The title object handed out follows the axis's hasTitle, so it stops answering once that switch
// is off.
class AxisObject : public ole::AutomationObject {
 public:
  AxisObject(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c, ChartAxis* a)
      : book_(std::move(b)), chart_(std::move(c)), axis_(a) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (!args.empty()) return std::nullopt;
    if (m == "HASTITLE") return ole::Value(axis_->hasTitle);
    if (m == "AXISTITLE")
      return object(std::make_shared<TitleObject>(book_, chart_, &axis_->hasTitle, &axis_->title));
    if (m == "HASMAJORGRIDLINES") return ole::Value(axis_->majorGridlines);
    if (m == "HASMINORGRIDLINES") return ole::Value(axis_->minorGridlines);
    return std::nullopt;
  }
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    // Each writable axis property is a truth value; anything else refuses the write.
    const auto t = truthOf(value);
    if (!args.empty() || !t) return false;
    if (m == "HASTITLE")
      axis_->hasTitle = *t;
    else if (m == "HASMAJORGRIDLINES")
      axis_->majorGridlines = *t;
    else if (m == "HASMINORGRIDLINES")
      axis_->minorGridlines = *t;
    else
      return false;
    book_->markDirty();
    return true;
  }
  std::string typeName() const override { return "Axis"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
  ChartAxis* axis_;
};

// One series, by its number; it moves to the secondary axis where the chart type has one.
class SeriesObject : public ole::AutomationObject {
 public:
  // number is 1-based and is checked against the series count only when ITEM makes the object.
  SeriesObject(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c, int number)
      : book_(std::move(b)), chart_(std::move(c)), number_(number) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (!args.empty() || m != "AXISGROUP") return std::nullopt;
    return ole::Value(chart_->secondarySeries.count(number_) ? 2 : 1);
  }
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    const auto g = integerOf(value);
    if (!args.empty() || m != "AXISGROUP" || !g || (*g != 1 && *g != 2)) return false;
    // Group 2 needs a chart type with a secondary axis, and a refusal is reported on standard
    // error; group 1 is always accepted and drops the number if present.
    if (*g == 2 && !takesSecondaryAxis(chart_->type)) {
      std::cerr << "AxisGroup := 2: " << kNoSecondaryAxis << "\n";
      return false;
    }
    if (*g == 2)
      chart_->secondarySeries.insert(number_);
    else
      chart_->secondarySeries.erase(number_);
    book_->markDirty();
    return true;
  }
  std::string typeName() const override { return "Series"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
  int number_;
};

// The count is worked out again from the chart's source cells on every call, so it follows edits
// to the data.
class SeriesCollectionObject : public ole::AutomationObject {
 public:
  SeriesCollectionObject(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c)
      : book_(std::move(b)), chart_(std::move(c)) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    const auto count = std::int64_t(chartSeries(*chart_).size());
    if (m == "COUNT" && args.empty()) return ole::Value(count);
    // Item takes a 1-based number; 0, negatives and numbers past the count give nothing.
    if (m == "ITEM") {
      const ole::Value* v = arg(args, 0);
      const auto n = v ? integerOf(*v) : std::nullopt;
      if (!n || *n < 1 || *n > count) return std::nullopt;
      return object(std::make_shared<SeriesObject>(book_, chart_, int(*n)));
    }
    return std::nullopt;
  }
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "SeriesCollection"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
};

// Answers only while the chart has its data table switched on.
class DataTableObject : public ole::AutomationObject {
 public:
  DataTableObject(std::shared_ptr<Workbook> b, std::shared_ptr<Chart> c)
      : book_(std::move(b)), chart_(std::move(c)) {}
  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (!chart_->hasDataTable || !args.empty() || m != "SHOWLEGENDKEY") return std::nullopt;
    return ole::Value(chart_->dataTableLegendKey);
  }
  bool put(std::string_view m, const ole::Args& args, const ole::Value& value) override {
    const auto t = truthOf(value);
    if (!chart_->hasDataTable || !args.empty() || m != "SHOWLEGENDKEY" || !t) return false;
    chart_->dataTableLegendKey = *t;
    book_->markDirty();
    return true;
  }
  std::string typeName() const override { return "DataTable"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Chart> chart_;
};

// The block of filled cells around a single selected cell, as a chart takes its data.
Area currentRegion(const Worksheet& ws, Area a) {
  // Cells off the sheet count as empty, so growth stops at its edges.
  auto filled = [&](int r, int c) {
    const CellRef cell = validRow(r) && validCol(c) ? ws.find(r, c) : CellRef();
    return cell && cell.hasContent();
  };
  // Each pass moves each side out by one when the row or column beyond it holds a filled cell,
  // scanning one past the corners so diagonal neighbours count; later tests in a pass see bounds
  // moved by earlier ones. Example: B2 alone, with A1 and C3 filled, becomes A1:C3 in the first
  // pass, and the second pass adds nothing and ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    auto rowHas = [&](int r) {
      for (int c = std::max(1, a.c1 - 1); c <= std::min(kMaxCols, a.c2 + 1); ++c)
        if (filled(r, c)) return true;
      return false;
    };
    auto colHas = [&](int c) {
      for (int r = std::max(1, a.r1 - 1); r <= std::min(kMaxRows, a.r2 + 1); ++r)
        if (filled(r, c)) return true;
      return false;
    };
    if (a.r1 > 1 && rowHas(a.r1 - 1)) --a.r1, grew = true;
    if (a.r2 < kMaxRows && rowHas(a.r2 + 1)) ++a.r2, grew = true;
    if (a.c1 > 1 && colHas(a.c1 - 1)) --a.c1, grew = true;
    if (a.c2 < kMaxCols && colHas(a.c2 + 1)) ++a.c2, grew = true;
  }
  return a;
}

// Takes the lowest n for which no sheet is named Chart followed by n.
std::string freeChartName(const Workbook& book) {
  for (int n = 1;; ++n) {
    std::string name = std::string("Chart").append(std::to_string(n));
    if (!book.sheetByName(name)) return name;
  }
}

}  // namespace

// The book's active chart is returned only while a sheet still holds it.
std::shared_ptr<Chart> activeChartOf(const Workbook& book) {
  if (book.activeChart && holds(book, book.activeChart)) return book.activeChart;
  return nullptr;
}

// ---- Charts ----

ole::Result ChartsObject::invoke(std::string_view m, const ole::Args& args) {
  // Counts chart sheets only; charts embedded in worksheets are not counted.
  if (m == "COUNT") {
    int n = 0;
    for (std::size_t i = 0; i < book_->sheetCount(); ++i)
      n += book_->sheet(i)->chartSheet() ? 1 : 0;
    return ole::Value(n);
  }
  if (m != "ADD" || !args.empty()) return std::nullopt;
  // A new chart sheet, before the active sheet, drawing the selection of the active worksheet.
  const auto ws = book_->activeSheet();
  auto chart = std::make_shared<Chart>();
  chart->axes[1].majorGridlines = true;  // a new chart shows the value gridlines
  // A chart added while a chart sheet is active gets no source and so no series; from a worksheet,
  // a single selected cell widens to the block of data around it.
  if (!ws->chartSheet()) {
    chart->source = ws;
    chart->sourceArea =
        ws->selection().single() ? currentRegion(*ws, ws->selection()) : ws->selection();
  }
  // The new sheet goes in at the active index, before the active sheet, and becomes active; any
  // selected chart element is dropped.
  auto sheet = book_->addSheet(book_->activeIndex(), freeChartName(*book_));
  sheet->setChartSheet(chart);
  book_->activate(*book_->indexOf(*sheet));
  book_->activeChart = chart;
  state_->chartSelection.reset();
  return object(std::make_shared<ChartObject>(state_, book_, chart));
}

// ---- Chart ----

ole::Result ChartObject::location(const ole::Args& args) {
  // where 1 asks for a chart sheet of the chart's own and where 2 for an object on a worksheet;
  // both arguments must be given.
  const ole::Value* w = arg(args, 0);
  const ole::Value* n = arg(args, 1);
  const auto where = w ? integerOf(*w) : std::nullopt;
  const auto name = n ? textOf(*n) : std::nullopt;
  if (!where || !name) return std::nullopt;
  std::optional<std::size_t> own;   // the chart sheet holding the chart now
  std::shared_ptr<Worksheet> host;  // the worksheet holding it now
  // Finds where the chart lives now: as a chart sheet's chart, embedded in a worksheet, or
  // neither.
  for (std::size_t i = 0; i < book_->sheetCount(); ++i) {
    const auto& ws = book_->sheet(i);
    if (ws->chartSheet() == chart_) own = i;
    for (const auto& c : ws->charts())
      if (c == chart_) host = ws;
  }
  if (*where == 1) {  // a chart sheet of its own, under the name given
    const Worksheet* current = own ? book_->sheet(*own).get() : nullptr;
    if (!book_->validSheetName(*name, current)) return std::nullopt;
    // A chart already on its own sheet only renames that sheet; otherwise it leaves its worksheet
    // for a new sheet inserted at the active index.
    if (own) {
      book_->sheet(*own)->setName(*name);
    } else {
      std::erase(host->charts(), chart_);
      auto sheet = book_->addSheet(book_->activeIndex(), *name);
      sheet->setChartSheet(chart_);
      own = book_->indexOf(*sheet);
    }
    book_->activate(*own);
    book_->markDirty();
    return object(shared_from_this());
  }
  if (*where == 2) {  // an object on the worksheet named
    // The target must be a worksheet, not a chart sheet; naming the worksheet that already holds
    // the chart changes nothing.
    const auto target = book_->sheetByName(*name);
    if (!target || target->chartSheet()) return std::nullopt;
    if (host == target) return object(shared_from_this());
    // Beside its data when the data is on that sheet, else at the top left.
    const auto source = chart_->source.lock();
    // Data in B2:D10 on the target anchors the chart at row 2 and column 6 (F), two past the
    // data's last column, held to the sheet's last column.
    if (source == target) {
      chart_->anchorRow = chart_->sourceArea.r1;
      chart_->anchorCol = std::min(kMaxCols, chart_->sourceArea.c2 + 2);
    } else {
      chart_->anchorRow = chart_->anchorCol = 1;
    }
    if (host) std::erase(host->charts(), chart_);
    target->charts().push_back(chart_);
    // The chart's old sheet is removed only after the chart is on the target, and the target's
    // index is looked up afterwards because removal shifts the sheets after it.
    if (own) book_->removeSheet(*own);
    book_->activate(*book_->indexOf(*target));
    book_->markDirty();
    return object(shared_from_this());
  }
  return std::nullopt;
}

ole::Result ChartObject::invoke(std::string_view m, const ole::Args& args) {
  if (!holds(*book_, chart_)) return std::nullopt;  // deleted meanwhile
  using Kind = ElementObject::Kind;
  if (m == "LOCATION") return location(args);
  // With an argument this returns that one series, as Item would.
  if (m == "SERIESCOLLECTION") {
    auto all = std::make_shared<SeriesCollectionObject>(book_, chart_);
    if (args.empty()) return object(all);
    return all->invoke("ITEM", args);
  }
  if (m == "AXES") {
    const ole::Value* t = arg(args, 0);
    const ole::Value* g = arg(args, 1);
    // A missing or non-integer type gives 0, which fails below; a missing group means 1, the only
    // group served.
    const std::int64_t type = t ? integerOf(*t).value_or(0) : 0;
    const std::int64_t group = g ? integerOf(*g).value_or(0) : 1;
    // Only 3-D charts that set series one behind another have a series axis; pies and
    // doughnuts have no axes at all.
    const auto form = chartForm(chart_->type);
    // Types 1, 2 and 3 map to axes[0], axes[1] and axes[2]; form is set whenever chartHasAxes
    // passes, so the type 3 test can read it.
    if (type < 1 || type > 3 || group != 1 || !chartHasAxes(chart_->type) ||
        (type == 3 && !form->seriesAxis))
      return std::nullopt;
    return object(std::make_shared<AxisObject>(book_, chart_, &chart_->axes[type - 1]));
  }
  if (m == "APPLYDATALABELS") {
    // Without an argument the type is 2; -4142 and 2 to 5 are stored as given.
    const ole::Value* t = arg(args, 0);
    const auto type = t ? integerOf(*t) : std::optional<std::int64_t>(2);
    if (!type || (*type != -4142 && (*type < 2 || *type > 5))) return std::nullopt;
    chart_->dataLabels = int(*type);
    book_->markDirty();
    return ole::Value(true);
  }
  if (!args.empty()) return std::nullopt;
  if (m == "CHARTTYPE") return ole::Value(chart_->type);
  if (m == "CHARTAREA")
    return object(std::make_shared<ElementObject>(state_, book_, chart_, Kind::ChartArea));
  if (m == "PLOTAREA")
    return object(std::make_shared<ElementObject>(state_, book_, chart_, Kind::PlotArea));
  if (m == "LEGEND")
    return object(std::make_shared<ElementObject>(state_, book_, chart_, Kind::Legend));
  if (m == "HASTITLE") return ole::Value(chart_->hasTitle);
  if (m == "CHARTTITLE")
    return object(std::make_shared<TitleObject>(book_, chart_, &chart_->hasTitle, &chart_->title));
  if (m == "HASDATATABLE") return ole::Value(chart_->hasDataTable);
  if (m == "DATATABLE") {
    if (!chart_->hasDataTable) return std::nullopt;
    return object(std::make_shared<DataTableObject>(book_, chart_));
  }
  // Select and Activate make this the book's active chart without changing the active sheet.
  if (m == "SELECT" || m == "ACTIVATE") {
    book_->activeChart = chart_;
    return ole::Value(true);
  }
  return std::nullopt;
}

// Writes fail once the chart is gone from the book, and no property takes arguments.
bool ChartObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  if (!holds(*book_, chart_) || !args.empty()) return false;
  if (m == "CHARTTYPE") {
    const auto t = integerOf(value);
    if (!t) return false;
    std::string why;
    // Numbers outside the 16-bit range are refused before the cast to int; the reason chartForm
    // gives, if any, is reported on standard error.
    if (*t < -32768 || *t > 32767 || !chartForm(int(*t), &why)) {
      std::cerr << "ChartType := " << *t << ": "
                << (why.empty() ? "there is no chart type with this number" : why) << "\n";
      return false;
    }
    chart_->type = int(*t);
    // A type without a secondary axis draws every series on the one axis it has.
    if (!takesSecondaryAxis(chart_->type)) chart_->secondarySeries.clear();
  } else if (m == "HASTITLE" || m == "HASDATATABLE") {
    const auto t = truthOf(value);
    if (!t) return false;
    (m == "HASTITLE" ? chart_->hasTitle : chart_->hasDataTable) = *t;
  } else {
    return false;
  }
  book_->markDirty();
  return true;
}

}  // namespace sheet
