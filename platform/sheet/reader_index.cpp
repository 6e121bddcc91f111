#include "platform/sheet/reader_index.h"

#include <algorithm>

namespace sheet {

void ReaderIndex::add(const Area& a, std::uint32_t formula) {
  if (a.rows() > kRowsListed) {
    tall_.emplace_back(a, formula);
    return;
  }
  for (int r = a.r1; r <= a.r2; ++r)
    spansFor(r).push_back({std::uint16_t(a.c1), std::uint16_t(a.c2), formula});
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
    if (!spansAt(r)) continue;
    Spans& spans = spansFor(r);
    const auto it = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
      return s.formula == formula && s.c1 == a.c1 && s.c2 == a.c2;
    });
    if (it != spans.end()) spans.erase(it);
    if (spans.empty()) Spans().swap(spans);
  }
}

ReaderIndex::Spans& ReaderIndex::spansFor(int row) {
  const std::size_t b = std::size_t(row - 1) / kBlockRows;
  if (b >= blocks_.size()) blocks_.resize(b + 1);
  if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
  return (*blocks_[b])[(row - 1) % kBlockRows];
}

void ReaderIndex::clear() {
  blocks_.clear();
  tall_.clear();
}

}  // namespace sheet
