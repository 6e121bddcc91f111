#include "platform/sheet/cell_store.h"

#include <algorithm>

namespace sheet {

CellStore::Row::const_iterator CellStore::lowerBound(const Row& row, int col) {
  return std::lower_bound(row.begin(), row.end(), col,
                          [](const Slot& s, int c) { return int(s.col) < c; });
}

const CellStore::Row* CellStore::rowAt(int row) const {
  const std::size_t b = std::size_t(row - 1) / kBlockRows;
  if (b >= blocks_.size() || !blocks_[b]) return nullptr;
  return &blocks_[b]->rows[(row - 1) % kBlockRows];
}

CellStore::Row& CellStore::rowFor(int row) {
  const std::size_t b = std::size_t(row - 1) / kBlockRows;
  if (b >= blocks_.size()) blocks_.resize(b + 1);
  if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
  return blocks_[b]->rows[(row - 1) % kBlockRows];
}

void CellStore::settle(int row) {
  // A report fills a band of rows, a column at a time or a row at a time; rows well behind
  // the band are done with and give back what their growth reserved.
  constexpr int kBehind = 64;
  if (row - kBehind <= settled_) return;
  for (int r = settled_ + 1; r <= row - kBehind; ++r)
    if (Row* done = rowAt(r); done && done->capacity() > done->size() + done->size() / 8)
      done->shrink_to_fit();
  settled_ = row - kBehind;
}

std::size_t CellStore::firstCapacity(int row) const {
  const Row* above = row > 1 ? rowAt(row - 1) : nullptr;
  return std::max<std::size_t>(4, above ? above->size() : 0);
}

const Slot* CellStore::find(int row, int col) const {
  const Row* r = rowAt(row);
  if (!r || r->empty() || r->back().col < col) return nullptr;
  const auto it = lowerBound(*r, col);
  return it != r->end() && it->col == col ? &*it : nullptr;
}

Slot& CellStore::at(int row, int col) {
  // A cell is mostly written, then styled, before the next: its row is looked up once. Rows
  // live in blocks that are never freed, so the row stays where it was found.
  if (row != lastRow_) {
    settle(row);
    lastRowSlots_ = &rowFor(row);
    lastRow_ = row;
    lastIndex_ = 0;
  }
  Row& r = *lastRowSlots_;
  if (r.empty() || r.back().col < col) {
    // Rows are mostly written in one go, and a report's rows are alike: a new row starts as
    // wide as the one above it, which saves the growing steps of every row.
    if (r.size() == r.capacity()) r.reserve(r.empty() ? firstCapacity(row) : r.size() * 2);
    r.push_back(Slot{});
    r.back().col = std::uint16_t(col);
    lastIndex_ = r.size() - 1;
    return r.back();
  }
  // The cell found last, or the one after it, is mostly the one wanted again.
  for (std::size_t i = lastIndex_; i < r.size() && i < lastIndex_ + 2; ++i)
    if (r[i].col == col) return r[lastIndex_ = i];
  const auto i = std::size_t(lowerBound(r, col) - r.begin());
  lastIndex_ = i;
  if (r[i].col == col) return r[i];
  Slot s;
  s.col = std::uint16_t(col);
  return *r.insert(r.begin() + std::ptrdiff_t(i), s);
}

void CellStore::erase(int row, int col) {
  Row* found = rowAt(row);
  if (!found) return;
  Row& r = *found;
  const auto it = lowerBound(r, col);
  if (it != r.end() && it->col == col) r.erase(it);
  if (r.empty()) Row().swap(r);
}

void CellStore::insertRows(int at, int count) {
  const int last = int(blocks_.size()) * kBlockRows;
  for (int r = std::min(last, kMaxRows); r >= at; --r) {
    Row* from = rowAt(r);
    if (!from || from->empty()) continue;
    Row moved = std::move(*from);
    from->clear();
    if (r + count <= kMaxRows) rowFor(r + count) = std::move(moved);
  }
}

void CellStore::insertColumns(int at, int count) {
  for (auto& block : blocks_) {
    if (!block) continue;
    for (Row& row : block->rows) {
      for (Slot& s : row)
        if (s.col >= at) s.col = std::uint16_t(std::min(int(s.col) + count, kMaxCols + 1));
      std::erase_if(row, [](const Slot& s) { return s.col > kMaxCols; });
    }
  }
}

}  // namespace sheet
