#include "platform/files/read_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/user_wait.h"

namespace files {

namespace {

std::atomic<std::int64_t> sliceMs{20};

thread_local int depth = 0;
thread_local int heldHere = 0;

// One list for every thread: an open may be used by a thread other than the one that began its
// transaction, and ending it there must still drop it here.
std::mutex registryMutex;
std::vector<std::pair<std::thread::id, readrun::Holder*>>& registry() {
  static std::vector<std::pair<std::thread::id, readrun::Holder*>> r;
  return r;
}

// Waiting on the user ends the held reads: a writer must not wait on a message box.
const bool releasedOnUserWait = (runtime::onUserWait(&ReadRun::releaseHeld), true);

}  // namespace

ReadRun::ReadRun() {
  ++depth;
}

ReadRun::ReadRun(const ReadRun&) {
  ++depth;
}

ReadRun::~ReadRun() {
  if (--depth == 0) releaseHeld();
}

bool ReadRun::active() {
  return depth > 0;
}

void ReadRun::releaseHeld() {
  if (heldHere == 0) return;
  std::vector<readrun::Holder*> mine;
  {
    const std::lock_guard lock(registryMutex);
    for (const auto& [owner, h] : registry()) {
      if (owner == std::this_thread::get_id()) mine.push_back(h);
    }
  }
  for (readrun::Holder* h : mine) h->endRead();
  heldHere = 0;
}

void setReadRunSlice(std::chrono::milliseconds slice) {
  sliceMs = slice.count();
}

std::chrono::milliseconds readRunSlice() {
  return std::chrono::milliseconds(sliceMs.load());
}

namespace readrun {

void hold(Holder* h) {
  const std::lock_guard lock(registryMutex);
  registry().emplace_back(std::this_thread::get_id(), h);
  ++heldHere;
}

void drop(Holder* h) {
  const std::lock_guard lock(registryMutex);
  auto& r = registry();
  const auto it = std::find_if(r.begin(), r.end(), [&](const auto& e) { return e.second == h; });
  if (it == r.end()) return;
  if (it->first == std::this_thread::get_id() && heldHere > 0) --heldHere;
  r.erase(it);
}

}  // namespace readrun

}  // namespace files
