#pragma once
// The cells of a worksheet, kept compact: a cell is a 16-byte slot (column, kind, style and
// an 8-byte payload), a row is a vector of slots sorted by column, and rows sit in blocks
// made as rows are first written. Reports write each row left to right, so most writes
// append; the rest find their place by binary search.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sheet/address.h"

namespace sheet {

struct Slot {
  enum class Kind : std::uint8_t { Blank, Number, Text, Boolean, Error, Formula };
  std::uint16_t col = 0;
  Kind kind = Kind::Blank;
  std::uint8_t flag = 0;  // Boolean: the truth value; Error: the error code
  std::uint32_t style = 0;
  union {
    double number = 0;
    std::uint32_t index;  // Text: in the sheet's text pool; Formula: in its formula list
  };

  bool hasContent() const { return kind != Kind::Blank; }
};
static_assert(sizeof(Slot) == 16);

class CellStore {
 public:
  using Row = std::vector<Slot>;

  const Slot* find(int row, int col) const;
  // The slot of the cell, a blank one with the default style when it had none. The
  // reference holds until the next change to the store.
  Slot& at(int row, int col);
  void erase(int row, int col);

  // Every slot, in row order: fn(row, slot).
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      if (!blocks_[b]) continue;
      const int base = int(b) * kBlockRows + 1;
      for (int i = 0; i < kBlockRows; ++i)
        for (const Slot& s : blocks_[b]->rows[i]) fn(base + i, s);
    }
  }
  // Every slot inside the area, in row order: fn(row, slot).
  template <class Fn>
  void forEachIn(const Area& a, Fn&& fn) const {
    const int lastBlock = std::min(int(blocks_.size()) - 1, (a.r2 - 1) / kBlockRows);
    for (int b = (a.r1 - 1) / kBlockRows; b <= lastBlock; ++b) {
      if (!blocks_[b]) continue;
      const int base = b * kBlockRows + 1;
      const int from = std::max(a.r1, base), to = std::min(a.r2, base + kBlockRows - 1);
      for (int r = from; r <= to; ++r) {
        const Row& row = blocks_[b]->rows[r - base];
        if (row.empty() || row.back().col < a.c1) continue;
        for (auto it = lowerBound(row, a.c1); it != row.end() && it->col <= a.c2; ++it) fn(r, *it);
      }
    }
  }

  // Whole rows (or columns) inserted before `at`; cells pushed off the sheet are dropped.
  void insertRows(int at, int count);
  void insertColumns(int at, int count);

 private:
  static constexpr int kBlockRows = 1024;
  struct Block {
    std::array<Row, kBlockRows> rows;
  };

  static Row::const_iterator lowerBound(const Row& row, int col);
  const Row* rowAt(int row) const;
  Row* rowAt(int row) { return const_cast<Row*>(static_cast<const CellStore*>(this)->rowAt(row)); }
  Row& rowFor(int row);
  std::size_t firstCapacity(int row) const;
  void settle(int row);

  std::vector<std::unique_ptr<Block>> blocks_;
  int settled_ = 0;  // rows up to this one were trimmed after they were written
  int lastRow_ = 0;  // the row `at` wrote last, its slots and where in them
  Row* lastRowSlots_ = nullptr;
  std::size_t lastIndex_ = 0;
};

}  // namespace sheet
