#include "platform/sheet/reader_index.h"

#include <algorithm>

namespace sheet {

void ReaderIndex::add(const Area& a, std::uint32_t formula) {
  if (a.rows() > kRowsListed) {
    tall_.emplace_back(a, formula);
    return;
  }
  for (int r = a.r1; r <= a.r2; ++r) byRow_[r].push_back({a.c1, a.c2, formula});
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
    const auto row = byRow_.find(r);
    if (row == byRow_.end()) continue;
    auto& spans = row->second;
    const auto it = std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
      return s.formula == formula && s.c1 == a.c1 && s.c2 == a.c2;
    });
    if (it != spans.end()) spans.erase(it);
    if (spans.empty()) byRow_.erase(row);
  }
}

void ReaderIndex::clear() {
  byRow_.clear();
  tall_.clear();
}

}  // namespace sheet
