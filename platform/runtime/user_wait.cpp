/*
 * Keeps one list of release functions, without duplicates, behind a mutex; beforeUserWait runs a
 * snapshot of it in registration order.
 */
#include "platform/runtime/user_wait.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace runtime {

namespace {

std::mutex releasesMutex;
std::vector<Release>& releases() {
  static std::vector<Release> r;
  return r;
}

}  // namespace

void onUserWait(Release release) {
  const std::lock_guard lock(releasesMutex);
  auto& r = releases();
  if (std::find(r.begin(), r.end(), release) == r.end()) r.push_back(release);
}

void beforeUserWait() {
  std::vector<Release> now;
  {
    const std::lock_guard lock(releasesMutex);
    // Copied so the releases run unlocked: a release that calls onUserWait does not deadlock, and
    // what it adds runs from the next wait.
    now = releases();
  }
  for (const Release release : now) release();
}

}  // namespace runtime
