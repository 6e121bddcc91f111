#pragma once
// Which formulas read a cell: a change to a cell makes stale only the formulas that read it
// (and theirs), so a report's formulas are computed once however many cells follow them.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sheet/address.h"

namespace sheet {

class ReaderIndex {
 public:
  void add(const Area& a, std::uint32_t formula);
  void remove(const Area& a, std::uint32_t formula);
  void clear();

  // Every formula registered for an area holding the cell (a formula may come more than once).
  template <class Fn>
  void forEachReader(int row, int col, Fn&& fn) const {
    const std::size_t b = std::size_t(row - 1) / kBlockRows;
    if (b < blocks_.size() && blocks_[b]) {
      const Block& block = *blocks_[b];
      const std::size_t i = std::size_t(row - 1) % kBlockRows;
      for (auto k = block.start[i]; k < block.start[i + 1]; ++k) {
        const Span& s = block.spans[k];
        if (col >= s.c1 && col <= s.c2) fn(s.formula);
      }
    }
    for (const auto& [area, formula] : tall_)
      if (area.contains(row, col)) fn(formula);
  }

 private:
  // Areas up to this many rows are listed under each of their rows; taller ones (whole
  // columns) are few and looked through.
  static constexpr int kRowsListed = 256;
  struct Span {
    std::uint16_t c1, c2;
    std::uint32_t formula;
  };
  // Rows in blocks made as rows are first read; a block keeps its spans in one vector, row
  // after row, so that a row costs no allocation of its own. Formulas are mostly entered in
  // row order, so spans mostly go at the end.
  static constexpr int kBlockRows = 256;
  struct Block {
    std::array<std::uint32_t, kBlockRows + 1> start{};  // row i's spans: [start[i], start[i+1])
    std::vector<Span> spans;
  };
  Block& blockFor(int row);
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<std::pair<Area, std::uint32_t>> tall_;
};

}  // namespace sheet
