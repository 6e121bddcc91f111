// Evaluation follows the spreadsheet's rules: an empty cell is 0 or "", numeric text counts
// as a number where one is needed, the first error met is the result, and functions over
// ranges skip texts and truth values.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/sheet/formula.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace sheet::formula {

namespace {

using Kind = CellValue::Kind;

// A node's result: a value, or a reference still to be read.
struct Result {
  // When isRef is set, area holds cells that are not read yet and value is not used.
  CellValue value;
  bool isRef = false;
  Area area;
};

Result ofValue(CellValue v) {
  return Result{std::move(v), false, {}};
}
Result ofError(ErrorCode e) {
  return ofValue(CellValue::ofError(e));
}

// Uses the same number rule that typed entry uses.
std::optional<double> numericText(std::string_view s) {
  return plainNumber(s);
}

// A number or the error that stands for it.
struct Num {
  double v = 0;
  // When error is set, v is 0 and carries no meaning.
  std::optional<ErrorCode> error;
};

// An empty cell counts as 0, TRUE as 1, text "12" as 12, text "abc" as #VALUE!, and an error keeps
// its own code.
Num toNumber(const CellValue& v) {
  switch (v.kind) {
    case Kind::Empty:
      return {};
    case Kind::Number:
      return {v.number, {}};
    case Kind::Boolean:
      return {v.boolean ? 1.0 : 0.0, {}};
    case Kind::Text:
      if (const auto d = numericText(v.text)) return {*d, {}};
      return {0, ErrorCode::Value};
    case Kind::Error:
      return {0, v.error};
  }
  return {};
}

CellValue numberResult(double d) {
  // Infinity and NaN become #NUM!, for example 1E308*10.
  if (!std::isfinite(d)) return CellValue::ofError(ErrorCode::Num);
  return CellValue::ofNumber(d == 0 ? 0.0 : d);  // no "-0"
}

// Places are cut toward zero: ROUND(x, 1.9) uses 1. For negative places the value is scaled down,
// rounded to a whole number and scaled back: 1250 with -2 becomes 12.5, then 13, then 1300.
// Otherwise the decimal digits text::roundDecimal yields are read back as an integer times 10^-p.
double roundHalfAway(double x, double places) {
  if (!std::isfinite(x)) return x;
  // The clamp keeps the int cast defined for huge or infinite places.
  int p = static_cast<int>(std::trunc(std::clamp(places, -330.0, 330.0)));
  // With more than 20 places, x is returned unchanged.
  if (p > 20) return x;
  if (p < 0) {
    const double scale = std::pow(10.0, -p);
    return roundHalfAway(x / scale, 0) * scale;
  }
  const auto r = text::roundDecimal(x, p);
  std::string digits = r.digits + "e-" + std::to_string(p);
  double d = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), d);
  return r.negative ? -d : d;
}

// Gives -1, 0 or 1. Texts compare without regard to case, any number sorts before any text (5 <
// "1"), and an empty side compares as "" against a text.
int compareValues(const CellValue& a, const CellValue& b) {
  // Order of kinds: numbers, texts, truth values; an empty cell takes the other side's kind.
  auto rank = [](Kind k) { return k == Kind::Number ? 0 : k == Kind::Text ? 1 : 2; };
  CellValue l = a, r = b;
  auto fill = [](CellValue& e, const CellValue& other) {
    if (!e.isEmpty()) return;
    if (other.kind == Kind::Text)
      e = CellValue::ofText("");
    else if (other.kind == Kind::Boolean)
      e = CellValue::ofBoolean(false);
    else
      e = CellValue::ofNumber(0);
  };
  fill(l, r);
  fill(r, l);
  if (rank(l.kind) != rank(r.kind)) return rank(l.kind) < rank(r.kind) ? -1 : 1;
  switch (l.kind) {
    case Kind::Number:
      return l.number < r.number ? -1 : l.number > r.number ? 1 : 0;
    case Kind::Text: {
      const std::string x = text::upper(l.text), y = text::upper(r.text);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    default:
      // FALSE sorts before TRUE.
      return int(l.boolean) - int(r.boolean);
  }
}

class Evaluator {
 public:
  Evaluator(const Ast& ast, Context& ctx, Origin at) : ast_(ast), ctx_(ctx), at_(at) {}

  CellValue top() {
    Result r = eval(ast_.root);
    CellValue v = scalar(r);
    // A formula whose result is an empty cell, such as =A1 with A1 empty, shows 0.
    if (v.isEmpty()) return CellValue::ofNumber(0);
    return v;
  }

 private:
  const Ast& ast_;
  Context& ctx_;
  Origin at_;

  CellValue scalar(const Result& r) {
    if (!r.isRef) return r.value;
    // A reference to more than one cell used as a single value, as in =A1:A2+1, gives #VALUE!.
    if (!r.area.single()) return CellValue::ofError(ErrorCode::Value);
    return ctx_.cell(r.area.r1, r.area.c1);
  }

  Result eval(int index) {
    const Node& n = ast_.nodes[index];
    switch (n.kind) {
      case Node::Kind::Number:
        return ofValue(CellValue::ofNumber(n.number));
      case Node::Kind::Text:
        return ofValue(CellValue::ofText(n.text));
      case Node::Kind::Boolean:
        return ofValue(CellValue::ofBoolean(n.boolean));
      case Node::Kind::Error:
        return ofError(n.error);
      case Node::Kind::Ref:
      case Node::Kind::Range:
        // The reference is not read here, so SUM and the other range functions can walk its cells.
        return Result{{}, true, areaOf(n, at_)};
      case Node::Kind::Name:
        return ofError(ErrorCode::Name);
      case Node::Kind::Missing:
        return ofValue({});
      case Node::Kind::Unary: {
        const Num x = toNumber(scalar(eval(n.args[0])));
        if (x.error) return ofError(*x.error);
        return ofValue(numberResult(n.op == '-' ? -x.v : x.v));
      }
      case Node::Kind::Percent: {
        const Num x = toNumber(scalar(eval(n.args[0])));
        if (x.error) return ofError(*x.error);
        // 50% gives 0.5.
        return ofValue(numberResult(x.v / 100));
      }
      case Node::Kind::Binary:
        return ofValue(binaryChain(index));
      case Node::Kind::Call:
        return call(n);
    }
    return ofError(ErrorCode::Value);
  }

  // Left-leaning chains ("A1+A2+...+A900") are walked with a loop, so that the stack depth
  // depends on the nesting of parentheses only.
  CellValue binaryChain(int index) {
    // Collects the left spine from the top node down. The fold then runs from the deepest node up:
    // for A1+A2+A3, the accumulator starts at A1, adds A2, then A3. Right operands still recurse.
    std::vector<int> spine;
    int at = index;
    while (ast_.nodes[at].kind == Node::Kind::Binary) {
      spine.push_back(at);
      at = ast_.nodes[at].args[0];
    }
    CellValue acc = scalar(eval(at));
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
      const Node& n = ast_.nodes[*it];
      acc = apply(n.op, acc, scalar(eval(n.args[1])));
    }
    return acc;
  }

  static CellValue apply(char op, const CellValue& l, const CellValue& r) {
    // The left error wins: #DIV/0!+#N/A gives #DIV/0!. Both sides were evaluated before this
    // check.
    if (l.isError()) return l;
    if (r.isError()) return r;
    if (op == '&') {
      std::string s = displayText(l);
      s += displayText(r);
      // A joined text longer than kMaxTextLength gives #VALUE!.
      if (s.size() > kMaxTextLength) return CellValue::ofError(ErrorCode::Value);
      return CellValue::ofText(std::move(s));
    }
    if (std::string_view("=<>lgn").find(op) != std::string_view::npos) {
      // Comparisons convert nothing: "1"=1 is FALSE because the kinds differ.
      const int c = compareValues(l, r);
      bool b = false;
      switch (op) {
        case '=':
          b = c == 0;
          break;
        case 'n':
          b = c != 0;
          break;
        case '<':
          b = c < 0;
          break;
        case '>':
          b = c > 0;
          break;
        case 'l':
          b = c <= 0;
          break;
        case 'g':
          b = c >= 0;
          break;
      }
      return CellValue::ofBoolean(b);
    }
    const Num x = toNumber(l), y = toNumber(r);
    if (x.error) return CellValue::ofError(*x.error);
    if (y.error) return CellValue::ofError(*y.error);
    switch (op) {
      case '+':
        return numberResult(x.v + y.v);
      case '-':
        return numberResult(x.v - y.v);
      case '*':
        return numberResult(x.v * y.v);
      case '/':
        // An empty divisor counts as 0, so it also gives #DIV/0!.
        if (y.v == 0) return CellValue::ofError(ErrorCode::Div0);
        return numberResult(x.v / y.v);
      case '^':
        // 0^0 gives #NUM! and 0^-1 gives #DIV/0!; a NaN such as (-8)^0.5 becomes #NUM! through
        // numberResult.
        if (x.v == 0 && y.v == 0) return CellValue::ofError(ErrorCode::Num);
        if (x.v == 0 && y.v < 0) return CellValue::ofError(ErrorCode::Div0);
        return numberResult(std::pow(x.v, y.v));
    }
    return CellValue::ofError(ErrorCode::Value);
  }

  // SUM, MIN, MAX, AVERAGE: numbers of the arguments; inside references only numbers count.
  Result aggregate(const Node& n) {
    // lo and hi start at plus and minus infinity, so the first number taken sets both.
    double sum = 0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
    std::size_t count = 0;
    std::optional<ErrorCode> error;
    auto take = [&](double d) {
      sum += d, ++count;
      lo = std::min(lo, d), hi = std::max(hi, d);
    };
    for (int a : n.args) {
      Result r = eval(a);
      if (r.isRef) {
        ctx_.forEach(r.area, [&](const CellValue& v) {
          // After the first error in a range, the rest of its cells are ignored.
          if (error) return;
          if (v.kind == Kind::Number)
            take(v.number);
          else if (v.isError())
            error = v.error;
        });
      } else if (!r.value.isEmpty() || ast_.nodes[a].kind == Node::Kind::Missing) {
        const Num x = toNumber(r.value);
        if (x.error)
          error = x.error;
        else
          take(x.v);
      }
      if (error) return ofError(*error);
    }
    if (n.text == "SUM") return ofValue(numberResult(sum));
    if (n.text == "AVERAGE") {
      // AVERAGE with no numbers gives #DIV/0!, while MIN and MAX below give 0.
      if (count == 0) return ofError(ErrorCode::Div0);
      return ofValue(numberResult(sum / double(count)));
    }
    if (count == 0) return ofValue(CellValue::ofNumber(0));
    return ofValue(numberResult(n.text == "MIN" ? lo : hi));
  }

  Result call(const Node& n) {
    const std::string& f = n.text;
    if (f == "SUM" || f == "MIN" || f == "MAX" || f == "AVERAGE") return aggregate(n);
    if (f == "IF") {
      const CellValue c = scalar(eval(n.args[0]));
      bool truth = false;
      // An empty condition is false. Text counts only as TRUE or FALSE in any case; other text
      // gives #VALUE!.
      switch (c.kind) {
        case Kind::Error:
          return ofValue(c);
        case Kind::Number:
          truth = c.number != 0;
          break;
        case Kind::Boolean:
          truth = c.boolean;
          break;
        case Kind::Text: {
          const std::string up = text::upper(c.text);
          if (up != "TRUE" && up != "FALSE") return ofError(ErrorCode::Value);
          truth = up == "TRUE";
          break;
        }
        case Kind::Empty:
          break;
      }
      // Only the chosen branch is evaluated. A branch written empty gives 0, so IF(TRUE,) gives 0.
      if (truth) return missingAsZero(n.args[1]);
      // With no third argument, a false condition gives FALSE.
      if (n.args.size() < 3) return ofValue(CellValue::ofBoolean(false));
      return missingAsZero(n.args[2]);
    }
    if (f == "ABS" || f == "INT" || f == "SQRT" || f == "ROUND") {
      const Num x = toNumber(scalar(eval(n.args[0])));
      if (x.error) return ofError(*x.error);
      if (f == "ABS") return ofValue(numberResult(std::fabs(x.v)));
      // INT rounds down: -1.5 gives -2.
      if (f == "INT") return ofValue(numberResult(std::floor(x.v)));
      if (f == "SQRT") {
        if (x.v < 0) return ofError(ErrorCode::Num);
        return ofValue(numberResult(std::sqrt(x.v)));
      }
      const Num p = toNumber(scalar(eval(n.args[1])));
      if (p.error) return ofError(*p.error);
      return ofValue(numberResult(roundHalfAway(x.v, p.v)));
    }
    // Any other function gives #NAME?.
    return ofError(ErrorCode::Name);
  }

  Result missingAsZero(int index) {
    if (ast_.nodes[index].kind == Node::Kind::Missing) return ofValue(CellValue::ofNumber(0));
    return eval(index);
  }
};

}  // namespace

CellValue evaluate(const Ast& ast, Context& context, Origin at) {
  // An Ast with no root gives #VALUE!.
  if (ast.root < 0) return CellValue::ofError(ErrorCode::Value);
  return Evaluator(ast, context, at).top();
}

void forEachReference(const Ast& ast, const std::function<void(const Area&)>& fn) {
  forEachReference(ast, Origin{}, fn);
}

void forEachReference(const Ast& ast, Origin at, const std::function<void(const Area&)>& fn) {
  // Every reference node is visited in storage order, including those in IF branches that
  // evaluation would skip. Relative coordinates are resolved against `at`, which the two-argument
  // form sets to row 0, column 0.
  for (const auto& n : ast.nodes)
    if (n.kind == Node::Kind::Ref || n.kind == Node::Kind::Range) fn(areaOf(n, at));
}

}  // namespace sheet::formula
