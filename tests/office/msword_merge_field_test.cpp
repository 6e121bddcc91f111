// ADDMERGEFIELD against a document stand-in that finds the search text wherever it is told
// to, so the end of the replacement loop can be driven, a field that matches itself included.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"

namespace office {
namespace {

// Answers every member path; "Selection.Find.Execute" finds while `starts` has entries, each
// hit starting at the next of them, and "ActiveDocument.Fields.Add" counts the fields.
class FindingObject : public ole::AutomationObject {
 public:
  std::deque<std::int64_t> starts;
  int fieldsAdded = 0;
  std::int64_t current = 0;

  ole::Result invoke(std::string_view m, const ole::Args& args) override {
    if (m == "VERSION") return ole::Value("16.0");
    if (m == "EXECUTE" && args.empty()) {
      if (starts.empty()) return ole::Value(0);
      current = starts.front();
      starts.pop_front();
      return ole::Value(-1);
    }
    if (m == "START") return ole::Value(current);
    if (m == "ADD") {
      ++fieldsAdded;
      return ole::Value();
    }
    if (m == "SEEKVIEW" || m == "TYPE" || m == "HOMEKEY") return ole::Value(0);
    if (!args.empty()) return ole::Value();
    return ole::Value(shared_from_this());
  }
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return true; }
  std::string typeName() const override { return "Any"; }
};

class FindingServer : public ole::AutomationServer {
 public:
  explicit FindingServer(std::shared_ptr<FindingObject> app) : app_(std::move(app)) {}
  ole::ObjectPtr application() override { return app_; }
  bool persistUnsaved(std::ostream&) override { return true; }

 private:
  std::shared_ptr<FindingObject> app_;
};

TEST(AddMergeField, EndsOnARangeAlreadyReplacedOrPastTheFirstHitAfterAWrap) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> starts;
    std::uint8_t fromTop;
    int fields;
    std::uint8_t answer;
    bool endless = false;  // hits ever further in, more than the cap
  };
  const Case cases[] = {
      {"three hits, then none", {5, 9, 20}, 0, 3, 0, false},
      {"no hit", {}, 0, 0, 0, false},
      {"from the top, the field's own text found again", {5, 5, 5, 5}, 1, 1, 0xFF, false},
      {"wrapped round past the first hit", {10, 30, 2, 12}, 0, 3, 0xFF, false},
      {"wrapped round onto hits before the first", {10, 30, 2, 4}, 0, 4, 0, false},
      {"a field matching itself further in each time: only the cap ends it",
       {},
       1,
       10000,
       0xFF,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto app = std::make_shared<FindingObject>();
    ole::registerServer("Word.Application", [app] { return std::make_unique<FindingServer>(app); });
    ole::lockThread();
    int window = 0;
    MSWORDCLASS w;
    w.INIT(&window, 2, 1, 1, 1);
    app->starts.assign(c.starts.begin(), c.starts.end());
    if (c.endless)
      for (std::int64_t i = 0; i < 20000; ++i) app->starts.push_back(i);
    ole::setRecordTranscripts(false);
    const std::uint8_t answer = w.ADDMERGEFIELD("x", "x", 0, 0, 0, 0, c.fromTop);
    ole::setRecordTranscripts(true);
    EXPECT_EQ(app->fieldsAdded, c.fields);
    EXPECT_EQ(answer, c.answer);
    ole::unlockThread();
    ole::releaseControls(&window);
    ole::shutdownServers();
    ole::unregisterServer("Word.Application");
  }
}

}  // namespace
}  // namespace office
