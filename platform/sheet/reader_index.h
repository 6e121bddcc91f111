#pragma once
// Which formulas read a cell: a change to a cell makes stale only the formulas that read it
// (and theirs), so a report's formulas are computed once however many cells follow them.
#include <cstdint>
#include <unordered_map>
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
    if (const auto it = byRow_.find(row); it != byRow_.end())
      for (const Span& s : it->second)
        if (col >= s.c1 && col <= s.c2) fn(s.formula);
    for (const auto& [area, formula] : tall_)
      if (area.contains(row, col)) fn(formula);
  }

 private:
  // Areas up to this many rows are listed under each of their rows; taller ones (whole
  // columns) are few and looked through.
  static constexpr int kRowsListed = 256;
  struct Span {
    int c1, c2;
    std::uint32_t formula;
  };
  std::unordered_map<int, std::vector<Span>> byRow_;
  std::vector<std::pair<Area, std::uint32_t>> tall_;
};

}  // namespace sheet
