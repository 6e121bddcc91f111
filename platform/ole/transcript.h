#pragma once
// What an OLE container control was asked, in order, for tests to read.
#include <string>
#include <vector>

namespace ole {

enum class CallKind { Create, Language, ReportException, Deactivate, Read, Write };

struct Call {
  CallKind kind;
  std::string text;    // the expression (reads and writes); empty for the control's own settings
  std::string value;   // the value set (writes and the control's own settings)
  std::string answer;  // the answer (reads)
  bool lockHeld;       // the calling thread held the global thread lock

  bool operator==(const Call&) const = default;
};

// One line per call, handy in test expectations:
//   "read Application.Version -> 16.0", "write Visible := 1", "Create := Excel.Application",
//   "Deactivate"; " [locked]" is added when the global thread lock was held.
std::string describe(const Call& call);
std::vector<std::string> describe(const std::vector<Call>& calls);

}  // namespace ole
