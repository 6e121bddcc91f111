#pragma once
// The workbook model: workbooks of worksheets of cells, each cell a constant or a formula
// with its last computed value, plus its style index.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/address.h"
#include "platform/sheet/cell_store.h"
#include "platform/sheet/cell_value.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/formula_shapes.h"
#include "platform/sheet/reader_index.h"
#include "platform/sheet/sheet_setup.h"
#include "platform/sheet/style.h"
#include "platform/sheet/text_pool.h"

namespace sheet {

// A formula cell's formula, kept in its sheet's formula list; the cell's slot holds its index.
struct FormulaCell {
  Slot result;                   // the last computed value, kept as a constant cell keeps it
  std::uint64_t generation = 0;  // the sheet generation `result` belongs to; 0: never
  std::uint32_t shape = 0;       // in the sheet's formula shapes
  int row = 0;                   // where the formula stands; row 0: a free entry
  std::uint16_t col = 0;
  bool visiting = false;
  // A formula read from a file that this evaluator cannot compute keeps the file's value.
  bool frozen = false;
};

class Worksheet;

// A cell as a read sees it; false when the cell does not exist.
class CellRef {
 public:
  CellRef() = default;
  CellRef(const Worksheet& ws, const Slot& slot) : ws_(&ws), slot_(&slot) {}
  explicit operator bool() const { return slot_ != nullptr; }

  const Slot& slot() const { return *slot_; }
  std::uint32_t style() const { return slot_->style; }
  bool hasContent() const { return slot_->hasContent(); }
  bool isFormula() const { return slot_->kind == Slot::Kind::Formula; }
  // The constant, or the formula's last computed value.
  CellValue value() const;
  CellValue::Kind kind() const;
  const FormulaCell& formula() const;
  // The formula's canonical A1 text without "=".
  std::string formulaBody() const;

 private:
  const Worksheet* ws_ = nullptr;
  const Slot* slot_ = nullptr;
};

inline constexpr double kDefaultColumnWidth = 8.43;
inline constexpr double kDefaultRowHeight = 15;

class Workbook;

class Worksheet {
 public:
  Worksheet(Workbook& book, std::string name) : book_(&book), name_(std::move(name)) {}

  Workbook& book() const { return *book_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  CellRef find(int row, int col) const;
  // Every existing cell inside the area, in row order: fn(row, col, cell).
  template <class Fn>
  void forEachIn(const Area& a, Fn&& fn) const {
    cells_.forEachIn(a, [&](int row, const Slot& s) { fn(row, int(s.col), CellRef(*this, s)); });
  }
  // Every existing cell, in row order: fn(row, col, slot).
  template <class Fn>
  void forEachCell(Fn&& fn) const {
    cells_.forEach([&](int row, const Slot& s) { fn(row, int(s.col), s); });
  }
  // What a slot's index stands for.
  const std::string& text(const Slot& s) const { return texts_.get(s.index); }
  const TextPool& texts() const { return texts_; }
  const FormulaCell& formula(const Slot& s) const { return formulas_[s.index]; }
  void appendFormulaBody(std::string& out, const Slot& s) const {
    const FormulaCell& f = formulas_[s.index];
    shapes_.appendText(out, f.shape, f.row, f.col);
  }
  // The constant a slot holds (empty for a formula), and its kind.
  CellValue constant(const Slot& s) const;
  static CellValue::Kind kindOf(const Slot& s);

  // Content. `a1` is a canonical formula body.
  void setValue(int row, int col, CellValue v);
  void setFormula(int row, int col, std::string a1);
  // The body typed in the cell when it reads as a formula entered lately reads there, as
  // setFormula would take it; false, with nothing changed, when it does not.
  bool setKnownFormula(int row, int col, std::string_view body);
  void setFrozenFormula(int row, int col, std::string text, CellValue stored);
  void clearContent(int row, int col);

  // The value a read answers: the constant, or the formula's computed value.
  CellValue value(int row, int col);
  // Computes every formula (before a file is written).
  void computeAll();

  // Styles: the cell's style, and a change applied to each cell of an area. Areas larger
  // than kMaxStyledCells (whole columns, whole rows) change existing cells only.
  const Style& style(int row, int col) const;
  void restyle(const Area& a, const std::function<void(Style&)>& change);
  void restyle(const Area& a, const StyleEdit& edit);
  void restyleCell(int row, int col, const std::function<void(Style&)>& change);
  // Each cell of the area (past kMaxStyledCells, each existing one) given the style index
  // `to(row, col, index)` answers for the one it has.
  template <class To>
  void restyleIndexes(const Area& a, To&& to);

  double columnWidth(int col) const;
  void setColumnWidth(int col, double width);
  const std::map<int, double>& columnWidths() const { return colWidths_; }
  double rowHeight(int row) const;
  void setRowHeight(int row, double height);
  const std::map<int, double>& rowHeights() const { return rowHeights_; }

  // Merged areas never overlap: merging an area that touches others absorbs them.
  const std::vector<Area>& merges() const { return merges_; }
  void merge(const Area& a);
  void unmerge(const Area& a);  // every merge touching the area

  const Area& selection() const { return selection_; }
  int activeRow() const { return activeRow_; }
  int activeCol() const { return activeCol_; }
  void select(const Area& a) { select(a, a.r1, a.c1); }
  void select(const Area& a, int activeRow, int activeCol);

  // Inserting whole rows or columns before `at`: cells, formulas, sizes, merges, the filter
  // and chart sources move as the spreadsheet moves them. False, with nothing changed, when
  // cells with content would be pushed off the sheet.
  bool insertRows(int at, int count);
  bool insertColumns(int at, int count);
  // The reader index made again after cells moved.
  void reindexFormulas();

  // Page set-up, protection, the automatic filter and the charts placed on the sheet.
  PageSetup& pageSetup() { return pageSetup_; }
  const PageSetup& pageSetup() const { return pageSetup_; }
  Protection& protection() { return protection_; }
  const Protection& protection() const { return protection_; }
  const std::optional<Area>& autoFilter() const { return autoFilter_; }
  void setAutoFilter(std::optional<Area> a);
  std::vector<std::shared_ptr<Chart>>& charts() { return charts_; }
  const std::vector<std::shared_ptr<Chart>>& charts() const { return charts_; }
  // A chart sheet holds one chart and no cells.
  const std::shared_ptr<Chart>& chartSheet() const { return chartSheet_; }
  void setChartSheet(std::shared_ptr<Chart> c) { chartSheet_ = std::move(c); }

  static constexpr std::int64_t kMaxStyledCells = 1 << 16;

 private:
  void changed();
  bool insertLines(bool rows, int at, int count);
  void evaluate(std::uint32_t formula);
  std::uint32_t newFormula();
  void placeFormula(int row, int col, std::uint32_t shape);
  // The value put in the slot (a text into the sheet's texts).
  void store(Slot& s, const CellValue& v);
  void releaseFormula(std::uint32_t formula);
  // The reads of a formula entered in or removed from the reader index.
  void registerReads(std::uint32_t formula);
  void unregisterReads(std::uint32_t formula);
  // The cell's content changed: every formula reading it, directly or not, is stale.
  void invalidateReaders(int row, int col);

  Workbook* book_;
  std::string name_;
  CellStore cells_;
  TextPool texts_;
  std::deque<FormulaCell> formulas_;
  FormulaShapes shapes_;
  std::vector<std::uint32_t> freeFormulas_;
  std::map<int, double> colWidths_, rowHeights_;
  std::vector<Area> merges_;
  Area selection_;
  int activeRow_ = 1, activeCol_ = 1;
  // A formula's result is current when its generation is the sheet's; a change to a cell
  // clears the generation of the formulas that read it, and a change that moves cells
  // (inserting rows or columns) starts a new generation for all.
  std::uint64_t generation_ = 1;
  ReaderIndex readers_;
  PageSetup pageSetup_;
  Protection protection_;
  std::optional<Area> autoFilter_;
  std::vector<std::shared_ptr<Chart>> charts_;
  std::shared_ptr<Chart> chartSheet_;
};

// A name the workbook defines for an area of one of its sheets; `scope` is the sheet a local
// name belongs to, none for a name of the whole workbook.
struct DefinedName {
  std::string name;  // Windows-1252
  std::weak_ptr<Worksheet> sheet;
  Area area;
  std::weak_ptr<Worksheet> scope;
};

class Workbook {
 public:
  explicit Workbook(std::string name);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  StyleTable& styles() { return styles_; }
  const StyleTable& styles() const { return styles_; }

  std::size_t sheetCount() const { return sheets_.size(); }
  const std::shared_ptr<Worksheet>& sheet(std::size_t index) const { return sheets_[index]; }
  std::shared_ptr<Worksheet> sheetByName(std::string_view name) const;  // case ignored
  std::optional<std::size_t> indexOf(const Worksheet& ws) const;
  // A new sheet before `before` (at the end when it is past the last); a free "SheetN" name.
  std::shared_ptr<Worksheet> addSheet(std::size_t before, std::string name = {});
  std::size_t activeIndex() const { return active_; }
  const std::shared_ptr<Worksheet>& activeSheet() const { return sheets_[active_]; }
  void activate(std::size_t index) { active_ = index; }
  // Removes the sheet (never the last one); the sheet before it becomes active when it was.
  bool removeSheet(std::size_t index);

  // A sheet name the file format takes: 1 to 31 characters, none of : \ / ? * [ ], not
  // starting or ending with an apostrophe, unique without regard to case.
  bool validSheetName(std::string_view name, const Worksheet* except) const;

  // Unsaved changes since creation, opening or the last save.
  bool dirty() const { return dirty_; }
  void markDirty() { dirty_ = true; }
  void markSaved() { dirty_ = false, saved_ = true; }
  void markClean() { dirty_ = false; }
  // Left open unsaved at the end: created and never saved, or changed since opened or saved.
  bool needsPersist() const { return dirty_ || (created_ && !saved_); }
  bool everSaved() const { return saved_; }
  // Created in this session (not opened from a file).
  bool created() const { return created_; }
  void setCreated(bool c) { created_ = c; }

  // The chart that chart operations act on, and the chart element last selected.
  std::shared_ptr<Chart> activeChart;
  // Where SaveAs or Open last put the workbook; empty when never saved.
  std::string path;
  // While printing: the one sheet the written file shows.
  std::optional<std::size_t> printOnly;
  // The names it defines, read from its file or added since.
  std::vector<DefinedName> names;
  // What SaveAs gave its file: the format (the object model's code), "read-only recommended"
  // and the write-reservation password's hash, kept for the saves that follow.
  int fileFormat = 51;
  bool readOnlyRecommended = false;
  std::optional<std::uint16_t> reservationHash;

 private:
  std::string name_;
  StyleTable styles_;
  std::vector<std::shared_ptr<Worksheet>> sheets_;
  std::size_t active_ = 0;
  bool dirty_ = false, saved_ = false, created_ = true;
};

template <class To>
void Worksheet::restyleIndexes(const Area& a, To&& to) {
  const auto apply = [&](int row, int col) {
    Slot& c = cells_.at(row, col);
    c.style = to(row, col, c.style);
    if (!c.hasContent() && c.style == 0) cells_.erase(row, col);
  };
  if (a.count() <= kMaxStyledCells) {
    for (int r = a.r1; r <= a.r2; ++r)
      for (int c = a.c1; c <= a.c2; ++c) apply(r, c);
  } else {
    std::vector<std::pair<int, int>> existing;
    cells_.forEachIn(a, [&](int r, const Slot& s) { existing.emplace_back(r, int(s.col)); });
    for (auto [r, c] : existing) apply(r, c);
  }
  book_->markDirty();
}

}  // namespace sheet
