#pragma once
// The document class driven through the real container and our document server, as another
// program of the system would drive it.
#include <gtest/gtest.h>

#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"

namespace e2e {

class WordClassFile : public ::testing::Test {
 protected:
  void SetUp() override {
    doc::registerWordServer();
    ole::lockThread();
  }
  void TearDown() override {
    ole::unlockThread();
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
  int window_ = 0;
};

}  // namespace e2e
