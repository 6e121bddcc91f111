/*
 * Serves the Range object. invoke answers reads and methods for one area of one sheet, and put
 * hands writes to putRange, which the application also calls directly. Style reads go through
 * uniform, so they give an empty value when the cells differ. Sub-ranges (Cells, Range, Columns,
 * Rows, EntireColumn, EntireRow) come back as new range objects that share the same state,
 * workbook and sheet. Members arrive in upper case, and an unknown member answers nullopt from
 * invoke and false from put.
 */
#include <cmath>
#include <iostream>

#include "platform/sheet/args.h"
#include "platform/sheet/autoformat.h"
#include "platform/sheet/copy_paste.h"
#include "platform/sheet/objects.h"
#include "platform/sheet/sheet_objects.h"

namespace sheet {

namespace {

// Turns a cell value into an automation answer. An error answers its text, and an empty cell
// answers an empty string, not the empty value that uniform uses for mixed cells.
ole::Value answer(const CellValue& v) {
  switch (v.kind) {
    case CellValue::Kind::Number:
      return ole::Value(v.number);
    case CellValue::Kind::Boolean:
      return ole::Value(v.boolean);
    case CellValue::Kind::Text:
      return ole::Value(v.text);
    case CellValue::Kind::Error:
      return ole::Value(std::string(errorText(v.error)));
    case CellValue::Kind::Empty:
      break;
  }
  return ole::Value(std::string());
}

// Sums, over each merge that meets the area, the cells it shares with the area. The result is true
// when the sum equals the area's count, and none is set when the sum is zero. For example, with
// area A1:B2 (4 cells) and one merge A1:A2, the sum is 2, so MergeCells reads the empty value.
bool allMerged(const Worksheet& ws, const Area& a, bool& none) {
  std::int64_t covered = 0;
  for (const auto& m : ws.merges()) {
    if (!m.intersects(a)) continue;
    const Area x = Area::of(std::max(m.r1, a.r1), std::max(m.c1, a.c1), std::min(m.r2, a.r2),
                            std::min(m.c2, a.c2));
    covered += x.count();
  }
  none = covered == 0;
  return covered == a.count();
}

// Text values are entered as they are, and any other value is first turned into text by textOf.
// The write is refused when textOf fails or the area has more than kMaxStyledCells cells.
bool enter(Worksheet& ws, const Area& area, const ole::Value& value, Notation notation) {
  // A text is entered from the value itself; only other values are converted to one.
  std::optional<std::string> converted;
  const std::string* given = std::get_if<std::string>(&value.v);
  if (!given) {
    converted = textOf(value);
    if (!converted) return false;
    given = &*converted;
  }
  if (area.count() > Worksheet::kMaxStyledCells) return false;
  std::string_view text = *given;
  std::string shifted;
  // A formula written into several cells is shifted to each, as a fill would.
  if (!area.single() && !text.empty() && text.front() == '=' && notation == Notation::A1) {
    const auto a1 = formula::canonical(text.substr(1));
    if (!a1) return false;
    shifted = std::string("=").append(formula::toR1C1(*a1, area.r1, area.c1));
    text = shifted;
    notation = Notation::R1C1;
  }
  // The top-left cell is entered first and alone. If it refuses the text, nothing else is written;
  // failures in later cells are ignored.
  if (!enterTyped(ws, area.r1, area.c1, text, notation)) return false;
  for (int r = area.r1; r <= area.r2; ++r)
    for (int c = area.c1; c <= area.c2; ++c)
      if (r != area.r1 || c != area.c1) enterTyped(ws, r, c, text, notation);
  return true;
}

}  // namespace

ole::ObjectPtr RangeObject::range(const Area& a) const {
  return makeRange(state_, book_, sheet_, a);
}

// True only when this range's workbook is the active one and its sheet is that workbook's active
// sheet.
bool RangeObject::isActiveSheet() const {
  return state_->active == book_ && book_->activeSheet() == sheet_;
}

ole::Result RangeObject::valueRead(bool asFormula, Notation notation) {
  // Several cells answer an array, which a text answer cannot carry.
  if (!area_.single()) return std::nullopt;
  // A formula read gives the cell's formula text in the requested notation.
  if (asFormula) return ole::Value(formulaText(*sheet_, area_.r1, area_.c1, notation));
  return answer(sheet_->value(area_.r1, area_.c1));
}

ole::Result RangeObject::autoFormat(const ole::Args& args) {
  const ole::Value* f = arg(args, 0);
  // With no first argument, format 1 is used.
  const auto format = f ? integerOf(*f) : std::optional<std::int64_t>(1);
  if (!format) return std::nullopt;
  AutoFormatParts parts;
  // Arguments 2 to 7 set these parts in order. An absent argument keeps the AutoFormatParts
  // default, and an argument that is not a truth value refuses the call.
  bool* flags[] = {&parts.number, &parts.font,    &parts.alignment,
                   &parts.border, &parts.pattern, &parts.width};
  for (std::size_t i = 0; i < 6; ++i) {
    if (const ole::Value* v = arg(args, i + 1)) {
      const auto t = truthOf(*v);
      if (!t) return std::nullopt;
      *flags[i] = *t;
    }
  }
  // This generic reason is reported when the format is outside the 16-bit range, unless
  // applyAutoFormat writes its own reason into why.
  std::string why = "format " + std::to_string(*format) + " has no preset";
  if (*format < -32768 || *format > 32767 ||
      !applyAutoFormat(*sheet_, area_, int(*format), parts, &why)) {
    std::cerr << "AutoFormat: " << why << "\n";
    return std::nullopt;
  }
  return ole::Value(true);
}

ole::Result RangeObject::invoke(std::string_view m, const ole::Args& args) {
  if (m == "SELECT" || m == "ACTIVATE") {
    // Selecting works only on the active sheet of the active workbook, and it also clears any
    // chart selection.
    if (!isActiveSheet()) return std::nullopt;
    sheet_->select(area_);
    state_->chartSelection.reset();
    return ole::Value(true);
  }
  if (m == "INSERT") return insertCells(*sheet_, area_, args);
  if (m == "AUTOFIT") {
    // A range reached through Columns sizes its columns and one reached through Rows sizes its
    // rows. A plain range must be whole columns or whole rows: Range("A:C") sizes its columns,
    // while A1:B2 is refused. When a plain range is both, columns win.
    const bool columns = span_ == Span::Columns || (span_ == Span::Cells && area_.wholeColumns());
    const bool rows = span_ == Span::Rows || (span_ == Span::Cells && area_.wholeRows());
    if (!columns && !rows) return std::nullopt;
    return autoFit(*sheet_, area_, columns);
  }
  if (m == "AUTOFILTER") return autoFilter(*sheet_, area_);
  if (m == "REPLACE") return replaceCells(*sheet_, area_, args);
  if (m == "BORDERS") {
    // With no arguments Borders answers the whole collection; with arguments it answers that item.
    auto all = std::make_shared<BordersObject>(book_, sheet_, area_, std::nullopt);
    if (args.empty()) return ole::Value(ole::ObjectPtr(all));
    return all->invoke("ITEM", args);
  }
  if (m == "LOCKED")
    return uniform(*sheet_, area_, [](const Style& s) { return ole::Value(s.locked); });
  if (m == "VALUE" || m == "VALUE2") return valueRead(false, Notation::A1);
  if (m == "FORMULA") return valueRead(true, Notation::A1);
  if (m == "FORMULAR1C1") return valueRead(true, Notation::R1C1);
  if (m == "NUMBERFORMAT")
    return uniform(*sheet_, area_, [](const Style& s) { return ole::Value(s.numberFormat); });
  if (m == "HORIZONTALALIGNMENT")
    return uniform(*sheet_, area_, [](const Style& s) { return ole::Value(int(s.halign)); });
  if (m == "VERTICALALIGNMENT")
    return uniform(*sheet_, area_, [](const Style& s) { return ole::Value(int(s.valign)); });
  if (m == "WRAPTEXT")
    return uniform(*sheet_, area_, [](const Style& s) { return ole::Value(s.wrap); });
  if (m == "MERGECELLS") {
    // Answers true when every cell is merged, false when none is, and the empty value when only
    // part is.
    bool none = false;
    const bool all = allMerged(*sheet_, area_, none);
    if (all) return ole::Value(true);
    if (none) return ole::Value(false);
    return ole::Value();
  }
  if (m == "MERGE") {
    sheet_->merge(area_);
    return ole::Value(true);
  }
  if (m == "UNMERGE") {
    sheet_->unmerge(area_);
    return ole::Value(true);
  }
  if (m == "AUTOFORMAT") return autoFormat(args);
  if (m == "COPY" || m == "CUT") return copyRange(state_, book_, sheet_, area_, m == "CUT", args);
  if (m == "PASTE") {
    if (!args.empty()) return std::nullopt;
    if (auto pasted = pasteCopied(state_, book_, sheet_, area_)) return *pasted;
    std::cerr << "Paste: nothing was copied or cut\n";
    return std::nullopt;
  }
  if (m == "FONT")
    return ole::Value(ole::ObjectPtr(std::make_shared<FontObject>(book_, sheet_, area_)));
  if (m == "INTERIOR")
    return ole::Value(ole::ObjectPtr(std::make_shared<InteriorObject>(book_, sheet_, area_)));
  if (m == "COLUMNWIDTH" || m == "ROWHEIGHT") {
    const bool cols = m == "COLUMNWIDTH";
    // The sizes must agree across the span: widths 8, 8 and 10 answer the empty value.
    const int from = cols ? area_.c1 : area_.r1, to = cols ? area_.c2 : area_.r2;
    auto size = [&](int i) { return cols ? sheet_->columnWidth(i) : sheet_->rowHeight(i); };
    const double first = size(from);
    for (int i = from + 1; i <= to; ++i)
      if (size(i) != first) return ole::Value();
    return ole::Value(first);
  }
  // Keeps the range's columns and stretches them over rows 1 to kMaxRows; ENTIREROW does the same
  // for rows.
  if (m == "ENTIRECOLUMN") return range(Area{1, area_.c1, kMaxRows, area_.c2});
  if (m == "ENTIREROW") return range(Area{area_.r1, 1, area_.r2, kMaxCols});
  std::optional<Area> sub;
  // Cells, Range, Columns and Rows resolve inside this range's own area, not the whole sheet.
  if (m == "CELLS")
    sub = cellsArea(args, area_);
  else if (m == "RANGE")
    sub = rangeArea(args, area_);
  else if (m == "COLUMNS")
    sub = columnsArea(args, area_);
  else if (m == "ROWS")
    sub = rowsArea(args, area_);
  else if (m == "COUNT")
    // The Rows or Columns of a range count rows or columns, as a sheet's size is read.
    return ole::Value(span_ == Span::Rows      ? double(area_.rows())
                      : span_ == Span::Columns ? double(area_.cols())
                                               : double(area_.count()));
  else if (m == "ROW")
    return ole::Value(area_.r1);
  else if (m == "COLUMN")
    return ole::Value(area_.c1);
  else
    return std::nullopt;
  if (!sub) return std::nullopt;
  // With no arguments, Columns or Rows answer this range tagged with its span, which changes what
  // Count and AutoFit do. With arguments, they answer a plain range.
  if (args.empty() && (m == "COLUMNS" || m == "ROWS")) {
    // The range's columns (or rows) as a collection, which AutoFit sizes.
    auto r = std::make_shared<RangeObject>(state_, book_, sheet_, *sub);
    r->span_ = m == "COLUMNS" ? Span::Columns : Span::Rows;
    return ole::Value(ole::ObjectPtr(r));
  }
  return range(*sub);
}

bool RangeObject::put(std::string_view m, const ole::Args& args, const ole::Value& value) {
  return putRange(*sheet_, area_, m, args, value);
}

bool putRange(Worksheet& ws, const Area& area, std::string_view m, const ole::Args& args,
              const ole::Value& value) {
  // Indexed property writes are refused. VALUE, VALUE2 and FORMULA all take text in A1 notation.
  if (!args.empty()) return false;
  if (m == "VALUE" || m == "VALUE2" || m == "FORMULA") return enter(ws, area, value, Notation::A1);
  if (m == "FORMULAR1C1") return enter(ws, area, value, Notation::R1C1);
  if (m == "NUMBERFORMAT") {
    auto f = textOf(value);
    if (!f) return false;
    // An empty format string becomes "General".
    if (f->empty()) f = "General";
    ws.restyle(area, StyleEdit{StyleEdit::Member::NumberFormat, 0, std::move(*f)});
    return true;
  }
  if (m == "HORIZONTALALIGNMENT" || m == "VERTICALALIGNMENT") {
    const auto code = integerOf(value);
    // The code is checked to fit 16 bits before it is narrowed to int.
    if (!code || *code < -32768 || *code > 32767) return false;
    if (m == "HORIZONTALALIGNMENT") {
      const auto h = halignFromCode(int(*code));
      if (!h) return false;
      ws.restyle(area, StyleEdit{StyleEdit::Member::HAlign, double(*h), {}});
    } else {
      const auto v = valignFromCode(int(*code));
      if (!v) return false;
      ws.restyle(area, StyleEdit{StyleEdit::Member::VAlign, double(*v), {}});
    }
    return true;
  }
  if (m == "LOCKED") {
    const auto t = truthOf(value);
    if (!t) return false;
    ws.restyle(area, StyleEdit{StyleEdit::Member::Locked, double(*t), {}});
    return true;
  }
  if (m == "WRAPTEXT") {
    const auto t = truthOf(value);
    if (!t) return false;
    ws.restyle(area, StyleEdit{StyleEdit::Member::Wrap, double(*t), {}});
    return true;
  }
  if (m == "MERGECELLS") {
    const auto t = truthOf(value);
    if (!t) return false;
    if (*t)
      ws.merge(area);
    else
      ws.unmerge(area);
    return true;
  }
  if (m == "COLUMNWIDTH") {
    const auto w = numberOf(value);
    // The negated test also refuses NaN, since every comparison with NaN is false.
    if (!w || !(*w >= 0 && *w <= 255)) return false;
    for (int c = area.c1; c <= area.c2; ++c) ws.setColumnWidth(c, *w);
    return true;
  }
  if (m == "ROWHEIGHT") {
    const auto h = numberOf(value);
    // Row heights run from 0 to 409.5, and the number of rows is capped like a styled area.
    if (!h || !(*h >= 0 && *h <= 409.5) || area.rows() > Worksheet::kMaxStyledCells) return false;
    for (int r = area.r1; r <= area.r2; ++r) ws.setRowHeight(r, *h);
    return true;
  }
  return false;
}

}  // namespace sheet
