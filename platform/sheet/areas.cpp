// Addressing members shared by the application, the worksheets and ranges.
#include "platform/sheet/args.h"
#include "platform/sheet/objects.h"

namespace sheet {

namespace {

// Column letters give their number; any other text, and any non-text, goes through integerOf, so
// "3" gives 3. The bound keeps the int cast and the later sums in range; callers refuse values
// below 1.
std::optional<int> columnArg(const ole::Value& v) {
  if (v.isText()) {
    if (const auto c = columnNumber(std::get<std::string>(v.v))) return *c;
  }
  const auto n = integerOf(v);
  if (!n || *n < -kMaxCols || *n > kMaxCols) return std::nullopt;
  return int(*n);
}

// A range object gives its own area unchanged; an address text is read relative to `within`, so
// with within starting at B3, "A1" becomes B3.
std::optional<Area> areaOfValue(const ole::Value& v, const Area& within) {
  if (v.isObject()) {
    const auto* r = dynamic_cast<const RangeObject*>(v.object().get());
    if (!r) return std::nullopt;
    return r->area();
  }
  if (!v.isText()) return std::nullopt;
  const auto a = parseArea(std::get<std::string>(v.v));
  if (!a) return std::nullopt;
  const long long r1 = a->r1 + within.r1 - 1, c1 = a->c1 + within.c1 - 1;
  // Whole columns or rows keep the sheet's far edge rather than being shifted. Only the far corner
  // needs checking, since the near corner is at least 1 and never beyond it.
  const long long r2 = a->wholeColumns() ? kMaxRows : a->r2 + within.r1 - 1;
  const long long c2 = a->wholeRows() ? kMaxCols : a->c2 + within.c1 - 1;
  if (!validRow(r2) || !validCol(c2)) return std::nullopt;
  return Area::of(int(r1), int(c1), int(r2), int(c2));
}

}  // namespace

// With no argument the result is `within`. One argument counts cells left to right, then down,
// across within's width: in a 3-column area starting at B2, 4 is B3. The result may lie below
// within's last row, up to the sheet's end.
std::optional<Area> cellsArea(const ole::Args& args, const Area& within) {
  const ole::Value* rv = arg(args, 0);
  const ole::Value* cv = arg(args, 1);
  // A column without a row is refused, as is a third argument.
  if (args.size() > 2 || (!rv && cv)) return std::nullopt;
  if (!rv) return within;
  if (!cv) {
    const auto n = integerOf(*rv);
    if (!n || *n < 1) return std::nullopt;
    const long long width = within.cols();
    const long long r = within.r1 + (*n - 1) / width, c = within.c1 + (*n - 1) % width;
    if (!validRow(r)) return std::nullopt;
    return Area::cell(int(r), int(c));
  }
  const auto row = integerOf(*rv);
  const auto col = columnArg(*cv);
  // Rows and columns count from 1 at within's top-left corner; zero and negative values are
  // refused, never used as offsets upward or to the left.
  if (!row || !col || *row < -kMaxRows || *row > kMaxRows) return std::nullopt;
  const long long r = within.r1 + *row - 1, c = within.c1 + *col - 1;
  if (*row < 1 || *col < 1 || !validRow(r) || !validCol(c)) return std::nullopt;
  return Area::cell(int(r), int(c));
}

// One argument gives its area; two give the smallest rectangle holding both, each read against
// `within`.
std::optional<Area> rangeArea(const ole::Args& args, const Area& within) {
  const ole::Value* a = arg(args, 0);
  const ole::Value* b = arg(args, 1);
  // Two arguments with an empty second are refused rather than read as one.
  if (!a || args.size() > 2 || (args.size() == 2 && !b)) return std::nullopt;
  const auto first = areaOfValue(*a, within);
  if (!first) return std::nullopt;
  if (!b) return first;
  const auto second = areaOfValue(*b, within);
  if (!second) return std::nullopt;
  return Area::of(std::min(first->r1, second->r1), std::min(first->c1, second->c1),
                  std::max(first->r2, second->r2), std::max(first->c2, second->c2));
}

// Letters pick columns relative to within's first column, over within's rows; a number picks one
// column, so Columns(2) of C1:E5 is D1:D5. Neither is limited to within's width.
std::optional<Area> columnsArea(const ole::Args& args, const Area& within) {
  const ole::Value* v = arg(args, 0);
  if (args.size() > 1) return std::nullopt;
  if (!v) return within;
  // A text that reads as a number, such as "2", is an index rather than column letters.
  if (v->isText() && !plainNumber(std::get<std::string>(v->v))) {
    const auto a = parseColumns(std::get<std::string>(v->v));
    if (!a) return std::nullopt;
    const long long c1 = within.c1 + a->c1 - 1, c2 = within.c1 + a->c2 - 1;
    if (!validCol(c2)) return std::nullopt;
    return Area{within.r1, int(c1), within.r2, int(c2)};
  }
  const auto n = integerOf(*v);
  if (!n || *n < 1 || *n > kMaxCols) return std::nullopt;
  const long long c = within.c1 + *n - 1;
  if (!validCol(c)) return std::nullopt;
  return Area{within.r1, int(c), within.r2, int(c)};
}

std::optional<Area> rowsArea(const ole::Args& args, const Area& within) {
  const ole::Value* v = arg(args, 0);
  if (args.size() > 1) return std::nullopt;
  if (!v) return within;
  // Only a text with a colon is read as a span; "4" goes through integerOf as a single row.
  if (v->isText() && std::get<std::string>(v->v).find(':') != std::string::npos) {
    const auto a = parseRows(std::get<std::string>(v->v));
    if (!a) return std::nullopt;
    const long long r1 = within.r1 + a->r1 - 1, r2 = within.r1 + a->r2 - 1;
    if (!validRow(r2)) return std::nullopt;
    return Area{int(r1), within.c1, int(r2), within.c2};
  }
  const auto n = integerOf(*v);
  if (!n || *n < 1 || *n > kMaxRows) return std::nullopt;
  const long long r = within.r1 + *n - 1;
  if (!validRow(r)) return std::nullopt;
  return Area{int(r), within.c1, int(r), within.c2};
}

// Gives the property's value shared by every cell of the area, or an empty value when two cells
// differ or none was seen.
ole::Value uniform(const Worksheet& ws, const Area& a,
                   const std::function<ole::Value(const Style&)>& get) {
  std::optional<ole::Value> first;
  bool mixed = false;
  auto see = [&](const Style& s) {
    if (mixed) return;
    ole::Value v = get(s);
    if (!first)
      first = std::move(v);
    else if (first->v != v.v)
      mixed = true;
  };
  // Small areas are read cell by cell and stop at the first difference.
  if (a.count() <= Worksheet::kMaxStyledCells) {
    for (int r = a.r1; r <= a.r2 && !mixed; ++r)
      for (int c = a.c1; c <= a.c2 && !mixed; ++c) see(ws.style(r, c));
  } else {
    // Whole columns or rows: the cells never written keep the default style.
    std::int64_t seen = 0;
    ws.forEachIn(a, [&](int, int, const CellRef& c) {
      ++seen;
      see(ws.book().styles().get(c.style()));
    });
    // Fewer written cells than the area holds means some cells have style 0, which then takes part
    // in the comparison.
    if (seen < a.count()) see(ws.book().styles().get(0));
  }
  if (mixed || !first) return ole::Value();
  return *first;
}

ole::ObjectPtr makeRange(const State& s, const std::shared_ptr<Workbook>& b,
                         const std::shared_ptr<Worksheet>& ws, const Area& a) {
  return std::make_shared<RangeObject>(s, b, ws, a);
}

}  // namespace sheet
