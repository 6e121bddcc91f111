#include "platform/ole/container.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <mutex>

#include "platform/ole/thread_lock.h"
#include "platform/runtime/interrupt.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace ole {

namespace {

constexpr std::size_t kMaxHandles = 4096;

// Member names compared as views: the lengths decide before any byte is compared, and every
// call compares a few.
constexpr std::string_view kApplication = "APPLICATION";
constexpr std::string_view kRun = "RUN";

bool named(const expr::Step& step, std::string_view name) {
  return std::string_view(step.name) == name;
}

std::string handleName(const ObjectPtr& object) {
  std::string name;
  for (const char c : object->typeName()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      name += c;
    }
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(0, "Object");
  return name;
}

std::atomic<bool> recordTranscripts{true};
std::atomic<bool> throughCalls{true};

// A number's answer reads back as the number itself: the plain form where it is exact and
// short, else the shortest exact form with an exponent ("1e+300", "1.5e-260"), since the plain
// digits of a very large or very small number would run past the answer's width.
std::string numberAnswer(double value) {
  constexpr std::size_t kPlainWidth = 32;
  std::string plain = text::numberText(value);
  if (!std::isfinite(value) || (plain.size() <= kPlainWidth && text::toNumber(plain) == value))
    return plain;
  char shortest[32];
  const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
  return std::string(shortest, end);
}

// A value read to be stored elsewhere ("ActiveCell.Value", "Range(...).Value") must keep every
// digit; other numbers (sizes, margins) answer in the 15 digits automation gives them.
bool exactValue(std::string_view expression) {
  expression = text::clip(expression);
  constexpr std::string_view kValue = ".value";
  if (expression.size() < kValue.size()) return false;
  const std::string_view tail = expression.substr(expression.size() - kValue.size());
  for (std::size_t i = 0; i < kValue.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kValue[i]) return false;
  return true;
}

}  // namespace

// The texts are copied only when kept: a program run makes hundreds of thousands of calls.
inline void OleControl::record(CallKind kind, std::string_view text, std::string_view value,
                               std::string_view answer) {
  if (recordTranscripts.load(std::memory_order_relaxed)) keep(kind, text, value, answer);
}

void OleControl::setCreate(std::string_view progId) {
  ThreadLockGuard lock;
  const std::string id(text::clip(progId));
  record(CallKind::Create, {}, id, {});
  application_.reset();
  dropHandles();
  if (AutomationServer* server = startServer(id)) application_ = server->application();
}

void OleControl::setLanguage(std::int32_t localeId) {
  ThreadLockGuard lock;
  record(CallKind::Language, {}, text::numberText(localeId), {});
  language_ = localeId;
}

void OleControl::setReportException(bool on) {
  ThreadLockGuard lock;
  record(CallKind::ReportException, {}, on ? "1" : "0", {});
  reportException_ = on;
}

void OleControl::deactivate() {
  ThreadLockGuard lock;
  record(CallKind::Deactivate, {}, {}, {});
  application_.reset();
  dropHandles();
}

std::string OleControl::getProperty(std::string_view expression) {
  runtime::throwIfInterrupted();
  std::string answer;
  lastGetFailed_ = true;
  if (!application_) {
    answer = kNoInterface;
    if (reportException_)
      reportFailure(CallKind::Read, expression, {}, "no automation object is bound");
  } else {
    refusedMember_.clear();
    (void)takeRefusal();
    const expr::Chain* chain = shapes_.parse(expression);
    const Result result = chain ? evaluate(*chain, 0) : std::nullopt;
    lastGetFailed_ = !result;
    if (result) {
      answer = answerText(*result, exactValue(expression));
    } else {
      answer = kGetFailed;
      if (reportException_)
        reportFailure(CallKind::Read, expression, {},
                      chain ? failureReason() : "not an expression of the object model");
    }
  }
  record(CallKind::Read, expression, {}, answer);
  return answer;
}

void OleControl::setProperty(std::string_view expression, std::string_view value) {
  runtime::throwIfInterrupted();
  record(CallKind::Write, expression, value, {});
  if (!application_) {
    if (reportException_)
      reportFailure(CallKind::Write, expression, value, "no automation object is bound");
    return;
  }
  refusedMember_.clear();
  (void)takeRefusal();
  const expr::Chain* chain = shapes_.parse(expression);
  if (!chain) {
    if (reportException_)
      reportFailure(CallKind::Write, expression, value, "not an expression of the object model");
    return;
  }
  // The value's text keeps its capacity from write to write.
  if (!written_.isText()) written_ = Value(std::string());
  std::get<std::string>(written_.v).assign(value);
  if (!assign(*chain, written_) && reportException_)
    reportFailure(CallKind::Write, expression, value, failureReason());
}

std::string OleControl::failureReason() {
  std::string why = takeRefusal();
  if (!why.empty()) return why;
  if (refusedMember_.empty()) return "the server refused it";
  return "the server refused " + text::toUtf8(refusedMember_);
}

void OleControl::reportFailure(CallKind kind, std::string_view text, std::string_view value,
                               std::string_view why) {
  std::string line = "OLE exception: ";
  line += text::toUtf8(text);
  if (kind == CallKind::Write) line.append(" := \"").append(text::toUtf8(value)).append("\"");
  line.append(": ").append(why).append("\n");
  std::cerr << line << std::flush;
}

void setRecordTranscripts(bool on) {
  recordTranscripts = on;
}

void setThroughCalls(bool on) {
  throughCalls = on;
}

void OleControl::keep(CallKind kind, std::string_view text, std::string_view value,
                      std::string_view answer) {
  transcript_.push_back(
      Call{kind, std::string(text), std::string(value), std::string(answer), threadLockHeld()});
}

ObjectPtr OleControl::walk(const expr::Chain& chain, std::size_t stepsToWalk, int depth) {
  ObjectPtr current;
  std::size_t first = 0;
  if (chain.handle) {
    const auto it = handles_.find(*chain.handle);
    if (it == handles_.end()) return nullptr;
    current = it->second;
  } else {
    current = application_;
    // "Application." in front names the object the expression starts from anyway.
    if (!chain.steps.empty() && named(chain.steps[0], kApplication) && !chain.steps[0].called) {
      first = 1;
    }
  }
  for (std::size_t i = first; i < stepsToWalk; ++i) {
    const Result next = call(current, chain.steps[i], depth);
    if (!next || !next->isObject() || !next->object()) {
      if (next && refusedMember_.empty()) refusedMember_ = chain.steps[i].name + " (not an object)";
      return nullptr;
    }
    current = next->object();
  }
  return current;
}

Result OleControl::evaluate(const expr::Chain& chain, int depth) {
  if (depth > expr::kMaxNesting) return std::nullopt;
  if (chain.steps.empty()) {
    ObjectPtr head = walk(chain, 0, depth);
    if (!head) return std::nullopt;
    return Value(head);
  }
  if (auto through = evaluateThrough(chain, depth)) return std::move(*through);
  ObjectPtr target = walk(chain, chain.steps.size() - 1, depth);
  if (!target) return std::nullopt;
  const expr::Step& last = chain.steps.back();
  if (!chain.handle && chain.steps.size() == 1 && named(last, kApplication) && !last.called) {
    return Value(target);
  }
  return call(target, last, depth);
}

std::optional<Result> OleControl::evaluateThrough(const expr::Chain& chain, int depth) {
  if (!throughCalls.load(std::memory_order_relaxed)) return std::nullopt;
  const std::size_t n = chain.steps.size();
  const bool leadingApplication =
      !chain.handle && named(chain.steps[0], kApplication) && !chain.steps[0].called;
  if (n < 2 || (leadingApplication && n == 2)) return std::nullopt;
  const expr::Step& member = chain.steps[n - 2];
  const expr::Step& next = chain.steps[n - 1];
  // No macro runs this way either; the usual path refuses it.
  if (named(member, kRun) || named(next, kRun)) return std::nullopt;
  // Only literal arguments in the last step, so nothing is evaluated out of its order.
  if (!next.values) return std::nullopt;
  // With nothing to walk before the two steps the target is the application itself, used
  // without taking a reference to it.
  ObjectPtr walked;
  AutomationObject* target = application_.get();
  if (chain.handle || n - 2 != (leadingApplication ? 1u : 0u)) {
    walked = walk(chain, n - 2, depth);
    target = walked.get();
  }
  if (!target) return Result(std::nullopt);
  Args& built = scratch(depth, 0);
  const Args* args = arguments(member, depth, built);
  if (!args) return Result(std::nullopt);
  const Args& nextArgs = *next.values;
  std::optional<Result> answered = target->invokeThrough(member.name, *args, next.name, nextArgs);
  std::string_view refused = next.name;
  if (!answered) {
    const Result between = target->invoke(member.name, *args);
    const bool object = between && between->isObject() && between->object();
    answered = object ? between->object()->invoke(next.name, nextArgs) : Result(std::nullopt);
    if (!object) refused = member.name;
    if (between && !object && refusedMember_.empty())
      refusedMember_ = member.name + " (not an object)";
  }
  // The list lets go of the objects it holds as soon as the call is over.
  built.clear();
  if (!*answered && refusedMember_.empty()) refusedMember_ = refused;
  return answered;
}

bool OleControl::assign(const expr::Chain& chain, const Value& value) {
  if (chain.steps.empty()) return false;
  const expr::Step& last = chain.steps.back();
  if (!chain.handle && chain.steps.size() == 1 && named(last, kApplication)) return false;
  if (auto done = assignThrough(chain, value)) return *done;
  ObjectPtr target = walk(chain, chain.steps.size() - 1, 0);
  if (!target) return false;
  if (target == application_ && named(last, kRun)) {
    noteRefusal("no macro runs here");
    return false;
  }
  Args& built = scratch(0, 0);
  const Args* args = arguments(last, 0, built);
  if (!args) return false;
  const bool done = target->put(last.name, *args, value);
  built.clear();
  if (!done && refusedMember_.empty()) refusedMember_ = last.name;
  return done;
}

std::optional<bool> OleControl::assignThrough(const expr::Chain& chain, const Value& value) {
  if (!throughCalls.load(std::memory_order_relaxed)) return std::nullopt;
  const std::size_t n = chain.steps.size();
  const bool leadingApplication =
      !chain.handle && named(chain.steps[0], kApplication) && !chain.steps[0].called;
  if (chain.handle || n != (leadingApplication ? 3u : 2u)) return std::nullopt;
  const expr::Step& member = chain.steps[n - 2];
  const expr::Step& next = chain.steps[n - 1];
  // Only literal arguments, so that nothing is evaluated twice when the usual path follows.
  if (!member.values || !next.values) return std::nullopt;
  const auto done =
      application_->putThrough(member.name, *member.values, next.name, *next.values, value);
  if (done && !*done && refusedMember_.empty()) refusedMember_ = member.name + "." + next.name;
  return done;
}

Result OleControl::call(const ObjectPtr& target, const expr::Step& step, int depth) {
  // No macro of any name runs: the application's Run is refused before its arguments are
  // even looked at.
  if (target == application_ && named(step, kRun)) {
    noteRefusal("no macro runs here");
    return std::nullopt;
  }
  Args& built = scratch(depth, 0);
  const Args* args = arguments(step, depth, built);
  if (!args) return std::nullopt;
  Result result = target->invoke(step.name, *args);
  built.clear();
  if (!result && refusedMember_.empty()) refusedMember_ = step.name;
  return result;
}

const Args* OleControl::arguments(const expr::Step& step, int depth, Args& out) {
  if (step.values) return &*step.values;
  out.clear();
  out.reserve(step.args.size());
  for (const expr::Argument& arg : step.args) {
    using Kind = expr::Argument::Kind;
    switch (arg.kind) {
      case Kind::Empty:
        out.emplace_back(std::nullopt);
        break;
      case Kind::Text:
        out.emplace_back(std::in_place, arg.text);
        break;
      case Kind::Integer:
        out.emplace_back(std::in_place, arg.integer);
        break;
      case Kind::Decimal:
        out.emplace_back(std::in_place, arg.decimal);
        break;
      case Kind::Boolean:
        out.emplace_back(std::in_place, arg.boolean);
        break;
      case Kind::Chain: {
        Result value = evaluate(*arg.chain, depth + 1);
        if (!value) return nullptr;
        out.emplace_back(std::move(*value));
        break;
      }
    }
  }
  return &out;
}

std::string OleControl::answerText(const Value& value, bool exact) {
  // Booleans answer as automation's numbers (-1 and 0), so that a read taken as a number
  // sees true as -1, the way the callers test it.
  if (const bool* b = std::get_if<bool>(&value.v)) return *b ? "-1" : "0";
  if (const double* d = std::get_if<double>(&value.v); d && exact) return numberAnswer(*d);
  if (value.isObject()) return value.object() ? handleFor(value.object()) : std::string();
  return value.text();
}

std::string OleControl::handleFor(const ObjectPtr& object) {
  std::uint64_t id = 0;
  if (const auto known = handleIds_.find(object.get()); known != handleIds_.end()) {
    id = known->second;
  } else {
    id = nextHandle_++;
    handles_[id] = object;
    handleIds_[object.get()] = id;
    handleOrder_.push_back(id);
    while (handleOrder_.size() > kMaxHandles) {
      const auto oldest = handles_.find(handleOrder_.front());
      handleIds_.erase(oldest->second.get());
      handles_.erase(oldest);
      handleOrder_.pop_front();
    }
  }
  return handleName(object) + "#" + text::numberText(static_cast<std::int64_t>(id));
}

void OleControl::dropHandles() {
  handles_.clear();
  handleIds_.clear();
  handleOrder_.clear();
}

namespace {

struct Controls {
  std::mutex mutex;
  std::map<std::pair<WindowHandle, std::int32_t>, std::unique_ptr<OleControl>> byKey;
};

// Counts the windows whose controls went: a control found before the count changed is looked up
// again.
std::atomic<std::uint64_t> controlsReleased{0};

// The control a thread found last: every automation call asks for its control again.
struct LastFound {
  WindowHandle window = nullptr;
  std::int32_t number = 0;
  std::uint64_t generation = 0;
  OleControl* control = nullptr;
};

Controls& controls() {
  static Controls c;
  return c;
}

// The programs link this library in and never load it later, so each thread's copy is reached
// directly rather than by asking the dynamic loader, which would cost the lookup its speed.
[[gnu::tls_model("initial-exec")]] thread_local LastFound lastFound;

// The search, kept out of line: the check of the last control found, which is all most calls
// need, then runs without setting up the search's frame.
[[gnu::noinline]] OleControl& findControl(WindowHandle window, std::int32_t number) {
  Controls& c = controls();
  std::lock_guard lock(c.mutex);
  auto& slot = c.byKey[{window, number}];
  if (!slot) slot = std::make_unique<OleControl>();
  lastFound =
      LastFound{window, number, controlsReleased.load(std::memory_order_relaxed), slot.get()};
  return *slot;
}

}  // namespace

OleControl& oleControl(WindowHandle window, std::int32_t number) {
  const LastFound& last = lastFound;
  if (last.window != window || last.number != number || !last.control ||
      last.generation != controlsReleased.load(std::memory_order_acquire))
    return findControl(window, number);
  return *last.control;
}

void releaseControls(WindowHandle window) {
  Controls& c = controls();
  std::lock_guard lock(c.mutex);
  controlsReleased.fetch_add(1, std::memory_order_release);
  for (auto it = c.byKey.begin(); it != c.byKey.end();) {
    if (it->first.first == window) {
      it = c.byKey.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ole
