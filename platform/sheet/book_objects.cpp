// The application object and the collections above the cells: workbooks and sheets.
#include <iostream>

#include "platform/ole/clipboard.h"
#include "platform/sheet/args.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/chart_objects.h"
#include "platform/sheet/objects.h"
#include "platform/sheet/sheet_objects.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace {

// The whole sheet, used as the bounds that Cells, Range, Columns and Rows arguments must fall
// inside.
constexpr Area kSheetArea{1, 1, kMaxRows, kMaxCols};

ole::Value object(ole::ObjectPtr p) {
  return ole::Value(std::move(p));
}

// Cells, Range, Columns and Rows of a worksheet.
ole::Result sheetMember(const State& s, const std::shared_ptr<Workbook>& b,
                        const std::shared_ptr<Worksheet>& ws, std::string_view m,
                        const ole::Args& args) {
  // Every member handled here is refused on a chart sheet, before its arguments are read.
  if (ws->chartSheet()) return std::nullopt;  // a chart sheet has no cells
  std::optional<Area> a;
  // Each member name turns its arguments into an area in its own way; any other name is not a
  // sheet member and gives no result.
  if (m == "CELLS")
    a = cellsArea(args, kSheetArea);
  else if (m == "RANGE")
    a = rangeArea(args, kSheetArea);
  else if (m == "COLUMNS")
    a = columnsArea(args, kSheetArea);
  else if (m == "ROWS")
    a = rowsArea(args, kSheetArea);
  else
    return std::nullopt;
  // Arguments that name no area inside the sheet refuse the call.
  if (!a) return std::nullopt;
  return object(makeRange(s, b, ws, *a));
}

// Pastes the clipboard text at the sheet's selection as if typed there: lines are rows,
// tabs separate cells, formulas are A1 and a leading "@" is read as "=".
ole::Result paste(const std::shared_ptr<Worksheet>& ws) {
  // No clipboard text, or empty text, refuses the paste before anything changes.
  const auto clip = ole::clipboard().text();
  if (!clip || clip->empty()) return std::nullopt;
  // Parsing starts with one row holding one empty cell, so text with no tab or line end is a
  // single cell.
  std::vector<std::vector<std::string>> rows(1);
  rows.back().emplace_back();
  for (std::size_t i = 0; i < clip->size(); ++i) {
    const char c = (*clip)[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF each ends a line: "a\tb\r\nc" gives the
      // rows [a, b] and [c].
      if (c == '\r' && i + 1 < clip->size() && (*clip)[i + 1] == '\n') ++i;
      rows.emplace_back(1);
    } else if (c == '\t') {
      rows.back().emplace_back();
    } else {
      rows.back().back() += c;
    }
  }
  // A line end after the last line adds no empty row, so "5\n" is one cell rather than two rows.
  if (rows.size() > 1 && rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  // The pasted block is as wide as its longest row, and that width is what the bounds check uses.
  std::size_t width = 0;
  for (auto& r : rows) {
    width = std::max(width, r.size());
    for (auto& cell : r)
      if (!cell.empty() && cell.front() == '@') cell.front() = '=';
  }
  const int top = ws->selection().r1, left = ws->selection().c1;
  // The corners are computed in long long so that a large paste cannot overflow int before
  // validRow and validCol see it.
  const long long bottom = top + (long long)rows.size() - 1, right = left + (long long)width - 1;
  if (!validRow(bottom) || !validCol(right)) return std::nullopt;
  // A single cell (a report pastes one formula at a time) is checked by entering it, which
  // leaves it unchanged when refused.
  if (rows.size() == 1 && rows[0].size() == 1) {
    // A single cell is entered directly; when enterTyped refuses it, the call fails and the
    // selection stays where it was.
    if (!enterTyped(*ws, top, left, rows[0][0], Notation::A1)) return std::nullopt;
    ws->select(Area::cell(top, left));
    return ole::Value(true);
  }
  // Every formula is checked before any cell changes.
  for (auto& r : rows)
    for (auto& cell : r)
      if (!cell.empty() && cell.front() == '=' &&
          (cell.find_first_not_of(' ', 1) == std::string::npos ||
           !formula::canonical(std::string_view(cell).substr(1))))
        return std::nullopt;
  // enterTyped's result is not checked here because the formulas passed the check above; a row
  // shorter than the block leaves the cells to its right untouched.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      enterTyped(*ws, top + int(i), left + int(j), rows[i][j], Notation::A1);
  // The selection then covers the whole pasted rectangle, including the cells that short rows left
  // unchanged.
  ws->select(Area::of(top, left, int(bottom), int(right)));
  return ole::Value(true);
}

}  // namespace

// ---- Application ----

ole::Result ApplicationObject::invoke(std::string_view m, const ole::Args& args) {
  auto& st = *state_;
  // Application returns this same object, not a new wrapper.
  if (m == "APPLICATION") return object(shared_from_this());
  if (m == "VERSION") return ole::Value("16.0");
  if (m == "VISIBLE") return ole::Value(st.visible);
  if (m == "DISPLAYALERTS") return ole::Value(st.displayAlerts);
  if (m == "SCREENUPDATING") return ole::Value(st.screenUpdating);
  if (m == "WINDOWSTATE") return ole::Value(st.windowState);
  if (m == "ACTIVATE") return ole::Value(true);
  // Converts with 72 points to the inch and 2.54 cm to the inch, so 2.54 gives 72.
  if (m == "CENTIMETERSTOPOINTS") {
    const ole::Value* v = arg(args, 0);
    const auto cm = v ? numberOf(*v) : std::nullopt;
    if (!cm) return std::nullopt;
    return ole::Value(*cm * 72.0 / 2.54);
  }
  if (m == "INTERNATIONAL") return international(args);
  // Without arguments this is the collection; with arguments it is Workbooks.Item of those
  // arguments.
  if (m == "WORKBOOKS") {
    auto books = std::make_shared<WorkbooksObject>(state_);
    if (args.empty()) return object(books);
    return books->invoke("ITEM", args);
  }
  // Everything below works on the active workbook.
  if (!st.active) return std::nullopt;
  if (m == "ACTIVEWORKBOOK") return object(std::make_shared<WorkbookObject>(state_, st.active));
  // These are delegated to a temporary WorkbookObject on the active book, which answers them as
  // its own members.
  if (m == "SHEETS" || m == "WORKSHEETS" || m == "CHARTS")
    return WorkbookObject(state_, st.active).invoke(m, args);
  // ActiveChart gives no result when the active workbook shows no chart.
  if (m == "ACTIVECHART") {
    const auto chart = activeChartOf(*st.active);
    if (!chart) return std::nullopt;
    return object(std::make_shared<ChartObject>(state_, st.active, chart));
  }
  if (m == "ACTIVEWINDOW") return object(std::make_shared<WindowObject>(state_));
  if (m == "GOTO") return goTo(state_, args);
  // Selection is the chart selection only while one is held and a chart is active; otherwise it
  // falls through to the sheet's selected range.
  if (m == "SELECTION" && st.chartSelection && activeChartOf(*st.active))
    return object(st.chartSelection);
  const auto& ws = st.active->activeSheet();
  // A chart sheet has no active cell and no selected range to return.
  if (ws->chartSheet() && (m == "ACTIVECELL" || m == "SELECTION")) return std::nullopt;
  if (m == "ACTIVESHEET") return object(std::make_shared<WorksheetObject>(state_, st.active, ws));
  if (m == "ACTIVECELL")
    return object(makeRange(state_, st.active, ws, Area::cell(ws->activeRow(), ws->activeCol())));
  if (m == "SELECTION") return object(makeRange(state_, st.active, ws, ws->selection()));
  // Any remaining name is tried as a sheet member of the active sheet, so Application.Cells(...)
  // and Range(...) reach it.
  return sheetMember(state_, st.active, ws, m, args);
}

// "Cells(r,c).Select" on the active sheet, as the range object would do it, without one.
std::optional<ole::Result> ApplicationObject::invokeThrough(std::string_view m,
                                                            const ole::Args& args,
                                                            std::string_view next,
                                                            const ole::Args& nextArgs) {
  // An empty outer optional means this chain is not handled here and goes the usual way;
  // ole::Result(std::nullopt) below means it was handled and failed.
  if (m != "CELLS" || (next != "SELECT" && next != "ACTIVATE") || !nextArgs.empty())
    return std::nullopt;
  auto& st = *state_;
  if (!st.active) return ole::Result(std::nullopt);
  const auto& ws = st.active->activeSheet();
  if (ws->chartSheet()) return ole::Result(std::nullopt);
  const auto a = cellsArea(args, kSheetArea);
  if (!a) return ole::Result(std::nullopt);
  // The chart selection is cleared so that a later Selection returns this range.
  ws->select(*a);
  st.chartSelection.reset();
  return ole::Result(ole::Value(true));
}

// "ActiveCell.FormulaR1C1 := ..." and "Selection.NumberFormat := ..." as the range object
// would do them, without one: a range's writes need only its sheet and area.
std::optional<bool> ApplicationObject::putThrough(std::string_view m, const ole::Args& args,
                                                  std::string_view next, const ole::Args& nextArgs,
                                                  const ole::Value& value) {
  // Only ActiveCell and Selection without arguments are written through; everything else is left
  // to the usual path.
  if ((m != "ACTIVECELL" && m != "SELECTION") || !args.empty()) return std::nullopt;
  auto& st = *state_;
  // Whatever else the usual path would answer, it answers.
  if (!st.active || (m == "SELECTION" && st.chartSelection && activeChartOf(*st.active)))
    return std::nullopt;
  const auto& ws = st.active->activeSheet();
  if (ws->chartSheet()) return std::nullopt;
  // ActiveCell writes to one cell, while Selection writes to the whole selected area.
  const Area a = m == "ACTIVECELL" ? Area::cell(ws->activeRow(), ws->activeCol()) : ws->selection();
  return putRange(*ws, a, next, nextArgs, value);
}

bool ApplicationObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  // No writable application property takes arguments.
  if (!args.empty()) return false;
  auto& st = *state_;
  if (m == "WINDOWSTATE") {
    const auto n = integerOf(value);
    // Any value other than these three refuses the write and leaves windowState as it was.
    if (!n || (*n != -4137 && *n != -4140 && *n != -4143)) return false;
    st.windowState = int(*n);
    return true;
  }
  // The member name picks the flag to set; a name that is not one of the three gives null and
  // refuses the write.
  bool* flag = m == "VISIBLE"          ? &st.visible
               : m == "DISPLAYALERTS"  ? &st.displayAlerts
               : m == "SCREENUPDATING" ? &st.screenUpdating
                                       : nullptr;
  const auto t = truthOf(value);
  // Both checks are made before anything is written, so a bad value leaves every flag unchanged.
  if (!flag || !t) return false;
  *flag = *t;
  return true;
}

// ---- Workbooks ----

ole::Result WorkbooksObject::invoke(std::string_view m, const ole::Args& args) {
  auto& st = *state_;
  if (m == "COUNT") return ole::Value(int(st.books.size()));
  // Add with an argument opens that file as a template; without one, the state makes a new empty
  // book.
  if (m == "ADD") {
    std::shared_ptr<Workbook> book;
    if (const ole::Value* t = arg(args, 0)) {
      // A workbook on a template: the template's content under a new name.
      const auto path = textOf(*t);
      if (!path) return std::nullopt;
      // The reader's reason is dropped here, so a bad template only fails the call.
      book = openWorkbook(*path, nullptr);
      if (!book) return std::nullopt;
      // The name comes from the shared counter, so with booksCreated at 2 the new book is "Book3".
      book->setName(std::string("Book").append(std::to_string(++st.booksCreated)));
      book->setCreated(true);
      st.books.push_back(book);
      // The template book joins the list and becomes the active workbook.
      st.active = book;
    } else {
      book = st.newBook();
    }
    return object(std::make_shared<WorkbookObject>(state_, book));
  }
  if (m == "OPEN") {
    const ole::Value* p = arg(args, 0);
    const auto path = p ? textOf(*p) : std::nullopt;
    if (!path) return std::nullopt;
    std::string why;
    auto book = openWorkbook(*path, &why);
    if (!book) {
      // The call only fails; what the reader found goes to the terminal, as other refusals do.
      std::cerr << "Open: " << text::toUtf8(why) << "\n";
      return std::nullopt;
    }
    // An opened book is appended to the list and made active, just as an added one is.
    st.books.push_back(book);
    st.active = book;
    return object(std::make_shared<WorkbookObject>(state_, book));
  }
  if (m == "ITEM") {
    const ole::Value* v = arg(args, 0);
    if (!v) return std::nullopt;
    // Text that is not a plain number is a name, compared without regard to case, and the first
    // match wins; numeric text such as "2" is read as an index.
    if (v->isText() && !plainNumber(std::get<std::string>(v->v))) {
      const std::string want = text::upper(std::get<std::string>(v->v));
      for (const auto& b : st.books)
        if (text::upper(b->name()) == want)
          return object(std::make_shared<WorkbookObject>(state_, b));
      return std::nullopt;
    }
    const auto n = integerOf(*v);
    // Indexes are 1-based, so any value outside 1 to Count gives no result.
    if (!n || *n < 1 || *n > std::int64_t(st.books.size())) return std::nullopt;
    return object(std::make_shared<WorkbookObject>(state_, st.books[*n - 1]));
  }
  return std::nullopt;
}

// ---- Workbook ----

ole::Result WorkbookObject::invoke(std::string_view m, const ole::Args& args) {
  if (m == "NAME") return ole::Value(book_->name());
  // Saved reports the opposite of the book's dirty flag.
  if (m == "SAVED") return ole::Value(!book_->dirty());
  if (m == "ACTIVATE") {
    state_->active = book_;
    return ole::Value(true);
  }
  if (m == "ACTIVESHEET")
    return object(std::make_shared<WorksheetObject>(state_, book_, book_->activeSheet()));
  if (m == "SHEETS" || m == "WORKSHEETS") {
    auto sheets = std::make_shared<SheetsObject>(state_, book_);
    if (args.empty()) return object(sheets);
    return sheets->invoke("ITEM", args);
  }
  if (m == "SAVEAS") return saveAs(book_, args);
  if (m == "CHARTS") return object(std::make_shared<ChartsObject>(state_, book_));
  return std::nullopt;
}

bool WorkbookObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  // Saved is the only workbook property that can be written.
  if (!args.empty() || m != "SAVED") return false;
  const auto t = truthOf(value);
  if (!t) return false;
  // Declaring a workbook saved is how a program tells it may be dropped unwritten.
  if (*t)
    book_->markSaved();
  else
    book_->markDirty();
  return true;
}

// ---- Sheets ----

ole::Result SheetsObject::invoke(std::string_view m, const ole::Args& args) {
  if (m == "COUNT") return ole::Value(int(book_->sheetCount()));
  if (m == "ADD") {
    // A new sheet goes before the active one and becomes active.
    auto ws = book_->addSheet(book_->activeIndex());
    book_->activate(*book_->indexOf(*ws));
    return object(std::make_shared<WorksheetObject>(state_, book_, ws));
  }
  if (m == "ITEM") {
    const ole::Value* v = arg(args, 0);
    if (!v) return std::nullopt;
    std::shared_ptr<Worksheet> ws;
    // Names and indexes are told apart in the same way as in Workbooks.Item.
    if (v->isText() && !plainNumber(std::get<std::string>(v->v))) {
      ws = book_->sheetByName(std::get<std::string>(v->v));
    } else if (const auto n = integerOf(*v);
               n && *n >= 1 && *n <= std::int64_t(book_->sheetCount())) {
      ws = book_->sheet(std::size_t(*n - 1));
    }
    if (!ws) return std::nullopt;
    return object(std::make_shared<WorksheetObject>(state_, book_, ws));
  }
  return std::nullopt;
}

// ---- Worksheet ----

ole::Result WorksheetObject::invoke(std::string_view m, const ole::Args& args) {
  // The index is looked up on each call, because this wrapper can outlive a sheet that is removed
  // from the book.
  const auto index = book_->indexOf(*sheet_);
  if (!index) return std::nullopt;  // the sheet is gone
  if (m == "NAME") return ole::Value(sheet_->name());
  if (m == "INDEX") return ole::Value(int(*index + 1));
  // Only a sheet of the active workbook can be selected; this also sets the book's active chart
  // from the sheet and clears any chart selection.
  if (m == "SELECT" || m == "ACTIVATE") {
    if (state_->active != book_) return std::nullopt;
    book_->activate(*index);
    book_->activeChart = sheet_->chartSheet();
    state_->chartSelection.reset();
    return ole::Value(true);
  }
  if (m == "PAGESETUP") return object(std::make_shared<PageSetupObject>(book_, sheet_));
  if (m == "PROTECT") return protectSheet(*sheet_, args);
  if (m == "UNPROTECT") return unprotectSheet(*sheet_, args);
  if (m == "PROTECTCONTENTS") return ole::Value(sheet_->protection().on);
  if (m == "PRINTOUT") {
    // Printing is refused for a sheet that is not in the active workbook.
    if (state_->active != book_) return std::nullopt;
    return printOut(*book_, *sheet_, args);
  }
  if (m == "PASTE") {
    // Paste works at the sheet's selection, so it is allowed only on the active sheet of the
    // active workbook.
    if (state_->active != book_ || book_->activeSheet() != sheet_) return std::nullopt;
    return paste(sheet_);
  }
  return sheetMember(state_, book_, sheet_, m, args);
}

bool WorksheetObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  if (!args.empty() || m != "NAME") return false;
  const auto name = textOf(value);
  // The new name is checked by the workbook, which is given this sheet as well; a refused name
  // leaves the sheet and the dirty flag as they were.
  if (!name || !book_->validSheetName(*name, sheet_.get())) return false;
  sheet_->setName(*name);
  // A rename counts as an unsaved change to the workbook.
  book_->markDirty();
  return true;
}

}  // namespace sheet
