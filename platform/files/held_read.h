#pragma once
// The read transaction one open keeps across its reads while its thread is inside a run of
// reads (see read_run.h), so that a run of GETs and NEXTs takes the engine's locks once per
// slice instead of once per query.
#include <chrono>

#include "platform/files/db.h"
#include "platform/files/read_run.h"

namespace files {

class HeldRead final : public readrun::Holder {
 public:
  explicit HeldRead(db::Connection& conn) : conn_(conn) {}
  ~HeldRead() { endRead(); }
  HeldRead(const HeldRead&) = delete;
  HeldRead& operator=(const HeldRead&) = delete;

  // Before a query: inside a run, keeps (or renews, once its slice is over) one read
  // transaction; outside one, each query is its own transaction.
  void begin();
  // Ends the transaction now, from whichever thread; the next begin() inside a run takes a new
  // one.
  void endRead() override;
  bool held() const { return held_; }

 private:
  db::Connection& conn_;
  bool held_ = false;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace files
