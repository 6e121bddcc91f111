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
    if (const Spans* spans = spansAt(row))
      for (const Span& s : *spans)
        if (col >= s.c1 && col <= s.c2) fn(s.formula);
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
  using Spans = std::vector<Span>;
  // Rows in blocks made as rows are first read, as the cells are kept.
  static constexpr int kBlockRows = 1024;
  using Block = std::array<Spans, kBlockRows>;
  const Spans* spansAt(int row) const {
    const std::size_t b = std::size_t(row - 1) / kBlockRows;
    return b < blocks_.size() && blocks_[b] ? &(*blocks_[b])[(row - 1) % kBlockRows] : nullptr;
  }
  Spans& spansFor(int row);
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<std::pair<Area, std::uint32_t>> tall_;
};

}  // namespace sheet
