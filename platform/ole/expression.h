#pragma once
// Automation expressions as the office object model writes them:
//   [Application.]Member[(arg, , arg)].Member...   or   Handle#7.Member...
// An argument is empty, a quoted text ("" stands for one quote, any other byte is kept, CR
// included), a signed number, True/False, or a nested expression. Blanks may stand around
// every piece. Member names are kept folded to upper-case ASCII.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/automation.h"

namespace ole::expr {

struct Chain;

struct Argument {
  enum class Kind { Empty, Text, Integer, Decimal, Boolean, Chain };
  Kind kind = Kind::Empty;
  std::string text;
  std::int64_t integer = 0;
  double decimal = 0.0;
  bool boolean = false;
  std::shared_ptr<const Chain> chain;
};

struct Step {
  std::string name;     // upper-case ASCII
  bool called = false;  // an argument list was written, even "()"
  std::vector<Argument> args;
  // When no argument is a nested expression: the arguments as objects take them, made once
  // with the parse rather than for every call.
  std::optional<Args> values;
};

// A literal argument as objects take it (nullopt for an empty slot); not for nested chains.
std::optional<Value> literalValue(const Argument& arg);

struct Chain {
  std::optional<std::uint64_t> handle;  // the expression starts at an object handle
  std::vector<Step> steps;
};

// Deeper argument nesting than this is refused.
inline constexpr int kMaxNesting = 32;

// nullopt when the text is not a well-formed expression.
std::optional<Chain> parse(std::string_view text);

}  // namespace ole::expr
