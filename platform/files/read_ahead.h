#pragma once
// Where a sequential read stands, and the records fetched ahead of it. One query fetches several
// records: few at first, since most scans are short ranges, more as a scan goes on. A scan on a
// key starts with as many as the last scan on that key took, since a report reads range after
// range of about the same length.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/db.h"
#include "platform/files/write_count.h"

namespace files {

// The last record read (or the start) in the order of a scan.
struct ScanPosition {
  int key = -1;           // -1: physical order
  bool inclusive = true;  // a record at the position itself is still to be read
  std::string image;      // its key image
  std::int64_t id = 0;    // its record number
};

class ReadAhead {
 public:
  // A record taken from the window; the views last until the window is filled again.
  struct Record {
    std::int64_t id = 0;
    std::string_view data;
    std::string_view memo;
    bool memoNull = true;
  };

  // Records per query for every window from now on; 0 sizes them from the scans before.
  static void fixSize(int records);

  // `keys`: how many keys the file has, each remembered apart from physical order.
  explicit ReadAhead(std::size_t keys);

  // The writes to the file the records come from; a window fetched before one is stale.
  void attach(WriteCount writes);
  void detach();
  // A write through this open: every window of the file, this one too, is fetched again.
  void wrote();

  // A new scan on `key` (-1: physical order from its lowest record number) from `image`.
  void start(int key, std::string image);
  // Back to a position kept before; the scan it belonged to is not known, so its size is not.
  void restore(ScanPosition at);
  const ScanPosition& position() const { return pos_; }

  // Whether the next take() needs no query.
  bool ready() const {
    return valid_ && writes_->load() == generation_ && (next_ < rows_.size() || end_);
  }
  // Empties the window for a query from the position: false when no record can follow it, which
  // leaves the window at the end with no query to run.
  bool startFill();
  // Fills the window from `query`, whose rows are (id, data, memo, key image) in order after the
  // position, which the caller has bound; the window binds how many to fetch to parameter
  // `limitAt`. Answers the driver code.
  int fill(db::Stmt& query, int limitAt);

  // After a fill: whether the scan is over.
  bool empty() const { return next_ >= rows_.size(); }
  // The next record, the position moved past it; nothing at the end.
  std::optional<Record> take();

 private:
  // A record read ahead; its bytes live in `bytes_`.
  struct Row {
    std::int64_t id = 0;
    std::size_t data, dataLen, memo, memoLen, image, imageLen;
    bool memoNull = true;
  };

  void invalidate();

  ScanPosition pos_;
  std::vector<Row> rows_;
  std::size_t next_ = 0;
  std::string bytes_;
  bool valid_ = false;
  bool end_ = false;
  int size_;
  // Records taken by the current scan, and by the last one on each key (physical order first).
  int taken_ = 0;
  std::vector<int> lastTaken_;
  // Writes to the file by any open in this program. (A write of another program is seen from the
  // next query on, as if that program had waited for the window to be read.)
  WriteCount writes_;
  std::uint64_t generation_ = 0;
};

}  // namespace files
