/*
 * Keeps, for each row, the column spans each formula reads, so forEachReader can find the formulas
 * reading a cell. Areas of up to 256 rows are listed row by row in 256-row blocks; taller areas go
 * into one flat list. remove must be given the same area and formula that add was given.
 */
#include "platform/sheet/reader_index.h"

#include <algorithm>

namespace sheet {

void ReaderIndex::add(const Area& a, std::uint32_t formula) {
  if (a.rows() > kRowsListed) {
    tall_.emplace_back(a, formula);
    return;
  }
  for (int r = a.r1; r <= a.r2; ++r) {
    Block& b = blockFor(r);
    // Rows count from 1, so row 257 is row 0 of block 1.
    const std::size_t i = std::size_t(r - 1) % kBlockRows;
    // The span goes at the end of row i's slice; raising every later start keeps the slices back
    // to back.
    b.spans.insert(b.spans.begin() + b.start[i + 1],
                   Span{std::uint16_t(a.c1), std::uint16_t(a.c2), formula});
    for (std::size_t j = i + 1; j <= kBlockRows; ++j) ++b.start[j];
  }
}

void ReaderIndex::remove(const Area& a, std::uint32_t formula) {
  if (a.rows() > kRowsListed) {
    const auto it = std::find_if(tall_.begin(), tall_.end(), [&](const auto& t) {
      return t.second == formula && t.first.r1 == a.r1 && t.first.c1 == a.c1 &&
             t.first.r2 == a.r2 && t.first.c2 == a.c2;
    });
    if (it != tall_.end()) tall_.erase(it);
    return;
  }
  for (int r = a.r1; r <= a.r2; ++r) {
    const std::size_t bi = std::size_t(r - 1) / kBlockRows;
    // A row whose block was never made holds nothing to remove.
    if (bi >= blocks_.size() || !blocks_[bi]) continue;
    Block& b = *blocks_[bi];
    const std::size_t i = std::size_t(r - 1) % kBlockRows;
    const auto first = b.spans.begin() + b.start[i], last = b.spans.begin() + b.start[i + 1];
    // Only the first matching span in a row is removed, so a formula added twice for one area
    // needs two removes.
    const auto it = std::find_if(first, last, [&](const Span& s) {
      return s.formula == formula && s.c1 == a.c1 && s.c2 == a.c2;
    });
    if (it == last) continue;
    b.spans.erase(it);
    for (std::size_t j = i + 1; j <= kBlockRows; ++j) --b.start[j];
  }
}

ReaderIndex::Block& ReaderIndex::blockFor(int row) {
  const std::size_t b = std::size_t(row - 1) / kBlockRows;
  if (b >= blocks_.size()) blocks_.resize(b + 1);
  if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
  return *blocks_[b];
}

void ReaderIndex::clear() {
  blocks_.clear();
  tall_.clear();
}

}  // namespace sheet
