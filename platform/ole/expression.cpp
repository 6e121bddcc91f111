/*
 * Parses automation expression text into a Chain by recursive descent over one string_view and a
 * single position. parseChain reads a head name or handle, then dot-separated members. stepArgList
 * reads a parenthesised list whose arguments are empty slots, quoted texts, numbers, True/False or
 * nested chains parsed one level deeper. When no argument of a step is a nested chain, stepArgs
 * makes the literal values once through literalValue. parse succeeds only when the whole text is
 * consumed, blanks aside.
 */
#include "platform/ole/expression.h"

#include <charconv>

namespace ole::expr {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::optional<Chain> whole() {
    auto chain = parseChain(0);
    if (!chain) return std::nullopt;
    skipBlanks();
    // Text left after a valid chain, as in "Cells(1).Select x", fails the whole parse rather than
    // being ignored.
    if (pos_ != s_.size()) return std::nullopt;
    return chain;
  }

 private:
  void skipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

  std::optional<std::string> name() {
    if (pos_ >= s_.size() || !isLetter(s_[pos_])) return std::nullopt;
    std::string out;
    while (pos_ < s_.size() && (isLetter(s_[pos_]) || isDigit(s_[pos_]))) {
      // Names fold to upper case, so "Cells" and "CELLS" give the same step name.
      out += upperAscii(s_[pos_++]);
    }
    return out;
  }

  std::optional<Chain> parseChain(int depth) {
    // Depth counts argument-list nesting, so an expression nested kMaxNesting + 1 levels deep is
    // refused.
    if (depth > kMaxNesting) return std::nullopt;
    Chain chain;
    skipBlanks();
    auto first = name();
    if (!first) return std::nullopt;
    // Handle form: the head name before '#' is dropped unchecked and no step is added, so
    // "Workbook#1" gives handle 1 and an empty step list.
    if (at('#')) {
      ++pos_;
      const std::size_t start = pos_;
      while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
      std::uint64_t id = 0;
      const auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, id);
      // A '#' with no digits, or an id too large for 64 bits, fails here.
      if (ec != std::errc() || p != s_.data() + pos_) return std::nullopt;
      chain.handle = id;
    } else {
      Step step;
      step.name = std::move(*first);
      if (!stepArgs(step, depth)) return std::nullopt;
      chain.steps.push_back(std::move(step));
    }
    for (;;) {
      skipBlanks();
      if (!at('.')) break;
      ++pos_;
      skipBlanks();
      auto member = name();
      if (!member) return std::nullopt;
      Step step;
      step.name = std::move(*member);
      if (!stepArgs(step, depth)) return std::nullopt;
      chain.steps.push_back(std::move(step));
    }
    return chain;
  }

  bool stepArgs(Step& step, int depth) {
    if (!stepArgList(step, depth)) return false;
    // A single nested argument leaves values empty, so its arguments are evaluated at every call.
    for (const Argument& a : step.args)
      if (a.kind == Argument::Kind::Chain) return true;
    step.values.emplace();
    step.values->reserve(step.args.size());
    // Empty slots become nullopt entries, keeping each value at its argument's position.
    for (const Argument& a : step.args) step.values->push_back(literalValue(a));
    return true;
  }

  bool stepArgList(Step& step, int depth) {
    skipBlanks();
    if (!at('(')) return true;
    ++pos_;
    step.called = true;
    skipBlanks();
    if (at(')')) {
      ++pos_;
      return true;
    }
    for (;;) {
      // Arguments are parsed one level deeper than their step, so each nested list counts toward
      // kMaxNesting.
      auto arg = argument(depth + 1);
      if (!arg) return false;
      step.args.push_back(std::move(*arg));
      skipBlanks();
      if (at(',')) {
        ++pos_;
        continue;
      }
      if (at(')')) {
        ++pos_;
        return true;
      }
      return false;
    }
  }

  std::optional<Argument> argument(int depth) {
    if (depth > kMaxNesting) return std::nullopt;
    skipBlanks();
    Argument arg;
    if (pos_ >= s_.size()) return std::nullopt;
    const char c = s_[pos_];
    // A slot with nothing before ',' or ')' is kept: "F(1,,2)" has three arguments, the middle one
    // Empty.
    if (c == ',' || c == ')') return arg;  // an empty slot
    if (c == '"') return quoted();
    if (c == '-' || c == '+' || c == '.' || isDigit(c)) return number();
    if (!isLetter(c)) return std::nullopt;
    auto chain = parseChain(depth);
    if (!chain) return std::nullopt;
    // Only a bare, uncalled, single-name chain counts as a boolean; "True()" and "X.True" stay
    // chains.
    if (!chain->handle && chain->steps.size() == 1 && !chain->steps[0].called &&
        (chain->steps[0].name == "TRUE" || chain->steps[0].name == "FALSE")) {
      arg.kind = Argument::Kind::Boolean;
      arg.boolean = chain->steps[0].name == "TRUE";
      return arg;
    }
    arg.kind = Argument::Kind::Chain;
    arg.chain = std::make_shared<const Chain>(std::move(*chain));
    return arg;
  }

  std::optional<Argument> quoted() {
    Argument arg;
    arg.kind = Argument::Kind::Text;
    ++pos_;
    for (;;) {
      if (pos_ >= s_.size()) return std::nullopt;
      const char c = s_[pos_++];
      if (c != '"') {
        arg.text += c;
        continue;
      }
      // A doubled quote inside the text is one quote: "a""b" reads as a"b.
      if (at('"')) {
        arg.text += '"';
        ++pos_;
        continue;
      }
      return arg;
    }
  }

  std::optional<Argument> number() {
    bool negative = false;
    // Blanks may follow the sign, so "- 5" reads as -5; they are skipped before the body starts,
    // so the body holds none.
    if (at('-') || at('+')) {
      negative = at('-');
      ++pos_;
      skipBlanks();
    }
    const std::size_t bodyStart = pos_;
    std::size_t digits = 0;
    while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_, ++digits;
    bool integral = true;
    if (at('.')) {
      integral = false;
      ++pos_;
      while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_, ++digits;
    }
    // A sign or '.' with no digits at all is not a number.
    if (digits == 0) return std::nullopt;
    if (at('e') || at('E')) {
      const std::size_t mark = pos_;
      ++pos_;
      if (at('-') || at('+')) ++pos_;
      const std::size_t expStart = pos_;
      while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
      // An 'e' with no exponent digits is left unread; "2e" then fails at the argument list, which
      // expects ',' or ')'.
      if (pos_ == expStart) {
        pos_ = mark;
      } else {
        integral = false;
      }
    }
    std::string body(s_.substr(bodyStart, pos_ - bodyStart));
    // ".5" becomes "0.5" before conversion.
    if (body.front() == '.') body.insert(body.begin(), '0');
    // The sign is put back onto the body here because the blanks that followed it were skipped; a
    // '+' is simply dropped.
    if (negative) body.insert(body.begin(), '-');
    Argument arg;
    // An integer too large for int64_t falls through and is read as a Decimal.
    if (integral) {
      std::int64_t value = 0;
      const auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
      if (ec == std::errc() && p == body.data() + body.size()) {
        arg.kind = Argument::Kind::Integer;
        arg.integer = value;
        return arg;
      }
    }
    double value = 0.0;
    const auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || p != body.data() + body.size()) return std::nullopt;
    arg.kind = Argument::Kind::Decimal;
    arg.decimal = value;
    return arg;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

// Empty and Chain arguments have no literal value and give nullopt.
std::optional<Value> literalValue(const Argument& arg) {
  switch (arg.kind) {
    case Argument::Kind::Text:
      return Value(arg.text);
    case Argument::Kind::Integer:
      return Value(arg.integer);
    case Argument::Kind::Decimal:
      return Value(arg.decimal);
    case Argument::Kind::Boolean:
      return Value(arg.boolean);
    case Argument::Kind::Empty:
    case Argument::Kind::Chain:
      break;
  }
  return std::nullopt;
}

std::optional<Chain> parse(std::string_view text) {
  return Parser(text).whole();
}

}  // namespace ole::expr
