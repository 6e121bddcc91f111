/*
 * Keeps one process-wide list of labels behind a mutex, with each label stored once in the order
 * it was first noted. Callers can read a copy of the list or clear it.
 */
#include "platform/classlib/open_failures.h"

#include <algorithm>
#include <mutex>

namespace classlib {

namespace {

std::mutex notOpenedMutex;
std::vector<std::string> notOpened;

}  // namespace

bool noteNotOpened(const std::string& label) {
  std::lock_guard guard(notOpenedMutex);
  // A label that is already listed returns false and leaves the list unchanged.
  if (std::find(notOpened.begin(), notOpened.end(), label) != notOpened.end()) return false;
  notOpened.push_back(label);
  return true;
}

std::vector<std::string> tablesNotOpened() {
  std::lock_guard guard(notOpenedMutex);
  return notOpened;
}

void clearTablesNotOpened() {
  std::lock_guard guard(notOpenedMutex);
  notOpened.clear();
}

}  // namespace classlib
