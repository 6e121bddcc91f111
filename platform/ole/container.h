#pragma once
// The OLE container control: binds one automation server's application object and evaluates
// object-model expressions against it. Addressed by window and control number.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/automation.h"
#include "platform/ole/expression.h"
#include "platform/ole/expression_cache.h"
#include "platform/ole/transcript.h"

namespace ole {

// The control's answers when it cannot evaluate.
inline constexpr std::string_view kNoInterface = "No ole automation interface";
inline constexpr std::string_view kGetFailed = "GetPropertyFailed";

class OleControl {
 public:
  // The control's own properties; each takes the global thread lock for its duration.
  // Create starts the server registered for the ProgID and binds its application object; an
  // unknown ProgID leaves the control without one.
  void setCreate(std::string_view progId);
  void setLanguage(std::int32_t localeId);
  // With ReportException on, every call the control could not carry out is reported on
  // stderr with its text and the reason; off (the default), failures are silent.
  void setReportException(bool on);
  // Lets the server go; the server itself keeps running.
  void deactivate();

  // Named property read: evaluates the expression (calling what it names) and answers with
  // the result as text; object results come back as a handle text such as "Workbook#1".
  std::string getProperty(std::string_view expression);
  // Whether the last getProperty could not evaluate (no application object, an expression
  // that does not parse or a call that failed): known from the call itself, so that a value
  // whose text happens to be the failure answer is still a value.
  bool lastGetFailed() const { return lastGetFailed_; }
  // Named property write: sets the property the expression names to the text; failures are
  // silent.
  void setProperty(std::string_view expression, std::string_view value);

  bool hasObject() const { return application_ != nullptr; }
  std::int32_t language() const { return language_; }
  bool reportException() const { return reportException_; }

  const std::vector<Call>& transcript() const { return transcript_; }
  void clearTranscript() { transcript_.clear(); }

 private:
  Result evaluate(const expr::Chain& chain, int depth);
  // The last two steps through AutomationObject::invokeThrough; nullopt when the chain is not
  // of that form.
  std::optional<Result> evaluateThrough(const expr::Chain& chain, int depth);
  bool assign(const expr::Chain& chain, const Value& value);
  // A write to a member of an application member through
  // AutomationObject::putThrough; nullopt when not done that way.
  std::optional<bool> assignThrough(const expr::Chain& chain, const Value& value);
  // Walks every step but the last; nullptr when a step fails or is not an object.
  ObjectPtr walk(const expr::Chain& chain, std::size_t stepsToWalk, int depth);
  Result call(const ObjectPtr& target, const expr::Step& step, int depth);
  // The step's arguments: the list made with its parse when every one is a literal, else
  // `out` filled by evaluating them; nullptr when one fails.
  const Args* arguments(const expr::Step& step, int depth, Args& out);
  // Argument lists kept from call to call, so that a call allocates none: one list per nesting
  // level and use; a list is filled and handed to the object before anything at the same level
  // needs it again.
  Args& scratch(int depth, int which) {
    return argLists_[std::size_t(2 * std::clamp(depth, 0, expr::kMaxNesting + 1) + which)];
  }
  // `exact`: a number answers in a text that reads back as the number itself.
  std::string answerText(const Value& value, bool exact = false);
  std::string handleFor(const ObjectPtr& object);
  void dropHandles();
  void record(CallKind kind, std::string_view text, std::string_view value,
              std::string_view answer);
  // Tells of a failed call when the control reports exceptions.
  void reportFailure(CallKind kind, std::string_view text, std::string_view value,
                     std::string_view why);
  // Why the evaluation just ended failed: the server's reason, else the member refused.
  std::string failureReason();
  void keep(CallKind kind, std::string_view text, std::string_view value, std::string_view answer);

  ObjectPtr application_;
  std::int32_t language_ = 0;
  bool reportException_ = false;
  std::vector<Call> transcript_;
  // Objects handed out as handle texts, oldest first; the oldest go when there are too many.
  std::map<std::uint64_t, ObjectPtr> handles_;
  std::map<const AutomationObject*, std::uint64_t> handleIds_;
  std::deque<std::uint64_t> handleOrder_;
  std::uint64_t nextHandle_ = 1;
  expr::ShapeCache shapes_;
  std::vector<Args> argLists_ = std::vector<Args>(2 * (expr::kMaxNesting + 2));
  Value written_;
  // The member whose call failed during the current evaluation (empty when none did).
  std::string refusedMember_;
  bool lastGetFailed_ = false;
};

// Whether controls keep a transcript of their calls. On by default, for tests; a program run
// switches it off, since a large report makes hundreds of thousands of calls.
void setRecordTranscripts(bool on);

// Whether the last two steps of a chain may be answered at once (invokeThrough, putThrough).
// On by default; tests switch it off to compare the shortcuts with the step-by-step path.
void setThroughCalls(bool on);

// An opaque window identity (the address of whatever window object holds the control).
using WindowHandle = const void*;

// The control with that number on that window, made on first use. Every automation call asks
// for its control again, so a thread's last answer serves it until a window's controls go.
OleControl& oleControl(WindowHandle window, std::int32_t number);
// The window closed: its controls go (the servers they created keep running).
void releaseControls(WindowHandle window);

}  // namespace ole
