/*
 * Holds a window of records fetched ahead of a sequential read, together with the scan position
 * they follow. start and restore set the position and the size of the next fetch. startFill and
 * fill refill the window from a query the caller prepares, and take hands records out one by one,
 * moving the position past each. The bytes of all rows are appended to one string, and each Record
 * views that string. A local write (wrote, detach) empties the window, and ready compares a shared
 * write counter with the count seen at fill time, so a write through any open of the file makes
 * the next read query again.
 */
#include "platform/files/read_ahead.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

#include "platform/files/table_file.h"

namespace files {

namespace {

constexpr int kFirstSize = 8;
constexpr int kMaxSize = 256;
// Shared by every instance in the process; 0 lets each scan size its own fetches.
std::atomic<int> fixedSize{0};

}  // namespace

void ReadAhead::fixSize(int records) {
  fixedSize = std::max(records, 0);
}

// Slot 0 belongs to physical order (key -1) and slot k+1 to key k, so every index is key + 1.
ReadAhead::ReadAhead(std::size_t keys) : size_(kFirstSize), lastTaken_(keys + 1, 0) {}

void ReadAhead::attach(WriteCount writes) {
  writes_ = std::move(writes);
}

void ReadAhead::detach() {
  invalidate();
  writes_.reset();
}

void ReadAhead::wrote() {
  invalidate();
  if (writes_) writes_->fetch_add(1);
}

void ReadAhead::start(int key, std::string image) {
  // Files the finished scan's count under its key before the key changes; a scan that took nothing
  // keeps the old count, and a count of 20 makes the next scan on that key fetch clamp(21, 8, 256)
  // = 21 records.
  if (taken_ > 0) lastTaken_[static_cast<std::size_t>(pos_.key + 1)] = taken_;
  taken_ = 0;
  pos_.key = key;
  pos_.inclusive = true;
  pos_.image = std::move(image);
  // Physical order starts at the lowest record number, which may be 0 or below.
  pos_.id = key < 0 ? INT64_MIN : 0;
  // One more than last time: a scan as long as the last one then needs one query.
  size_ = std::clamp(lastTaken_[static_cast<std::size_t>(key + 1)] + 1, kFirstSize, kMaxSize);
  invalidate();
}

void ReadAhead::restore(ScanPosition at) {
  pos_ = std::move(at);
  size_ = kFirstSize;
  invalidate();
}

bool ReadAhead::startFill() {
  invalidate();
  bytes_.clear();
  end_ = false;
  generation_ = writes_->load();
  // At the highest record number, an exclusive position has no successor, and id + 1 would
  // overflow.
  if (pos_.key < 0 && !pos_.inclusive && pos_.id == INT64_MAX) {
    end_ = true;
    valid_ = true;
    return false;
  }
  return true;
}

int ReadAhead::fill(db::Stmt& query, int limitAt) {
  const int fixed = fixedSize.load(std::memory_order_relaxed);
  const int fetch = fixed > 0 ? fixed : size_;
  query.bind(limitAt, fetch);
  // Offsets are kept rather than views, because appending may move the bytes.
  auto keep = [&](std::string_view bytes, std::size_t& at, std::size_t& len) {
    at = bytes_.size();
    len = bytes.size();
    bytes_.append(bytes);
  };
  int rc;
  int n = 0;
  while ((rc = query.step()) == SQLITE_ROW) {
    Row r;
    r.id = query.integer(0);
    keep(query.blob(1), r.data, r.dataLen);
    r.memoNull = query.isNull(2);
    keep(query.blob(2), r.memo, r.memoLen);
    keep(query.blob(3), r.image, r.imageLen);
    rows_.push_back(r);
    ++n;
  }
  query.reset();
  if (rc != SQLITE_DONE) {
    invalidate();
    return db::fail(sqlite3_db_handle(query.get()), rc);
  }
  // For example, asking 8 and getting 5 ends the scan; getting exactly 8 leaves it open, and a
  // later query may find nothing.
  end_ = n < fetch;
  // Within one scan the sizes run 8, 16, 32 and so on, up to 256.
  size_ = std::min(size_ * 2, kMaxSize);
  valid_ = true;
  return kNoError;
}

std::optional<ReadAhead::Record> ReadAhead::take() {
  if (empty()) return std::nullopt;
  const Row& row = rows_[next_++];
  ++taken_;
  const std::string_view bytes = bytes_;
  pos_.inclusive = false;
  pos_.id = row.id;
  pos_.image.assign(bytes.substr(row.image, row.imageLen));
  return Record{row.id, bytes.substr(row.data, row.dataLen), bytes.substr(row.memo, row.memoLen),
                row.memoNull};
}

void ReadAhead::invalidate() {
  rows_.clear();
  next_ = 0;
  valid_ = false;
}

}  // namespace files
