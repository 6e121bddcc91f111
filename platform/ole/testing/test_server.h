#pragma once
// A small automation server for tests: an application with a selection, its font, a few
// switches, indexed items and an ECHO method that describes the arguments it received.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ole/automation.h"

namespace ole::testing {

inline constexpr const char* kTestProgId = "Test.Application";

struct TestModel {
  std::optional<std::string> version = "16.0";  // nullopt: the server refuses the read
  bool visible = false;
  bool displayAlerts = true;
  bool screenUpdating = true;
  std::int64_t windowState = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double size = 10;
  std::string fontName = "Arial";
  std::int64_t colorIndex = 1;
  std::string answer;   // what "Answer" reads
  int activations = 0;  // "Activate" calls
  int macroRuns = 0;    // "Run" calls that reached the server (there must be none)
  int quits = 0;
};

// Registers the server under kTestProgId (again: harmless).
void registerTestServer();
// The model of the test server started last; nullptr before any.
std::shared_ptr<TestModel> latestTestModel();

}  // namespace ole::testing
