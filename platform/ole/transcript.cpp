/*
 * Turns recorded container calls into the one-line strings that tests compare, one per call and in
 * the same order. The control's own settings show their value, reads show the answer and writes
 * the value set. The lock marker is appended after any kind, Deactivate included.
 */
#include "platform/ole/transcript.h"

namespace ole {

std::string describe(const Call& call) {
  std::string out;
  switch (call.kind) {
    case CallKind::Create:
      out = "Create := " + call.value;
      break;
    case CallKind::Language:
      out = "Language := " + call.value;
      break;
    case CallKind::ReportException:
      out = "ReportException := " + call.value;
      break;
    case CallKind::Deactivate:
      out = "Deactivate";
      break;
    case CallKind::Read:
      out = "read " + call.text + " -> " + call.answer;
      break;
    case CallKind::Write:
      out = "write " + call.text + " := " + call.value;
      break;
  }
  if (call.lockHeld) out += " [locked]";
  return out;
}

std::vector<std::string> describe(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  out.reserve(calls.size());
  for (const Call& call : calls) out.push_back(describe(call));
  return out;
}

}  // namespace ole
