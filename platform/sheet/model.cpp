/*
 * Keeps each sheet's cells in a cell store whose slots hold either a constant or the index of an
 * entry in the sheet's formula list, where the formula's shape, position and last result live.
 * Placing or removing a formula enters or removes its reads in the reader index. A content change
 * walks that index and clears the generation of every formula reading the cell, directly or not.
 * Reads compute lazily: value() evaluates the stale formulas a formula reads before the formula
 * itself, and computeAll does so for the whole sheet. Content, style, size, merge and sheet-list
 * changes mark the workbook dirty.
 */
#include "platform/sheet/model.h"

#include <algorithm>

#include "platform/text/cp1252.h"

namespace sheet {

// ---- Cells as reads see them ----

CellValue CellRef::value() const {
  // Nothing is evaluated here: a formula answers the result it last stored, which may belong to an
  // older generation; Worksheet::value computes first.
  return ws_->constant(isFormula() ? formula().result : *slot_);
}

CellValue::Kind CellRef::kind() const {
  return Worksheet::kindOf(isFormula() ? formula().result : *slot_);
}

CellValue::Kind Worksheet::kindOf(const Slot& s) {
  switch (s.kind) {
    case Slot::Kind::Blank:
      return CellValue::Kind::Empty;
    case Slot::Kind::Number:
      return CellValue::Kind::Number;
    case Slot::Kind::Text:
      return CellValue::Kind::Text;
    case Slot::Kind::Boolean:
      return CellValue::Kind::Boolean;
    case Slot::Kind::Error:
      return CellValue::Kind::Error;
    case Slot::Kind::Formula:
      break;
  }
  return CellValue::Kind::Empty;
}

const FormulaCell& CellRef::formula() const {
  return ws_->formula(*slot_);
}

std::string CellRef::formulaBody() const {
  std::string out;
  ws_->appendFormulaBody(out, *slot_);
  return out;
}

// ---- Worksheet: content ----

CellRef Worksheet::find(int row, int col) const {
  const Slot* s = cells_.find(row, col);
  return s ? CellRef(*this, *s) : CellRef();
}

CellValue Worksheet::constant(const Slot& s) const {
  switch (s.kind) {
    case Slot::Kind::Number:
      return CellValue::ofNumber(s.number);
    case Slot::Kind::Text:
      return CellValue::ofText(texts_.get(s.index));
    case Slot::Kind::Boolean:
      return CellValue::ofBoolean(s.flag != 0);
    case Slot::Kind::Error:
      return CellValue::ofError(ErrorCode(s.flag));
    case Slot::Kind::Blank:
    case Slot::Kind::Formula:
      break;
  }
  return {};
}

// Raising the generation makes every formula's result stale at once, where invalidateReaders
// clears only the readers of one cell.
void Worksheet::changed() {
  ++generation_;
  book_->markDirty();
}

// Freed entries are reused, the last freed first; otherwise the deque grows, which keeps
// references to existing entries valid.
std::uint32_t Worksheet::newFormula() {
  if (!freeFormulas_.empty()) {
    const std::uint32_t i = freeFormulas_.back();
    freeFormulas_.pop_back();
    return i;
  }
  formulas_.emplace_back();
  return std::uint32_t(formulas_.size() - 1);
}

void Worksheet::releaseFormula(std::uint32_t i) {
  // Reads leave the index before the entry is reset, since finding them needs its shape and
  // position; the reset sets row to 0, marking the entry free.
  unregisterReads(i);
  formulas_[i] = FormulaCell{};
  freeFormulas_.push_back(i);
}

void Worksheet::setValue(int row, int col, CellValue v) {
  Slot& s = cells_.at(row, col);
  if (s.kind == Slot::Kind::Formula) releaseFormula(s.index);
  store(s, v);
  // Clearing an unstyled cell drops its slot, so an empty value leaves a blank slot only when the
  // cell keeps a style.
  if (!s.hasContent() && s.style == 0) cells_.erase(row, col);
  invalidateReaders(row, col);
  book_->markDirty();
}

void Worksheet::store(Slot& s, const CellValue& v) {
  s.number = 0;
  s.flag = 0;
  switch (v.kind) {
    case CellValue::Kind::Empty:
      s.kind = Slot::Kind::Blank;
      break;
    case CellValue::Kind::Number:
      s.kind = Slot::Kind::Number;
      s.number = v.number;
      break;
    case CellValue::Kind::Text:
      s.kind = Slot::Kind::Text;
      s.index = texts_.intern(v.text);
      break;
    case CellValue::Kind::Boolean:
      s.kind = Slot::Kind::Boolean;
      s.flag = v.boolean ? 1 : 0;
      break;
    case CellValue::Kind::Error:
      s.kind = Slot::Kind::Error;
      s.flag = std::uint8_t(v.error);
      break;
  }
}

void Worksheet::setFormula(int row, int col, std::string a1) {
  const std::uint32_t shape = shapes_.intern(a1, row, col);
  // Marking the shape entered lets a later setKnownFormula whose body reads the same way, relative
  // to another cell, skip parsing.
  shapes_.entered(shape);
  placeFormula(row, col, shape);
}

bool Worksheet::setKnownFormula(int row, int col, std::string_view body) {
  const auto shape = shapes_.known(body, row, col);
  if (!shape) return false;
  placeFormula(row, col, *shape);
  return true;
}

void Worksheet::placeFormula(int row, int col, std::uint32_t shape) {
  Slot& s = cells_.at(row, col);
  std::uint32_t i;
  // A cell that already holds a formula keeps its entry; the old reads leave the index before the
  // reset, so no stale reader is left behind.
  if (s.kind == Slot::Kind::Formula) {
    i = s.index;
    unregisterReads(i);
    formulas_[i] = FormulaCell{};
  } else {
    i = newFormula();
  }
  s.kind = Slot::Kind::Formula;
  s.flag = 0;
  s.number = 0;
  s.index = i;
  FormulaCell& f = formulas_[i];
  f.shape = shape;
  f.row = row;
  f.col = std::uint16_t(col);
  // Reads are registered only after shape, row and column are set, because relative references
  // resolve against the formula's own cell; the fresh entry's generation is 0, so the next read
  // computes it.
  registerReads(i);
  invalidateReaders(row, col);
  book_->markDirty();
}

void Worksheet::registerReads(std::uint32_t i) {
  const FormulaCell& f = formulas_[i];
  if (const formula::Ast* ast = shapes_.ast(f.shape))
    formula::forEachReference(*ast, {f.row, f.col}, [&](const Area& a) { readers_.add(a, i); });
}

void Worksheet::unregisterReads(std::uint32_t i) {
  const FormulaCell& f = formulas_[i];
  if (const formula::Ast* ast = shapes_.ast(f.shape))
    formula::forEachReference(*ast, {f.row, f.col}, [&](const Area& a) { readers_.remove(a, i); });
}

void Worksheet::invalidateReaders(int row, int col) {
  std::vector<std::uint32_t> work;
  const auto staleReadersOf = [&](int r, int c) {
    readers_.forEachReader(r, c, [&](std::uint32_t reader) {
      FormulaCell& f = formulas_[reader];
      // A stale formula's readers are stale already.
      if (f.row == 0 || f.generation != generation_) return;
      // Generation 0 doubles as the visited mark: a formula already stale is skipped, so a cycle
      // such as A1=B1, B1=A1 ends the walk instead of looping.
      f.generation = 0;
      work.push_back(reader);
    });
  };
  staleReadersOf(row, col);
  // With C1 reading B1 and B1 reading A1, a change to A1 stales B1, and popping B1 stales C1; the
  // work list keeps long chains off the call stack.
  while (!work.empty()) {
    const std::uint32_t i = work.back();
    work.pop_back();
    staleReadersOf(formulas_[i].row, formulas_[i].col);
  }
}

void Worksheet::reindexFormulas() {
  // Each live entry (row not 0) registers anew from its current position, so reads keyed to cells
  // that have since moved are gone.
  readers_.clear();
  for (std::uint32_t i = 0; i < formulas_.size(); ++i)
    if (formulas_[i].row) registerReads(i);
}

void Worksheet::setFrozenFormula(int row, int col, std::string text, CellValue stored) {
  // Read as written, the text may not be canonical: it is never tried as a known shape.
  placeFormula(row, col, shapes_.intern(text, row, col));
  FormulaCell& f = formulas_[cells_.find(row, col)->index];
  // evaluate only stamps the current generation on a frozen formula, so the stored value is never
  // replaced.
  f.frozen = true;
  store(f.result, stored);
}

void Worksheet::clearContent(int row, int col) {
  setValue(row, col, {});
}

// ---- Worksheet: evaluation ----

namespace {

class SheetContext : public formula::Context {
 public:
  SheetContext(const Worksheet& ws, std::uint64_t generation) : ws_(ws), gen_(generation) {}

  CellValue cell(int row, int col) override {
    const CellRef c = ws_.find(row, col);
    return c ? read(c.slot()) : CellValue{};
  }
  void forEach(const Area& a, const std::function<void(const CellValue&)>& fn) override {
    ws_.forEachIn(a, [&](int, int, const CellRef& c) {
      if (c.slot().kind == Slot::Kind::Blank) return;
      const CellValue v = read(c.slot());
      if (!v.isEmpty()) fn(v);
    });
  }

 private:
  // A formula still unfinished here is one that reads itself, directly or not.
  CellValue read(const Slot& s) const {
    if (s.kind != Slot::Kind::Formula) return ws_.constant(s);
    const FormulaCell& f = ws_.formula(s);
    // evaluate computes a formula's inputs before the formula, so an input not current by now is
    // one still open on the stack.
    if (f.generation != gen_) return CellValue::ofError(ErrorCode::Ref);
    return ws_.constant(f.result);
  }
  const Worksheet& ws_;
  std::uint64_t gen_;
};

}  // namespace

// Depth-first over the formulas a formula reads, with an explicit stack, so that long chains
// of formulas cannot exhaust the call stack; a formula met again while it is still open is
// part of a cycle and reads as #REF!.
void Worksheet::evaluate(std::uint32_t start) {
  // expanded is false until the formula's inputs are pushed; when the frame is on top again those
  // inputs are done and the formula is computed.
  struct Frame {
    std::uint32_t formula;
    bool expanded;
  };
  std::vector<Frame> stack{{start, false}};
  SheetContext ctx(*this, generation_);
  while (!stack.empty()) {
    Frame& top = stack.back();
    FormulaCell& f = formulas_[top.formula];
    // Free entries and formulas already current, including later frames pushed for the same
    // formula, are popped without work.
    if (f.row == 0 || f.generation == generation_) {
      stack.pop_back();
      continue;
    }
    if (f.frozen) {
      f.generation = generation_;
      stack.pop_back();
      continue;
    }
    const formula::Ast* ast = shapes_.ast(f.shape);
    const formula::Origin origin{f.row, f.col};
    if (!top.expanded) {
      top.expanded = true;
      f.visiting = true;
      std::vector<std::uint32_t> pending;
      if (ast) {
        formula::forEachReference(*ast, origin, [&](const Area& a) {
          cells_.forEachIn(a, [&](int, const Slot& dep) {
            if (dep.kind != Slot::Kind::Formula) return;
            const FormulaCell& d = formulas_[dep.index];
            // Open inputs are not pushed again, which breaks a cycle; an input read twice may be
            // pushed twice, and the later frame pops at once.
            if (!d.visiting && d.generation != generation_) pending.push_back(dep.index);
          });
        });
      }
      for (auto i : pending) stack.push_back({i, false});
      continue;
    }
    // A body that could not be parsed evaluates to #NAME?.
    store(f.result,
          ast ? formula::evaluate(*ast, ctx, origin) : CellValue::ofError(ErrorCode::Name));
    f.generation = generation_;
    f.visiting = false;
    stack.pop_back();
  }
}

CellValue Worksheet::value(int row, int col) {
  const Slot* s = cells_.find(row, col);
  if (!s) return {};
  if (s->kind != Slot::Kind::Formula) return constant(*s);
  const std::uint32_t i = s->index;
  evaluate(i);
  return constant(formulas_[i].result);
}

void Worksheet::computeAll() {
  for (std::uint32_t i = 0; i < formulas_.size(); ++i)
    if (formulas_[i].row && formulas_[i].generation != generation_) evaluate(i);
}

// ---- Worksheet: styles and layout ----

const Style& Worksheet::style(int row, int col) const {
  const Slot* c = cells_.find(row, col);
  return book_->styles().get(c ? c->style : 0);
}

void Worksheet::restyleCell(int row, int col, const std::function<void(Style&)>& change) {
  Slot& c = cells_.at(row, col);
  const Style& before = book_->styles().get(c.style);
  Style s = before;
  change(s);
  // Styles are kept once each, so an unchanged style keeps its index.
  if (!(s == before)) c.style = book_->styles().intern(s);
  if (!c.hasContent() && c.style == 0) cells_.erase(row, col);
  book_->markDirty();
}

void Worksheet::restyle(const Area& a, const std::function<void(Style&)>& change) {
  // The change is the same for every cell, so each style the area holds is changed once.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
  StyleTable& styles = book_->styles();
  restyleIndexes(a, [&](int, int, std::uint32_t from) {
    // For cells holding styles 0, 3 and 0, change runs twice; the third cell reuses the pair found
    // for the first.
    const auto known = std::find_if(changed.begin(), changed.end(),
                                    [&](const auto& p) { return p.first == from; });
    if (known != changed.end()) return known->second;
    const Style& before = styles.get(from);
    Style s = before;
    change(s);
    const std::uint32_t to = s == before ? from : styles.intern(s);
    changed.emplace_back(from, to);
    return to;
  });
}

void Worksheet::restyle(const Area& a, const StyleEdit& edit) {
  StyleTable& styles = book_->styles();
  restyleIndexes(a, [&](int, int, std::uint32_t from) { return styles.edited(from, edit); });
}

double Worksheet::columnWidth(int col) const {
  const auto it = colWidths_.find(col);
  return it == colWidths_.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::setColumnWidth(int col, double width) {
  colWidths_[col] = width;
  book_->markDirty();
}

double Worksheet::rowHeight(int row) const {
  const auto it = rowHeights_.find(row);
  return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

void Worksheet::setRowHeight(int row, double height) {
  rowHeights_[row] = height;
  book_->markDirty();
}

void Worksheet::merge(const Area& a) {
  if (a.single()) return;
  Area m = a;
  // Passes repeat because a grown area can reach merges already passed: with merges C3:D4 then
  // A1:C2, merging A2:B3 misses C3:D4, absorbs A1:C2 into A1:C3, and only the next pass absorbs
  // C3:D4, giving A1:D4.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = merges_.begin(); it != merges_.end();) {
      if (it->intersects(m)) {
        m = Area::of(std::min(m.r1, it->r1), std::min(m.c1, it->c1), std::max(m.r2, it->r2),
                     std::max(m.c2, it->c2));
        it = merges_.erase(it);
        grew = true;
      } else {
        ++it;
      }
    }
  }
  merges_.push_back(m);
  book_->markDirty();
}

void Worksheet::unmerge(const Area& a) {
  const auto before = merges_.size();
  std::erase_if(merges_, [&](const Area& m) { return m.intersects(a); });
  if (merges_.size() != before) book_->markDirty();
}

void Worksheet::select(const Area& a, int activeRow, int activeCol) {
  selection_ = a;
  activeRow_ = activeRow;
  activeCol_ = activeCol;
}

// ---- Workbook ----

Workbook::Workbook(std::string name) : name_(std::move(name)) {
  addSheet(0);
}

std::shared_ptr<Worksheet> Workbook::sheetByName(std::string_view name) const {
  const std::string up = text::upper(name);
  for (const auto& s : sheets_)
    if (text::upper(s->name()) == up) return s;
  return nullptr;
}

std::optional<std::size_t> Workbook::indexOf(const Worksheet& ws) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &ws) return i;
  return std::nullopt;
}

std::shared_ptr<Worksheet> Workbook::addSheet(std::size_t before, std::string name) {
  if (name.empty()) {
    // The search starts at the sheet count plus one and counts up: with Sheet1 and Sheet3 present
    // it tries Sheet3, finds it taken, and takes Sheet4.
    for (int n = int(sheets_.size()) + 1;; ++n) {
      name = std::string("Sheet").append(std::to_string(n));
      if (!sheetByName(name)) break;
    }
  }
  auto ws = std::make_shared<Worksheet>(*this, std::move(name));
  before = std::min(before, sheets_.size());
  sheets_.insert(sheets_.begin() + before, ws);
  // The same sheet stays active: with sheets X and Y and Y active at 1, inserting at 0 moves Y to
  // 2 and active_ with it; the very first sheet leaves active_ at 0.
  if (sheets_.size() > 1 && before <= active_) ++active_;
  markDirty();
  return ws;
}

bool Workbook::removeSheet(std::size_t index) {
  if (sheets_.size() < 2 || index >= sheets_.size()) return false;
  sheets_.erase(sheets_.begin() + index);
  // A later active sheet shifts down by one; when the active sheet itself goes, the one before it
  // becomes active, or the new first sheet when index 0 went.
  if (active_ > index)
    --active_;
  else if (active_ == index)
    active_ = index == 0 ? 0 : index - 1;
  markDirty();
  return true;
}

bool Workbook::validSheetName(std::string_view name, const Worksheet* except) const {
  if (name.empty() || name.size() > 31) return false;
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  const auto other = sheetByName(name);
  // except lets a renamed sheet keep its own name, in any case.
  return !other || other.get() == except;
}

}  // namespace sheet
