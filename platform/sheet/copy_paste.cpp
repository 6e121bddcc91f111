/*
 * Copy, Cut and Paste between ranges work through a record in the shared application state.
 * copyRange only notes the book, sheet, area and cut flag, with the clipboard's sequence number at
 * that moment. pasteCopied drops the record if the clipboard has changed since, checks that the
 * source is still open and that the paste fits and leaves merges whole. It then takes a snapshot
 * of the source cells before clearing anything. After that it clears, rewrites formulas, and
 * writes values, styles, merges and line sizes. A cut is used once, while a copy can be pasted
 * again; each refusal prints its reason to standard error and gives an empty result.
 */
#include "platform/sheet/copy_paste.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ole/clipboard.h"

namespace sheet {

namespace {

// The empty Result is how callers see a refusal; the reason only goes to standard error.
ole::Result refused(const char* what, const std::string& why) {
  std::cerr << what << ": " << why << "\n";
  return std::nullopt;
}

// One cell taken from a sheet. `style` is an index into the style table of the book it belongs to,
// and `frozen` only has meaning when `formula` is set.
struct CopiedCell {
  int row, col;
  std::uint32_t style;
  bool formula, frozen;
  std::string body;  // the formula's A1 text where it stood
  CellValue value;   // the constant, or the frozen formula's value
};

// A formula whose references cannot be listed counts as reading outside, so a cut is refused; one
// with no references counts as reading inside. For example, =SUM(A1:A3) with the area A1:B5 gives
// true, while =A1+C1 gives false.
bool readsInside(std::string_view body, const Area& a) {
  const auto refs = formula::referencedAreas(body);
  if (!refs) return false;
  return std::all_of(refs->begin(), refs->end(), [&](const Area& r) {
    return a.contains(r.r1, r.c1) && a.contains(r.r2, r.c2);
  });
}

// The reverse default: when references cannot be listed, the formula is taken to read the area.
bool readsAny(std::string_view body, const Area& a) {
  const auto refs = formula::referencedAreas(body);
  if (!refs) return true;
  return std::any_of(refs->begin(), refs->end(), [&](const Area& r) { return r.intersects(a); });
}

// Each formula of the sheet outside `except`, with its text, frozen flag and value.
std::vector<CopiedCell> formulasOf(const Worksheet& ws, const Area* except) {
  std::vector<CopiedCell> out;
  ws.forEachCell([&](int r, int c, const Slot& s) {
    if (s.kind != Slot::Kind::Formula || (except && except->contains(r, c))) return;
    const FormulaCell& f = ws.formula(s);
    std::string body;
    ws.appendFormulaBody(body, s);
    // The value stored with the formula is kept so that a frozen formula can be put back with that
    // same value.
    out.push_back({r, c, s.style, true, f.frozen, std::move(body), ws.constant(f.result)});
  });
  return out;
}

// A frozen formula keeps its stored value instead of being set up for recalculation.
void putFormula(Worksheet& ws, int r, int c, const CopiedCell& x, std::string body) {
  if (x.frozen)
    ws.setFrozenFormula(r, c, std::move(body), x.value);
  else
    ws.setFormula(r, c, std::move(body));
}

// True when a merge overlaps the area without lying wholly inside it. For example, merge B2:C2
// against area A1:B5 overlaps but is not contained, so the answer is true.
bool cutsThroughMerge(const Worksheet& ws, const Area& a) {
  return std::any_of(ws.merges().begin(), ws.merges().end(), [&](const Area& m) {
    return m.intersects(a) && !(a.contains(m.r1, m.c1) && a.contains(m.r2, m.c2));
  });
}

// Every cell of the area emptied and given the default style, and its merges undone.
void clearArea(Worksheet& ws, const Area& a) {
  // The filled cells are listed first and cleared afterwards, so the sheet is not changed while
  // forEachIn walks it.
  std::vector<std::pair<int, int>> filled;
  ws.forEachIn(a, [&](int r, int c, const CellRef& cell) {
    if (cell.hasContent()) filled.emplace_back(r, c);
  });
  for (auto [r, c] : filled) ws.clearContent(r, c);
  ws.restyleIndexes(a, [](int, int, std::uint32_t) { return std::uint32_t(0); });
  ws.unmerge(a);
}

// The sizes of whole columns (or rows) copied from `from` on `src` to the lines starting at
// `first` on `ws`, where they differ.
void copySizes(const Worksheet& src, const Area& from, Worksheet& ws, const Area& to, bool cols) {
  const auto& srcSizes = cols ? src.columnWidths() : src.rowHeights();
  const auto& dstSizes = cols ? ws.columnWidths() : ws.rowHeights();
  const int srcFirst = cols ? from.c1 : from.r1, srcLast = cols ? from.c2 : from.r2;
  const int dstFirst = cols ? to.c1 : to.r1, dstLast = cols ? to.c2 : to.r2;
  // Only lines with a size of their own on either side can differ.
  std::vector<int> lines;
  // Offsets are collected from both sides, so a line with a size on each side is listed twice; the
  // second pass finds the size already set and skips it.
  for (auto it = srcSizes.lower_bound(srcFirst); it != srcSizes.end() && it->first <= srcLast; ++it)
    lines.push_back(it->first - srcFirst);
  for (auto it = dstSizes.lower_bound(dstFirst); it != dstSizes.end() && it->first <= dstLast; ++it)
    lines.push_back(it->first - dstFirst);
  std::vector<std::pair<int, double>> sizes;
  // Example: copying columns C:D to F:G, where D has a width of its own and F does. The offsets
  // are 1 and 0, so G gets D's width and F gets C's width, which is whatever C currently has.
  for (int i : lines) {
    const double size = cols ? src.columnWidth(srcFirst + i) : src.rowHeight(srcFirst + i);
    sizes.emplace_back(dstFirst + i, size);
  }
  for (auto [line, size] : sizes) {
    const double now = cols ? ws.columnWidth(line) : ws.rowHeight(line);
    if (now == size) continue;
    if (cols)
      ws.setColumnWidth(line, size);
    else
      ws.setRowHeight(line, size);
  }
}

}  // namespace

// Any argument is refused. A chart sheet has no cells to copy. The clipboard sequence is stored so
// that a later change to the clipboard makes the record stale.
ole::Result copyRange(const State& state, const std::shared_ptr<Workbook>& book,
                      const std::shared_ptr<Worksheet>& ws, const Area& area, bool cut,
                      const ole::Args& args) {
  const char* what = cut ? "Cut" : "Copy";
  if (!args.empty()) return refused(what, "a destination is not taken; Paste puts the range");
  if (ws->chartSheet()) return refused(what, "a chart sheet has no cells");
  state->copied = AppState::CopiedRange{book, ws, area, cut, ole::clipboard().sequence()};
  return ole::Value(true);
}

// The outer empty optional means no recorded range applies, for example none recorded or the
// clipboard changed since; an inner empty Result means the paste was refused.
std::optional<ole::Result> pasteCopied(const State& state, const std::shared_ptr<Workbook>& book,
                                       const std::shared_ptr<Worksheet>& ws, const Area& at) {
  auto& copied = state->copied;
  if (!copied) return std::nullopt;
  if (copied->clipboardSequence != ole::clipboard().sequence()) {
    copied.reset();
    return std::nullopt;
  }
  const auto srcBook = copied->book.lock();
  const auto src = copied->sheet.lock();
  // The source book must still be among the open books and the sheet still in it; otherwise the
  // record is dropped, since it can never apply again.
  const bool open =
      srcBook && std::find(state->books.begin(), state->books.end(), srcBook) != state->books.end();
  if (!open || !src || !srcBook->indexOf(*src)) {
    copied.reset();
    return refused("Paste", "the sheet the range was copied from is closed or deleted");
  }
  if (ws->chartSheet()) return refused("Paste", "a chart sheet has no cells");
  const Area from = copied->area;
  const bool cut = copied->cut;
  if (from.wholeColumns() && at.r1 != 1) return refused("Paste", "whole columns go only to row 1");
  if (from.wholeRows() && at.c1 != 1) return refused("Paste", "whole rows go only to column 1");
  // The bottom and right edges are computed in long long, so a large range near the sheet's edge
  // is caught by validRow and validCol instead of overflowing int.
  const long long bottom = at.r1 + (long long)from.rows() - 1;
  const long long right = at.c1 + (long long)from.cols() - 1;
  if (!validRow(bottom) || !validCol(right))
    return refused("Paste", "the copied range does not fit on the sheet there");
  const Area to{at.r1, at.c1, int(bottom), int(right)};
  const int dr = to.r1 - from.r1, dc = to.c1 - from.c1;
  const bool sameSheet = src == ws;
  // Merges are checked at the destination, and also at the source on a cut, because a cut clears
  // the source.
  if (cutsThroughMerge(*ws, to) || (cut && cutsThroughMerge(*src, from)))
    return refused("Paste", "that would change part of a merged area");

  std::vector<CopiedCell> cells;
  // The snapshot is taken before anything is cleared, so a paste that overlaps its own source on
  // one sheet still writes the original cells.
  src->forEachIn(from, [&](int r, int c, const CellRef& cell) {
    CopiedCell x{r, c, cell.style(), cell.isFormula(), false, {}, cell.value()};
    if (x.formula) {
      x.body = cell.formulaBody();
      x.frozen = cell.formula().frozen;
    }
    cells.push_back(std::move(x));
  });
  // A formula names cells of its own sheet only: a cut taken to another sheet must not leave
  // a formula reading cells that are no longer where it looks.
  if (cut && !sameSheet) {
    for (const CopiedCell& x : cells)
      if (x.formula && !readsInside(x.body, from))
        return refused("Paste", "a cut formula reads cells that stay on its sheet " + src->name() +
                                    "; copy it instead");
    // Formulas elsewhere on the source sheet that read the cut cells would be left pointing at
    // emptied cells, so the cut is refused instead.
    for (const CopiedCell& x : formulasOf(*src, &from))
      if (readsAny(x.body, from))
        return refused("Paste", "a formula on " + src->name() + " (" + cellName(x.row, x.col) +
                                    ") reads the cut cells; move them within the sheet");
  }
  // Only merges lying wholly inside the source area move, shifted by the same offsets as the
  // cells.
  std::vector<Area> merges;
  for (const Area& m : src->merges())
    if (from.contains(m.r1, m.c1) && from.contains(m.r2, m.c2))
      merges.push_back(Area{m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc});
  // Style indexes belong to their book's table, so across books each style is looked up in the
  // source table and interned in the target one.
  if (srcBook != book) {
    for (CopiedCell& x : cells) x.style = book->styles().intern(srcBook->styles().get(x.style));
  }

  // The source is cleared before the target, so on an overlapping cut within one sheet the
  // target's cells are the ones that stay cleared, ready for the snapshot.
  if (cut) clearArea(*src, from);
  clearArea(*ws, to);
  // Formulas elsewhere on the sheet that read the cut area are rewritten to follow it, and are
  // only rewritten when their text changes.
  if (cut && sameSheet) {
    // The formulas left on the sheet follow the cells they read.
    for (const CopiedCell& x : formulasOf(*ws, &to)) {
      std::string moved = formula::movedWith(x.body, from, dr, dc);
      if (moved != x.body) putFormula(*ws, x.row, x.col, x, std::move(moved));
    }
  }
  for (const CopiedCell& x : cells) {
    const int r = x.row + dr, c = x.col + dc;
    // A cut formula keeps pointing at cells that moved with it. A copied one has its references
    // shifted by the copy's offsets.
    if (x.formula)
      putFormula(
          *ws, r, c, x,
          cut ? formula::movedWith(x.body, from, dr, dc) : formula::copiedBy(x.body, dr, dc));
    else
      ws->setValue(r, c, x.value);
    // Style 0 is skipped, since clearArea already gave every target cell that style.
    if (x.style)
      ws->restyleIndexes(Area::cell(r, c), [&](int, int, std::uint32_t) { return x.style; });
  }
  for (const Area& m : merges) ws->merge(m);
  if (from.wholeColumns()) copySizes(*src, from, *ws, to, true);
  if (from.wholeRows()) copySizes(*src, from, *ws, to, false);
  ws->select(to);
  // Only a cut consumes the record; after a copy, Paste can put the same range again.
  if (cut) copied.reset();
  return ole::Value(true);
}

}  // namespace sheet
