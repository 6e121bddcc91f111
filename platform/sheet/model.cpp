#include "platform/sheet/model.h"

#include <algorithm>

#include "platform/text/cp1252.h"

namespace sheet {

// ---- Worksheet: content ----

const Cell* Worksheet::find(int row, int col) const {
  const auto it = cells_.find(key(row, col));
  return it == cells_.end() ? nullptr : &it->second;
}

Cell& Worksheet::at(int row, int col) {
  // A cell is usually given its value, format and font one after the other.
  const std::uint64_t k = key(row, col);
  if (lastCell_ && lastKey_ == k) return *lastCell_;
  lastKey_ = k;
  lastCell_ = &cells_[k];
  return *lastCell_;
}

void Worksheet::erase(std::uint64_t k) {
  if (lastKey_ == k) lastCell_ = nullptr;
  cells_.erase(k);
}

void Worksheet::changed() {
  ++generation_;
  book_->markDirty();
}

void Worksheet::forEachIn(const Area& a,
                          const std::function<void(int, int, const Cell&)>& fn) const {
  auto it = cells_.lower_bound(key(a.r1, a.c1));
  const auto end = cells_.upper_bound(key(a.r2, a.c2));
  for (; it != end; ++it) {
    const int c = colOf(it->first);
    if (c < a.c1 || c > a.c2) continue;
    fn(rowOf(it->first), c, it->second);
  }
}

void Worksheet::setValue(int row, int col, CellValue v) {
  Cell& c = at(row, col);
  if (c.formula) unregisterReads(key(row, col), *c.formula);
  c.formula.reset();
  c.value = std::move(v);
  if (!c.hasContent() && c.style == 0) erase(key(row, col));
  invalidateReaders(row, col);
  book_->markDirty();
}

void Worksheet::setFormula(int row, int col, std::string a1) {
  const std::uint64_t k = key(row, col);
  Cell& c = at(row, col);
  if (c.formula) unregisterReads(k, *c.formula);
  c.value = {};
  c.formula = std::make_unique<FormulaCell>();
  c.formula->a1 = std::move(a1);
  registerReads(k, *c.formula);
  invalidateReaders(row, col);
  book_->markDirty();
}

void Worksheet::registerReads(std::uint64_t k, FormulaCell& f) {
  if (!f.ast) {
    auto ast = formula::parse(f.a1);
    f.ast = ast ? std::make_shared<const formula::Ast>(std::move(*ast)) : nullptr;
  }
  if (f.ast) formula::forEachReference(*f.ast, [&](const Area& a) { readers_.add(a, k); });
}

void Worksheet::unregisterReads(std::uint64_t k, const FormulaCell& f) {
  if (f.ast) formula::forEachReference(*f.ast, [&](const Area& a) { readers_.remove(a, k); });
}

void Worksheet::invalidateReaders(int row, int col) {
  std::vector<std::uint64_t> work{key(row, col)};
  while (!work.empty()) {
    const std::uint64_t changedKey = work.back();
    work.pop_back();
    readers_.forEachReader(rowOf(changedKey), colOf(changedKey), [&](std::uint64_t reader) {
      const auto it = cells_.find(reader);
      if (it == cells_.end() || !it->second.formula) return;
      FormulaCell& f = *it->second.formula;
      // A stale formula's readers are stale already.
      if (f.generation != generation_) return;
      f.generation = 0;
      work.push_back(reader);
    });
  }
}

void Worksheet::reindexFormulas() {
  readers_.clear();
  for (auto& [k, c] : cells_)
    if (c.formula) registerReads(k, *c.formula);
}

void Worksheet::setFrozenFormula(int row, int col, std::string text, CellValue stored) {
  setFormula(row, col, std::move(text));
  FormulaCell& f = *at(row, col).formula;
  f.frozen = true;
  f.cached = std::move(stored);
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
    const Cell* c = ws_.find(row, col);
    return c ? read(*c) : CellValue{};
  }
  void forEach(const Area& a, const std::function<void(const CellValue&)>& fn) override {
    ws_.forEachIn(a, [&](int, int, const Cell& c) {
      const CellValue v = read(c);
      if (!v.isEmpty()) fn(v);
    });
  }

 private:
  // A formula still unfinished here is one that reads itself, directly or not.
  CellValue read(const Cell& c) const {
    if (!c.formula) return c.value;
    if (c.formula->generation != gen_) return CellValue::ofError(ErrorCode::Ref);
    return c.formula->cached;
  }
  const Worksheet& ws_;
  std::uint64_t gen_;
};

}  // namespace

// Depth-first over the formulas a formula reads, with an explicit stack, so that long chains
// of formulas cannot exhaust the call stack; a formula met again while it is still open is
// part of a cycle and reads as #REF!.
void Worksheet::evaluate(std::uint64_t start) {
  struct Frame {
    std::uint64_t key;
    bool expanded;
  };
  std::vector<Frame> stack{{start, false}};
  SheetContext ctx(*this, generation_);
  while (!stack.empty()) {
    Frame& top = stack.back();
    auto it = cells_.find(top.key);
    if (it == cells_.end() || !it->second.formula ||
        it->second.formula->generation == generation_) {
      stack.pop_back();
      continue;
    }
    FormulaCell& f = *it->second.formula;
    if (f.frozen) {
      f.generation = generation_;
      stack.pop_back();
      continue;
    }
    if (!f.ast) {
      auto ast = formula::parse(f.a1);
      f.ast = ast ? std::make_shared<const formula::Ast>(std::move(*ast)) : nullptr;
    }
    if (!top.expanded) {
      top.expanded = true;
      f.visiting = true;
      std::vector<std::uint64_t> pending;
      if (f.ast) {
        formula::forEachReference(*f.ast, [&](const Area& a) {
          forEachIn(a, [&](int r, int c, const Cell& dep) {
            if (dep.formula && !dep.formula->visiting && dep.formula->generation != generation_)
              pending.push_back(key(r, c));
          });
        });
      }
      for (auto k : pending) stack.push_back({k, false});
      continue;
    }
    f.cached = f.ast ? formula::evaluate(*f.ast, ctx) : CellValue::ofError(ErrorCode::Name);
    f.generation = generation_;
    f.visiting = false;
    stack.pop_back();
  }
}

CellValue Worksheet::value(int row, int col) {
  const auto it = cells_.find(key(row, col));
  if (it == cells_.end()) return {};
  if (!it->second.formula) return it->second.value;
  evaluate(it->first);
  return it->second.formula->cached;
}

void Worksheet::computeAll() {
  for (auto& [k, c] : cells_)
    if (c.formula && c.formula->generation != generation_) evaluate(k);
}

// ---- Worksheet: styles and layout ----

const Style& Worksheet::style(int row, int col) const {
  const Cell* c = find(row, col);
  return book_->styles().get(c ? c->style : 0);
}

void Worksheet::restyleCell(int row, int col, const std::function<void(Style&)>& change) {
  Cell& c = at(row, col);
  Style s = book_->styles().get(c.style);
  change(s);
  c.style = book_->styles().intern(s);
  if (!c.hasContent() && c.style == 0) erase(key(row, col));
  book_->markDirty();
}

void Worksheet::restyle(const Area& a, const std::function<void(Style&)>& change) {
  if (a.count() <= kMaxStyledCells) {
    for (int r = a.r1; r <= a.r2; ++r)
      for (int c = a.c1; c <= a.c2; ++c) restyleCell(r, c, change);
    return;
  }
  std::vector<std::pair<int, int>> existing;
  forEachIn(a, [&](int r, int c, const Cell&) { existing.emplace_back(r, c); });
  for (auto [r, c] : existing) restyleCell(r, c, change);
  book_->markDirty();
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
    for (int n = int(sheets_.size()) + 1;; ++n) {
      name = std::string("Sheet").append(std::to_string(n));
      if (!sheetByName(name)) break;
    }
  }
  auto ws = std::make_shared<Worksheet>(*this, std::move(name));
  before = std::min(before, sheets_.size());
  sheets_.insert(sheets_.begin() + before, ws);
  if (sheets_.size() > 1 && before <= active_) ++active_;
  markDirty();
  return ws;
}

bool Workbook::removeSheet(std::size_t index) {
  if (sheets_.size() < 2 || index >= sheets_.size()) return false;
  sheets_.erase(sheets_.begin() + index);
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
  return !other || other.get() == except;
}

}  // namespace sheet
