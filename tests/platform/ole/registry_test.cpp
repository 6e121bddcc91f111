/*
 * Exercises the automation server registry: prog ids map to factories, and startServer builds a
 * server from its factory. CountingServer reports starts, persists and destructions into a
 * Counters owned by the fixture, and writes its name to the persist log so the order can be
 * checked. persistAllServers persists every started server and then drops them; shutdownServers
 * drops them without persisting.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ole/automation.h"

namespace ole {
namespace {

struct Counters {
  int started = 0;
  int persisted = 0;
  int destroyed = 0;
  bool persistOk = true;
};

class App : public AutomationObject {
 public:
  // App answers 1 to every call and accepts every write; these tests need only a non-null
  // application.
  Result invoke(std::string_view, const Args&) override { return Value(1); }
  bool put(std::string_view, const Args&, const Value&) override { return true; }
  std::string typeName() const override { return "Application"; }
};

class CountingServer : public AutomationServer {
 public:
  CountingServer(Counters& c, std::string name) : c_(c), name_(std::move(name)) { ++c_.started; }
  ~CountingServer() override { ++c_.destroyed; }
  ObjectPtr application() override { return app_; }
  bool persistUnsaved(std::ostream& log) override {
    ++c_.persisted;
    log << name_ << "\n";
    // persistOk lets a test make this server's persist fail.
    return c_.persistOk;
  }

 private:
  Counters& c_;
  std::string name_;
  ObjectPtr app_ = std::make_shared<App>();
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerServer("Test.Alpha", [this] { return std::make_unique<CountingServer>(a, "alpha"); });
    registerServer("Test.Beta", [this] { return std::make_unique<CountingServer>(b, "beta"); });
  }
  // Unregistering keeps these prog ids from reaching later tests.
  void TearDown() override {
    shutdownServers();
    unregisterServer("Test.Alpha");
    unregisterServer("Test.Beta");
  }
  Counters a, b;
};

TEST_F(RegistryTest, StartsByProgIdWithoutRegardToCase) {
  const char* names[] = {"Test.Alpha", "TEST.ALPHA", "test.alpha"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    AutomationServer* server = startServer(name);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(server->application(), nullptr);
  }
  // Each start builds a new server, even for the same prog id, so three names give three starts.
  EXPECT_EQ(a.started, 3);
  EXPECT_EQ(b.started, 0);
}

TEST_F(RegistryTest, UnknownAndUnregisteredProgIdsStartNothing) {
  EXPECT_EQ(startServer("Test.Gamma"), nullptr);
  EXPECT_EQ(startServer(""), nullptr);
  // Unregistering also ignores case.
  unregisterServer("test.beta");
  EXPECT_EQ(startServer("Test.Beta"), nullptr);
  EXPECT_EQ(b.started, 0);
}

TEST_F(RegistryTest, PersistsEveryServerInStartOrderThenDropsThem) {
  startServer("Test.Beta");
  startServer("Test.Alpha");
  std::ostringstream log;
  EXPECT_TRUE(persistAllServers(log));
  EXPECT_EQ(log.str(), "beta\nalpha\n");
  EXPECT_EQ(a.destroyed, 1);
  EXPECT_EQ(b.destroyed, 1);
  std::ostringstream again;
  // Once dropped, no server is left, and persisting nothing answers true.
  EXPECT_TRUE(persistAllServers(again));
  EXPECT_EQ(again.str(), "");
}

TEST_F(RegistryTest, OneFailedPersistFailsTheWholeButOthersStillRun) {
  a.persistOk = false;
  startServer("Test.Alpha");
  startServer("Test.Beta");
  std::ostringstream log;
  // One failure makes the whole call false, yet the server started after it is persisted too.
  EXPECT_FALSE(persistAllServers(log));
  EXPECT_EQ(a.persisted, 1);
  EXPECT_EQ(b.persisted, 1);
}

TEST_F(RegistryTest, ShutdownDropsWithoutPersisting) {
  startServer("Test.Alpha");
  shutdownServers();
  EXPECT_EQ(a.persisted, 0);
  EXPECT_EQ(a.destroyed, 1);
}

}  // namespace
}  // namespace ole
