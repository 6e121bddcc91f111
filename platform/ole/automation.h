#pragma once
// The automation seam between the OLE container control and the servers that stand in for the
// office applications. A server exposes objects the way IDispatch does: get, set and call by
// member name. Adding an object-model member is adding one branch to one object's invoke/put.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ole {

class AutomationObject;
using ObjectPtr = std::shared_ptr<AutomationObject>;

// A value crossing the seam. Texts are Windows-1252 bytes.
struct Value {
  std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectPtr> v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v(i) {}
  Value(double d) : v(d) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(ObjectPtr o) : v(std::move(o)) {}

  bool isEmpty() const { return std::holds_alternative<std::monostate>(v); }
  bool isObject() const { return std::holds_alternative<ObjectPtr>(v); }
  bool isText() const { return std::holds_alternative<std::string>(v); }
  bool isNumber() const {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
           std::holds_alternative<bool>(v);
  }
  ObjectPtr object() const { return isObject() ? std::get<ObjectPtr>(v) : nullptr; }
  // Coercions as automation does them: numbers from numeric text ("1", "-4108"), True is -1 as
  // a number and "True" as text; an empty value is 0 / "".
  double number() const;
  std::string text() const;
  bool truth() const;
};

// An argument slot: nullopt for an empty slot ("PrintOut(,,3)").
using Args = std::vector<std::optional<Value>>;

// Result of a call: nullopt means the server refused it (unknown member, bad argument, a
// failure of the operation); the container turns that into "GetPropertyFailed".
using Result = std::optional<Value>;

class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
 public:
  virtual ~AutomationObject() = default;
  // Property get or method call. `member` is upper case (ASCII); the container folds the
  // letter case so servers compare against upper-case names only.
  virtual Result invoke(std::string_view member, const Args& args) = 0;
  // Property put: `member(args) := value`. False when refused.
  virtual bool put(std::string_view member, const Args& args, const Value& value) = 0;
  // A short name for transcripts and handle texts ("Range", "Workbook").
  virtual std::string typeName() const = 0;
  // `member(args).next(nextArgs)` answered at once, without making the object in between
  // ("Cells(8,2).Select" runs for every cell a report writes). nullopt: not answered here,
  // the two calls are made one after the other.
  virtual std::optional<Result> invokeThrough(std::string_view /*member*/, const Args& /*args*/,
                                              std::string_view /*next*/, const Args& /*nextArgs*/) {
    return std::nullopt;
  }
  // `member(args).next(nextArgs) := value` done at once, without making the object in between
  // ("ActiveCell.FormulaR1C1" and "Selection.NumberFormat" are written for every cell).
  // nullopt: not done here, the object is made and the value put to it.
  virtual std::optional<bool> putThrough(std::string_view /*member*/, const Args& /*args*/,
                                         std::string_view /*next*/, const Args& /*nextArgs*/,
                                         const Value& /*value*/) {
    return std::nullopt;
  }
};

// Why the call being answered was refused, where a server knows more than "refused": the
// control that made the call reports it when the control reports exceptions. The reason
// belongs to the calling thread and the call; the control clears it before each call.
void noteRefusal(std::string_view reason);
// The reason noted since the last take (empty when none), cleared.
std::string takeRefusal();

// An automation server: its application object plus what happens when the program ends.
class AutomationServer {
 public:
  virtual ~AutomationServer() = default;
  virtual ObjectPtr application() = 0;
  // The program is ending: Office stays open in the original, with its documents unsaved;
  // here each created (or opened and changed) and unsaved document is written to the current
  // folder under the first free default name, and its path is printed to `log`.
  // False when a write failed (the error is printed to `log` too).
  virtual bool persistUnsaved(std::ostream& log) = 0;
};

using ServerFactory = std::function<std::unique_ptr<AutomationServer>()>;

// The ProgID registry, as the system registry maps ProgIDs to servers.
void registerServer(std::string progId, ServerFactory factory);
void unregisterServer(std::string_view progId);
// Starts a server for the ProgID (compared without regard to case); nullptr when unknown.
// The server lives until persistAllServers()/shutdownServers(), as the application stays
// open after the control lets it go.
AutomationServer* startServer(std::string_view progId);
// Every running server's persistUnsaved; false when any failed.
bool persistAllServers(std::ostream& log);
// Drops every running server without saving (tests).
void shutdownServers();

}  // namespace ole
