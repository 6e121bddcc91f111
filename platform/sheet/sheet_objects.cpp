/*
 * Carries out automation members on sheet objects: page setup, borders, range actions such as
 * inserting, fitting, filtering and replacing, regional settings, sheet protection, references,
 * defined names and going to a cell. Each invoke or free function answers with a value, or with
 * nullopt for a member or arguments it refuses; each put answers true or false. Arguments are
 * converted through integerOf, numberOf, textOf and truthOf, and one that does not convert refuses
 * the call. Changes are made on the Worksheet and Workbook, and several of them mark the book
 * dirty.
 */
#include "platform/sheet/sheet_objects.h"

#include <algorithm>
#include <cmath>

#include "platform/sheet/args.h"
#include "platform/sheet/entry.h"
#include "platform/sheet/formula.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace {

// The header and footer members, in the order PageSetup keeps them.
constexpr std::string_view kHeaderFooter[] = {"LEFTHEADER", "CENTERHEADER", "RIGHTHEADER",
                                              "LEFTFOOTER", "CENTERFOOTER", "RIGHTFOOTER"};
// The file format keeps a header (and a footer) of at most 255 characters in all, the codes
// that place its three parts included.
constexpr std::size_t kMaxHeaderFooter = 255 - 6;

// Lets invoke and put share one member lookup by handing back a pointer to the margin; any other
// member gives nullptr.
double* margin(PageSetup& p, std::string_view m) {
  if (m == "TOPMARGIN") return &p.top;
  if (m == "BOTTOMMARGIN") return &p.bottom;
  if (m == "LEFTMARGIN") return &p.left;
  if (m == "RIGHTMARGIN") return &p.right;
  return nullptr;
}

// An index into kHeaderFooter is also the index into headerFooter: 0 to 2 are the headers, 3 to 5
// the footers.
std::string* headerFooter(PageSetup& p, std::string_view m) {
  for (std::size_t i = 0; i < 6; ++i)
    if (m == kHeaderFooter[i]) return &p.headerFooter[i];
  return nullptr;
}

}  // namespace

// ---- PageSetup ----

ole::Result PageSetupObject::invoke(std::string_view m, const ole::Args& args) {
  // Page setup members take no arguments, and reads return the stored value as it is.
  if (!args.empty()) return std::nullopt;
  PageSetup& p = sheet_->pageSetup();
  if (m == "PAPERSIZE") return ole::Value(p.paperSize);
  if (m == "ORIENTATION") return ole::Value(p.orientation);
  if (const double* v = margin(p, m)) return ole::Value(*v);
  if (const std::string* t = headerFooter(p, m)) return ole::Value(*t);
  return std::nullopt;
}

bool PageSetupObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  if (!args.empty()) return false;
  PageSetup& p = sheet_->pageSetup();
  if (m == "PAPERSIZE") {
    const auto n = integerOf(value);
    // Paper sizes are accepted only from 1 to 118, and a size that is set is also marked as set.
    if (!n || *n < 1 || *n > 118) return false;
    p.paperSize = int(*n);
    p.paperSet = true;
  } else if (m == "ORIENTATION") {
    const auto n = integerOf(value);
    if (!n || (*n != 1 && *n != 2)) return false;
    p.orientation = int(*n);
  } else if (double* v = margin(p, m)) {
    const auto n = numberOf(value);
    // The test is written so that NaN fails too; the accepted range is 0 up to, but not including,
    // 3528.
    if (!n || !(*n >= 0 && *n < 49 * 72)) return false;
    *v = *n;
  } else if (std::string* t = headerFooter(p, m)) {
    const auto text = textOf(value);
    if (!text) return false;
    // The three header members, or the three footer members, share one budget: the new text plus
    // the other two. Example: with left and right at 100 characters each, the center may have at
    // most 49, since 100 + 100 + 49 = 249.
    const std::size_t first = m.ends_with("HEADER") ? 0 : 3;
    std::size_t total = text->size();
    for (std::size_t i = first; i < first + 3; ++i)
      if (&p.headerFooter[i] != t) total += p.headerFooter[i].size();
    if (total > kMaxHeaderFooter) return false;
    *t = *text;
  } else {
    return false;
  }
  // Only a change that passed every check marks the book dirty.
  book_->markDirty();
  return true;
}

// ---- Borders ----

namespace {

// Only the listed codes pass, and they pass unchanged.
std::optional<std::int16_t> lineStyle(std::int64_t code) {
  switch (code) {
    case 1:      // continuous
    case -4115:  // dashes
    case -4118:  // dots
    case -4119:  // double
    case 4:      // dash dot
    case 5:      // dash dot dot
    case 13:     // slanted dash dot
    case -4142:  // none
      return std::int16_t(code);
  }
  return std::nullopt;
}

// Each cell side an edge index covers within the area.
void forEdge(const Area& a, int index, const std::function<void(int, int, BorderSide)>& fn) {
  // Edges 7 to 10 are the area's outer left, top, bottom and right. 11 and 12 are its inner
  // vertical and horizontal lines, each stored as the left or top side of the cell after the line.
  // Example: on A1:C2, index 11 visits B1, C1, B2 and C2; on a single column it visits nothing.
  switch (index) {
    case 7:
      for (int r = a.r1; r <= a.r2; ++r) fn(r, a.c1, kLeft);
      break;
    case 8:
      for (int c = a.c1; c <= a.c2; ++c) fn(a.r1, c, kTop);
      break;
    case 9:
      for (int c = a.c1; c <= a.c2; ++c) fn(a.r2, c, kBottom);
      break;
    case 10:
      for (int r = a.r1; r <= a.r2; ++r) fn(r, a.c2, kRight);
      break;
    case 11:
      for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1 + 1; c <= a.c2; ++c) fn(r, c, kLeft);
      break;
    case 12:
      for (int r = a.r1 + 1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c) fn(r, c, kTop);
      break;
  }
}

constexpr int kAllEdges[] = {7, 8, 9, 10, 11, 12};

}  // namespace

ole::Result BordersObject::invoke(std::string_view m, const ole::Args& args) {
  // Without an edge index only ITEM works; it gives a Borders object for one edge from 7 to 12
  // over the same area.
  if (!index_ && m == "ITEM") {
    const ole::Value* v = arg(args, 0);
    const auto n = v ? integerOf(*v) : std::nullopt;
    if (!n || *n < 7 || *n > 12) return std::nullopt;
    return ole::Value(
        ole::ObjectPtr(std::make_shared<BordersObject>(book_, sheet_, area_, int(*n))));
  }
  if (!args.empty() || !index_) return std::nullopt;
  std::optional<ole::Value> first;
  bool mixed = false;
  // Every covered cell side is read. A member other than the three leaves v empty, which the check
  // below turns into nullopt.
  forEdge(area_, *index_, [&](int r, int c, BorderSide side) {
    const Border& b = sheet_->style(r, c).borders[side];
    ole::Value v;
    if (m == "LINESTYLE")
      v = ole::Value(int(b.line));
    else if (m == "WEIGHT")
      v = ole::Value(int(b.weight));
    else if (m == "COLORINDEX")
      v = ole::Value(b.color ? int(b.color) : -4105);
    if (!first)
      first = v;
    else if (first->v != v.v)
      mixed = true;
  });
  // An edge with no sides, such as the inner edges of a one-column area, also gives nullopt. Sides
  // that differ give an empty value.
  if (!first || first->isEmpty()) return std::nullopt;
  if (mixed) return ole::Value();
  return *first;
}

bool BordersObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  // Areas above kMaxStyledCells are refused before any cell changes.
  if (!args.empty() || area_.count() > Worksheet::kMaxStyledCells) return false;
  const auto n = integerOf(value);
  if (!n) return false;
  std::function<void(Border&)> change;
  if (m == "LINESTYLE") {
    const auto l = lineStyle(*n);
    if (!l) return false;
    change = [l = *l](Border& b) { b.line = l; };
  } else if (m == "WEIGHT") {
    if (*n != kWeightHairline && *n != kWeightThin && *n != kWeightMedium && *n != kWeightThick)
      return false;
    // Giving a weight to an edge without a line draws it continuous, as the spreadsheet does.
    change = [w = std::int16_t(*n)](Border& b) {
      b.weight = w;
      if (b.line == kLineNone) b.line = kLineContinuous;
    };
  } else if (m == "COLORINDEX") {
    // Accepted values are 0, -4105, -4142 and 1 to 56; the first three store color 0.
    if (*n != 0 && *n != -4105 && *n != -4142 && (*n < 1 || *n > 56)) return false;
    const auto color = std::uint8_t(*n >= 1 ? *n : 0);
    change = [color](Border& b) {
      b.color = color;
      if (b.line == kLineNone) b.line = kLineContinuous;
    };
  } else {
    return false;
  }
  // A Borders object without an index changes all six edges, the inner ones included.
  const std::vector<int> edges = index_
                                     ? std::vector<int>{*index_}
                                     : std::vector<int>(std::begin(kAllEdges), std::end(kAllEdges));
  for (const int e : edges)
    forEdge(area_, e, [&](int r, int c, BorderSide side) {
      sheet_->restyleCell(r, c, [&](Style& s) { change(s.borders[side]); });
    });
  return true;
}

// ---- Range members ----

ole::Result insertCells(Worksheet& ws, const Area& a, const ole::Args& args) {
  std::optional<std::int64_t> shift;
  if (const ole::Value* v = arg(args, 0)) {
    shift = integerOf(*v);
    // The shift, when given, must be one of these two codes. -4121 goes only with whole rows and
    // -4161 only with whole columns; an absent shift goes with either, and a part of a sheet gives
    // nullopt.
    if (!shift || (*shift != -4121 && *shift != -4161)) return std::nullopt;
  }
  // Whole rows and whole columns are inserted; a part of a sheet shifting is not supported.
  bool done = false;
  // An area that is both whole rows and whole columns takes the row path.
  if (a.wholeRows() && (!shift || *shift == -4121))
    done = ws.insertRows(a.r1, a.rows());
  else if (a.wholeColumns() && (!shift || *shift == -4161))
    done = ws.insertColumns(a.c1, a.cols());
  if (!done) return std::nullopt;
  return ole::Value(true);
}

namespace {

// What a cell shows, for sizing it: its text at the cell's font size.
std::string shown(Worksheet& ws, int r, int c) {
  return displayText(ws.value(r, c));
}

}  // namespace

// Column widths follow the longest text (in characters of the standard font, scaled by
// each cell's font size); row heights the largest font and the lines of wrapped texts.
ole::Result autoFit(Worksheet& ws, const Area& a, bool columns) {
  if (columns) {
    std::map<int, double> widths;
    std::vector<std::pair<int, int>> cells;
    ws.forEachIn(a, [&](int r, int c, const CellRef&) { cells.emplace_back(r, c); });
    for (auto [r, c] : cells) {
      bool merged = false;
      // A cell inside a merge of more than one cell does not size its column.
      for (const Area& m : ws.merges()) merged = merged || (m.contains(r, c) && !m.single());
      if (merged) continue;
      const Style& s = ws.style(r, c);
      // Example: 20 characters at size 11, not bold, give 20; with the +1 and ceil the column
      // wants 21, capped at 255.
      const double w = double(shown(ws, r, c).size()) * s.fontSize / 11.0 * (s.bold ? 1.1 : 1.0);
      widths[c] = std::max(widths[c], std::min(255.0, std::ceil(w + 1)));
    }
    // A very wide area with nothing to fit changes nothing, rather than resetting every column.
    if (a.cols() > 1024 && widths.empty()) return ole::Value(true);
    // At most 16384 columns are visited. A column with no width found is reset to the default only
    // when whole columns were given.
    for (int c = a.c1; c <= a.c2 && c - a.c1 < 16384; ++c) {
      const auto it = widths.find(c);
      if (it != widths.end())
        ws.setColumnWidth(c, it->second);
      else if (a.wholeColumns())
        ws.setColumnWidth(c, kDefaultColumnWidth);
    }
    return ole::Value(true);
  }
  std::map<int, double> heights;
  std::vector<std::pair<int, int>> cells;
  ws.forEachIn(a, [&](int r, int c, const CellRef&) { cells.emplace_back(r, c); });
  for (auto [r, c] : cells) {
    const Style& s = ws.style(r, c);
    double lines = 1;
    if (s.wrap) {
      const std::string t = shown(ws, r, c);
      // Characters per line scale the column width by 11 over the font size, never below 1; each
      // '\n' adds one more line.
      const double perLine = std::max(1.0, ws.columnWidth(c) * 11.0 / s.fontSize);
      lines = std::max(1.0, std::ceil(double(t.size()) / perLine));
      lines += double(std::count(t.begin(), t.end(), '\n'));
    }
    // Points are the font size times 4/3 times 1.02 per line, rounded up to a quarter. Size 11 on
    // one line gives 14.96; times 4 that is 59.84, whose ceiling 60 gives 15.
    heights[r] = std::max(
        heights[r], std::min(409.5, std::ceil(s.fontSize * 4.0 / 3.0 * 1.02 * lines * 4) / 4));
  }
  // Rows without cells keep their height.
  if (a.rows() > Worksheet::kMaxStyledCells && heights.empty()) return ole::Value(true);
  for (const auto& [r, h] : heights) ws.setRowHeight(r, h);
  return ole::Value(true);
}

// Switching the filter on a range that is one cell takes the block of data around it;
// switching it on a sheet that has one switches it off.
ole::Result autoFilter(Worksheet& ws, const Area& a) {
  // An existing filter is removed whatever area is given, and no new one is set.
  if (ws.autoFilter()) {
    ws.setAutoFilter(std::nullopt);
    return ole::Value(true);
  }
  Area f = a;
  if (f.single()) {
    // From a single cell the area grows by one row or column at a time while any cell on the ring
    // around it, corners included, has content. Each step starts a new pass, so growth stops only
    // when the whole ring is empty.
    for (bool grew = true; grew;) {
      grew = false;
      auto filled = [&](int r, int c) {
        // Positions off the sheet count as empty, so growth stops at the sheet's edges.
        const CellRef cell = validRow(r) && validCol(c) ? ws.find(r, c) : CellRef();
        return cell && cell.hasContent();
      };
      for (int c = std::max(1, f.c1 - 1); c <= std::min(kMaxCols, f.c2 + 1) && !grew; ++c) {
        if (f.r1 > 1 && filled(f.r1 - 1, c))
          --f.r1, grew = true;
        else if (f.r2 < kMaxRows && filled(f.r2 + 1, c))
          ++f.r2, grew = true;
      }
      for (int r = std::max(1, f.r1 - 1); r <= std::min(kMaxRows, f.r2 + 1) && !grew; ++r) {
        if (f.c1 > 1 && filled(r, f.c1 - 1))
          --f.c1, grew = true;
        else if (f.c2 < kMaxCols && filled(r, f.c2 + 1))
          ++f.c2, grew = true;
      }
    }
  }
  if (f.wholeColumns() || f.wholeRows()) {
    // The filter covers the data the columns hold.
    int last = f.r1;
    // Whole columns or rows are cut to end at the last row forEachIn reports, or at the first row
    // when it reports none.
    ws.forEachIn(f, [&](int r, int, const CellRef&) { last = std::max(last, r); });
    f.r2 = last;
  }
  ws.setAutoFilter(f);
  return ole::Value(true);
}

// Cells.Replace(What, Replacement, LookAt, SearchOrder, MatchCase): whole-cell matches of
// what the cells hold as typed are entered anew with the replacement.
ole::Result replaceCells(Worksheet& ws, const Area& a, const ole::Args& args) {
  const ole::Value* w = arg(args, 0);
  const ole::Value* r = arg(args, 1);
  const auto what = w ? textOf(*w) : std::nullopt;
  const auto with = r ? textOf(*r) : std::nullopt;
  if (!what || !with || what->empty()) return std::nullopt;
  if (const ole::Value* lookAt = arg(args, 2)) {
    const auto n = integerOf(*lookAt);
    // Only LookAt 1 is accepted. SearchOrder must be 1 or 2 but does not change the result.
    if (!n || *n != 1) return std::nullopt;  // only whole-cell matches
  }
  if (const ole::Value* order = arg(args, 3)) {
    const auto n = integerOf(*order);
    if (!n || (*n != 1 && *n != 2)) return std::nullopt;
  }
  bool matchCase = false;
  if (const ole::Value* mc = arg(args, 4)) {
    const auto t = truthOf(*mc);
    if (!t) return std::nullopt;
    matchCase = *t;
  }
  // A protected sheet refuses the whole call before anything is matched.
  if (ws.protection().on) return std::nullopt;
  const std::string want = matchCase ? *what : text::upper(*what);
  std::vector<std::pair<int, int>> hits;
  ws.forEachIn(a, [&](int row, int col, const CellRef& c) {
    if (!c.hasContent()) return;
    // Each cell is compared as formulaText gives it in A1 notation, so a formula cell matches on
    // its formula. With matchCase off, both sides are compared upper-cased.
    const std::string held = formulaText(ws, row, col, Notation::A1);
    if ((matchCase ? held : text::upper(held)) == want) hits.emplace_back(row, col);
  });
  // Matches are collected before any is changed. An entry that fails returns nullopt, with the
  // earlier entries already made.
  for (auto [row, col] : hits)
    if (!enterTyped(ws, row, col, *with, Notation::A1)) return std::nullopt;
  return ole::Value(!hits.empty());
}

// ---- Regional settings ----

ole::Result international(const ole::Args& args) {
  const ole::Value* v = arg(args, 0);
  // Exactly one argument is required.
  const auto n = v && args.size() == 1 ? integerOf(*v) : std::nullopt;
  if (!n) return std::nullopt;
  // Gives fixed answers for indexes 1 to 45; any other index gives nullopt.
  switch (*n) {
    case 1:  // country code
    case 2:  // country setting
      return ole::Value(1);
    case 3:
      return ole::Value(".");
    case 4:
      return ole::Value(",");
    case 5:
      return ole::Value(",");
    case 6:
      return ole::Value("R");
    case 7:
      return ole::Value("C");
    case 8:
      return ole::Value("r");
    case 9:
      return ole::Value("c");
    case 10:
      return ole::Value("[");
    case 11:
      return ole::Value("]");
    case 12:
      return ole::Value("{");
    case 13:
      return ole::Value("}");
    case 14:
      return ole::Value(",");
    case 15:
      return ole::Value(";");
    case 16:
      return ole::Value("@");
    case 17:
      return ole::Value("/");
    case 18:
      return ole::Value(":");
    case 19:
      return ole::Value("y");
    case 20:
      return ole::Value("m");
    case 21:
      return ole::Value("d");
    case 22:
      return ole::Value("h");
    case 23:
      return ole::Value("m");
    case 24:
      return ole::Value("s");
    case 25:
      return ole::Value("$");
    case 26:
      return ole::Value("General");
    case 27:  // currency digits
    case 29:  // non-currency digits
      return ole::Value(2);
    case 28:  // negative currency: ($x)
      return ole::Value(0);
    case 30:  // characters of a month name
    case 31:  // and of a weekday name
      return ole::Value(3);
    case 32:  // date order: month, day, year
      return ole::Value(0);
    case 33:  // 24-hour clock
    case 34:  // non-English functions
    case 35:  // metric
    case 36:  // currency space before
      return ole::Value(false);
    case 37:  // currency before
    case 38:  // currency minus sign
    case 39:  // currency trailing zeros
    case 40:  // currency leading zeros
      return ole::Value(true);
    case 41:  // month leading zero
    case 42:  // day leading zero
      return ole::Value(false);
    case 43:  // four-digit years
      return ole::Value(true);
    case 44:  // month before day
      return ole::Value(true);
    case 45:  // time leading zero
      return ole::Value(false);
  }
  return std::nullopt;
}

}  // namespace sheet

namespace sheet {

ole::Result WindowObject::invoke(std::string_view m, const ole::Args& args) {
  // CLOSE is the only member a window answers.
  if (m == "CLOSE") return closeWindow(*state_, args);
  return std::nullopt;
}

// The file format keeps a legacy hash of the password; longer passwords are refused.
ole::Result protectSheet(Worksheet& ws, const ole::Args& args) {
  std::string password;
  if (const ole::Value* p = arg(args, 0)) {
    const auto t = textOf(*p);
    if (!t || t->size() > 255) return std::nullopt;
    password = *t;
  }
  Protection next;
  next.on = true;
  next.password = password;
  // Arguments 2 to 4 set these three flags in this order; flags not given keep their defaults from
  // Protection.
  bool* parts[] = {&next.drawingObjects, &next.contents, &next.scenarios};
  for (std::size_t i = 0; i < 3; ++i) {
    if (const ole::Value* v = arg(args, i + 1)) {
      const auto t = truthOf(*v);
      if (!t) return std::nullopt;
      *parts[i] = *t;
    }
  }
  // An already protected sheet is protected again only with its own password, and then its flags
  // are replaced.
  if (ws.protection().on && ws.protection().password != password) return std::nullopt;
  ws.protection() = next;
  ws.book().markDirty();
  return ole::Value(true);
}

ole::Result unprotectSheet(Worksheet& ws, const ole::Args& args) {
  std::string password;
  if (const ole::Value* p = arg(args, 0)) {
    const auto t = textOf(*p);
    if (!t) return std::nullopt;
    password = *t;
  }
  // A sheet that is not protected is unprotected again with no password check.
  if (ws.protection().on && ws.protection().password != password) return std::nullopt;
  ws.protection() = Protection{};
  ws.book().markDirty();
  return ole::Value(true);
}

namespace {

// The sheet a reference names before "!" ("Costs!", "'Feed costs'!"), and the rest.
std::pair<std::shared_ptr<Worksheet>, std::string_view> sheetOf(const Workbook& book,
                                                                std::string_view text) {
  // The text splits at the last '!'. Example: "'Q1''s costs'!B2" gives sheet "Q1's costs" and
  // "B2"; with no '!', the active sheet and the whole text come back.
  const auto bang = text.rfind('!');
  if (bang == std::string_view::npos) return {book.activeSheet(), text};
  std::string name(text.substr(0, bang));
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    name = name.substr(1, name.size() - 2);
    // Each doubled quote loses one character, and ++i steps past the quote that is kept, so "''''"
    // gives "''".
    for (std::size_t i = 0; (i = name.find("''", i)) != std::string::npos; ++i) name.erase(i, 1);
  }
  return {book.sheetByName(name), text.substr(bang + 1)};
}

// An R1C1 address ("R3C2", "R2C1:R4C3", "R5", "C2:C4", "R[1]C") as the A1 area it stands for,
// relative parts counted from the active cell.
std::optional<Area> r1c1Area(const Worksheet& ws, std::string_view text) {
  // Only text starting with R or C, in either case, is tried as R1C1; | 0x20 lowers an ASCII
  // capital.
  if (text.empty() || ((text.front() | 0x20) != 'r' && (text.front() | 0x20) != 'c'))
    return std::nullopt;
  const auto a1 = formula::fromR1C1(text, ws.activeRow(), ws.activeCol());
  // A converted address holding '#' is refused.
  if (!a1 || a1->find('#') != std::string::npos) return std::nullopt;
  return parseArea(*a1);
}

// A name may not look like a cell address of either notation.
bool looksLikeAddress(std::string_view name) {
  // Besides A1 areas, the pattern R, digits, C, digits, with each part optional, counts as an
  // address: "R2C", "rc", "C12" and "R" do, while "Rate" does not.
  if (parseArea(name)) return true;
  std::size_t i = 0;
  for (const char letter : {'r', 'c'}) {
    if (i < name.size() && (name[i] | 0x20) == letter) {
      ++i;
      while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    }
  }
  return i == name.size();
}

}  // namespace

std::optional<std::pair<std::shared_ptr<Worksheet>, Area>> reference(const Workbook& book,
                                                                     std::string_view text) {
  // A leading '=', as in a RefersTo text, is dropped.
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  auto [ws, address] = sheetOf(book, text);
  // A sheet name no sheet has, or a chart sheet, gives nullopt.
  if (!ws || ws->chartSheet()) return std::nullopt;
  // A1 is tried before R1C1, so "C2" is read as the A1 cell.
  auto area = parseArea(address);
  if (!area) area = r1c1Area(*ws, address);
  if (!area) return std::nullopt;
  return std::pair{ws, *area};
}

bool validDefinedName(std::string_view name) {
  // A name has 1 to 255 characters and must not read as an address.
  if (name.empty() || name.size() > 255 || looksLikeAddress(name)) return false;
  // Bytes from 0xC0 up count as letters, so the accented letters of Windows-1252 pass.
  const auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (static_cast<unsigned char>(c) >= 0xC0);
  };
  if (!letter(name[0]) && name[0] != '_' && name[0] != '\\') return false;
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '\\';
  });
}

const DefinedName* findName(const Workbook& book, std::string_view name) {
  // Names match regardless of case, and a name whose sheet is gone is skipped. One scoped to the
  // active sheet is returned at once; otherwise the first with no scope wins, and a scope whose
  // sheet has gone counts as none.
  const std::string want = text::upper(name);
  const DefinedName* global = nullptr;
  for (const DefinedName& n : book.names) {
    if (text::upper(n.name) != want || n.sheet.expired()) continue;
    // A name of the active sheet goes before the workbook's own of the same name.
    if (n.scope.lock() == book.activeSheet()) return &n;
    if (n.scope.expired() && !global) global = &n;
  }
  return global;
}

ole::Result goTo(const State& state, const ole::Args& args) {
  const ole::Value* r = arg(args, 0);
  const auto ref = r ? textOf(*r) : std::nullopt;
  const auto& book = state->active;
  if (!ref || !book) return std::nullopt;
  // A cell reference is tried before a defined name; validDefinedName keeps names from reading as
  // addresses.
  auto target = reference(*book, *ref);
  if (!target) {
    if (const DefinedName* n = findName(*book, *ref)) target = std::pair{n->sheet.lock(), n->area};
  }
  // A name's sheet may have left the workbook since.
  const auto index = target ? book->indexOf(*target->first) : std::nullopt;
  // indexOf fails for a sheet that is no longer in the book. That case and chart sheets are
  // refused, and the refusal is noted.
  if (!index || target->first->chartSheet()) {
    ole::noteRefusal("no cell, range or name " + text::toUtf8(*ref) + " to go to");
    return std::nullopt;
  }
  const auto& [ws, area] = *target;
  // Going to a cell activates its sheet, drops any chart selection and selects the area.
  book->activate(*index);
  book->activeChart.reset();
  state->chartSelection.reset();
  ws->select(area);
  return ole::Value(true);
}

// ---- Names ----

ole::Result NamesObject::invoke(std::string_view m, const ole::Args& args) {
  // COUNT takes no arguments; every member other than COUNT and ADD gives nullopt.
  if (m == "COUNT" && args.empty()) return ole::Value(int(book_->names.size()));
  if (m != "ADD") return std::nullopt;
  // Add(Name, RefersTo): a name of the whole workbook for one area of one of its sheets.
  const ole::Value* n = arg(args, 0);
  const ole::Value* to = arg(args, 1);
  const auto name = n ? textOf(*n) : std::nullopt;
  const auto refersTo = to ? textOf(*to) : std::nullopt;
  if (!name || !refersTo || args.size() > 2) return std::nullopt;
  if (!validDefinedName(*name)) {
    ole::noteRefusal("not a name a workbook takes: " + text::toUtf8(*name));
    return std::nullopt;
  }
  const auto target = reference(*book_, *refersTo);
  if (!target) {
    ole::noteRefusal("a name refers to one area of a worksheet here, not to " +
                     text::toUtf8(*refersTo));
    return std::nullopt;
  }
  const std::string want = text::upper(*name);
  // A workbook-wide name with the same spelling in any case is replaced; sheet-scoped names with
  // that spelling stay.
  std::erase_if(book_->names, [&](const DefinedName& d) {
    return d.scope.expired() && text::upper(d.name) == want;
  });
  book_->names.push_back(DefinedName{*name, target->first, target->second, {}});
  book_->markDirty();
  return ole::Value(true);
}

}  // namespace sheet
