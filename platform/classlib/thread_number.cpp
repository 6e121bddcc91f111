#include "platform/classlib/thread_number.h"

#include <atomic>
#include <thread>

namespace classlib {

namespace {

// Static initialisation runs on the thread that started the process.
const std::thread::id kFirstThread = std::this_thread::get_id();
std::atomic<int> lastNumber{1};

}  // namespace

int threadNumber() {
  thread_local const int number =
      std::this_thread::get_id() == kFirstThread ? 1 : lastNumber.fetch_add(1) + 1;
  return number;
}

}  // namespace classlib
