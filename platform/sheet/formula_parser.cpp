// Precedence, loosest first: comparisons, &, + -, * /, ^, %, unary + -. Chains of one level
// associate to the left, so "2^3^2" is 64 and "-2^2" is 4, as the spreadsheet reads them.
#include <array>

#include "platform/sheet/formula.h"
#include "platform/sheet/formula_lexer.h"
#include "platform/text/cp1252.h"

namespace sheet::formula {

namespace {

// Gives one built-in function's allowed argument count, with both bounds inclusive.
struct Arity {
  std::string_view name;
  int min, max;
};

// Built-in functions are checked for their argument count when entered, as the spreadsheet
// does; unknown names are let in and evaluate to #NAME?.
constexpr std::array<Arity, 9> kArity{{{"SUM", 1, 255},
                                       {"MIN", 1, 255},
                                       {"MAX", 1, 255},
                                       {"AVERAGE", 1, 255},
                                       {"ABS", 1, 1},
                                       {"ROUND", 2, 2},
                                       {"INT", 1, 1},
                                       {"SQRT", 1, 1},
                                       {"IF", 2, 3}}};

// A recursive descent parser. Each precedence level calls the next tighter one. Every parse method
// returns the index of the node it built in ast_.nodes, or -1 on failure, which its callers pass
// up.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens, std::optional<Origin> origin = std::nullopt)
      : origin_(origin) {
    // Spaces are dropped here, so the grammar never sees them.
    for (auto& t : tokens)
      if (t.kind != Token::Kind::Space) tokens_.push_back(std::move(t));
  }

  std::optional<Ast> run() {
    if (tokens_.empty()) return std::nullopt;
    const int root = comparison();
    // Tokens left over after a full expression, as in "1 2", make the whole parse fail.
    if (root < 0 || pos_ != tokens_.size()) return std::nullopt;
    ast_.root = root;
    return std::move(ast_);
  }

 private:
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  // Counts open parentheses, calls and unary signs, each capped by kMaxNesting.
  int depth_ = 0;
  Ast ast_;
  // When set, relative coordinates are stored as offsets from this cell.
  std::optional<Origin> origin_;

  // The corners as offsets where they are written relative; a missing row or column (whole
  // columns or rows) is the sheet's edge. The lexer gave the corners in order.
  void relative(Node& n, const Corner& a, const Corner& b) {
    // Bits 1, 2, 4 and 8 mark r1, c1, r2 and c2 as offsets. At origin row 5, column 3, a relative
    // "A1" stores r1 = -4 and c1 = -2 with relative 15, and areaOf adds the origin back.
    const auto coord = [&](int v, bool absolute, int edge, int base, std::uint8_t bit) {
      if (v == 0) return edge;
      if (absolute) return v;
      n.relative |= bit;
      return v - base;
    };
    n.area.r1 = coord(a.row, a.absRow, 1, origin_->row, 1);
    n.area.c1 = coord(a.col, a.absCol, 1, origin_->col, 2);
    n.area.r2 = coord(b.row, b.absRow, kMaxRows, origin_->row, 4);
    n.area.c2 = coord(b.col, b.absCol, kMaxCols, origin_->col, 8);
  }

  const Token* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
  bool peekOp(std::string_view ops) const {
    const Token* t = peek();
    return t && t->kind == Token::Kind::Op && ops.find(t->op) != std::string_view::npos;
  }

  int add(Node n) {
    // Children are always added before their parent, so a node's args point at lower indices.
    ast_.nodes.push_back(std::move(n));
    return static_cast<int>(ast_.nodes.size() - 1);
  }
  int binary(char op, int l, int r) {
    Node n;
    n.kind = Node::Kind::Binary;
    n.op = op;
    n.args = {l, r};
    return add(std::move(n));
  }

  template <typename Next>
  int chain(std::string_view ops, Next next) {
    // Builds chains left-associatively: "1-2-3" builds 1-2 first, then subtracts 3 from that node.
    int l = (this->*next)();
    while (l >= 0 && peekOp(ops)) {
      const char op = tokens_[pos_++].op;
      const int r = (this->*next)();
      if (r < 0) return -1;
      l = binary(op, l, r);
    }
    return l;
  }

  // The comparison codes include the lexer's 'l', 'g' and 'n' for <=, >= and <>.
  int comparison() { return chain("=<>lgn", &Parser::concat); }
  int concat() { return chain("&", &Parser::additive); }
  int additive() { return chain("+-", &Parser::term); }
  int term() { return chain("*/", &Parser::power); }
  int power() { return chain("^", &Parser::percent); }

  int percent() {
    int v = unary();
    // Percent is postfix and repeatable, so "5%%" wraps the number twice.
    while (v >= 0 && peekOp("%")) {
      ++pos_;
      Node n;
      n.kind = Node::Kind::Percent;
      n.args = {v};
      v = add(std::move(n));
    }
    return v;
  }

  int unary() {
    if (!peekOp("+-")) return primary();
    if (++depth_ > kMaxNesting) return -1;
    Node n;
    n.kind = Node::Kind::Unary;
    n.op = tokens_[pos_++].op;
    // Recursion lets signs stack, as in "--1", and each level counts against kMaxNesting.
    const int v = unary();
    --depth_;
    if (v < 0) return -1;
    n.args = {v};
    return add(std::move(n));
  }

  int nested() {
    if (++depth_ > kMaxNesting) return -1;
    const int v = comparison();
    --depth_;
    return v;
  }

  int call(std::string name) {
    ++pos_;  // "("
    Node n;
    n.kind = Node::Kind::Call;
    n.text = std::move(name);
    const Token* t = peek();
    // F() has no arguments. This check must come before the loop, which would otherwise read ")"
    // as one empty argument.
    if (t && t->kind == Token::Kind::RParen) {
      ++pos_;
    } else {
      for (;;) {
        t = peek();
        if (!t) return -1;
        int arg;
        // A comma or ")" where an argument should start adds an empty node, so "IF(A1,,2)" has
        // three arguments.
        if (t->kind == Token::Kind::Comma || t->kind == Token::Kind::RParen) {
          arg = add(Node{});  // an empty argument
        } else {
          arg = nested();
          if (arg < 0) return -1;
        }
        n.args.push_back(arg);
        t = peek();
        if (!t) return -1;
        // Consumes the separator. Anything but "," or ")" after an argument fails the parse.
        ++pos_;
        if (t->kind == Token::Kind::RParen) break;
        if (t->kind != Token::Kind::Comma) return -1;
      }
    }
    // Arity is checked only for names in kArity. "IF(1)" fails, while unknown functions take any
    // count.
    for (const auto& a : kArity)
      if (a.name == n.text && (int(n.args.size()) < a.min || int(n.args.size()) > a.max)) return -1;
    return add(std::move(n));
  }

  int primary() {
    const Token* t = peek();
    if (!t) return -1;
    Node n;
    switch (t->kind) {
      case Token::Kind::Number:
        n.kind = Node::Kind::Number;
        n.number = t->number;
        break;
      case Token::Kind::String:
        n.kind = Node::Kind::Text;
        n.text = t->value;
        break;
      case Token::Kind::Boolean:
        n.kind = Node::Kind::Boolean;
        n.boolean = t->boolean;
        break;
      case Token::Kind::Error:
        n.kind = Node::Kind::Error;
        n.error = t->error;
        break;
      case Token::Kind::Ref:
        n.kind = Node::Kind::Ref;
        // Without an origin, a reference is stored as an absolute cell.
        if (origin_)
          relative(n, t->a, t->a);
        else
          n.area = Area::cell(t->a.row, t->a.col);
        break;
      case Token::Kind::Range:
        n.kind = Node::Kind::Range;
        if (origin_) {
          relative(n, t->a, t->b);
          break;
        }
        // Missing coordinates of a row or column span are widened to the sheet's edges.
        n.area = Area::of(t->a.row ? t->a.row : 1, t->a.col ? t->a.col : 1,
                          t->b.row ? t->b.row : kMaxRows, t->b.col ? t->b.col : kMaxCols);
        break;
      case Token::Kind::Name:
        n.kind = Node::Kind::Name;
        n.text = t->value;
        break;
      case Token::Kind::Func: {
        std::string name = t->value;
        // Skips the Func token. The lexer emits Func only right before "(", which call then skips.
        ++pos_;
        if (++depth_ > kMaxNesting) return -1;
        const int v = call(std::move(name));
        --depth_;
        return v;
      }
      case Token::Kind::LParen: {
        ++pos_;
        const int v = nested();
        const Token* close = peek();
        // Parentheses add no node: the inner expression's index is returned once ")" is matched.
        if (v < 0 || !close || close->kind != Token::Kind::RParen) return -1;
        ++pos_;
        return v;
      }
      // An operator, comma or ")" where an operand is due fails the parse.
      default:
        return -1;
    }
    // Leaf tokens are consumed here, after the switch.
    ++pos_;
    return add(std::move(n));
  }
};

}  // namespace

// Returns true only when no node is a name or a call to a function outside kArity.
bool evaluable(const Ast& ast) {
  for (const auto& n : ast.nodes) {
    if (n.kind == Node::Kind::Name) return false;
    if (n.kind == Node::Kind::Call) {
      bool known = false;
      for (const auto& a : kArity) known = known || a.name == n.text;
      if (!known) return false;
    }
  }
  return true;
}

std::optional<Ast> parse(std::string_view body) {
  auto tokens = lex(body);
  if (!tokens) return std::nullopt;
  return Parser(std::move(*tokens)).run();
}

std::optional<Ast> parseRelative(std::string_view body, int row, int col) {
  auto tokens = lex(body);
  if (!tokens) return std::nullopt;
  return Parser(std::move(*tokens), Origin{row, col}).run();
}

Area areaOf(const Node& n, Origin at) {
  // With no relative bits, the stored area is already absolute.
  if (!n.relative) return n.area;
  const auto v = [&](int x, std::uint8_t bit, int base) { return n.relative & bit ? x + base : x; };
  return Area::of(v(n.area.r1, 1, at.row), v(n.area.c1, 2, at.col), v(n.area.r2, 4, at.row),
                  v(n.area.c2, 8, at.col));
}

std::optional<std::string> canonical(std::string_view body) {
  auto tokens = lex(body);
  // The parse only proves the body is valid. Its tree is discarded, and the tokens are written
  // back.
  if (!tokens || !Parser(*tokens).run()) return std::nullopt;
  std::string out;
  out.reserve(body.size());
  // References are written in A1 form with their corners in order. Functions and booleans use
  // upper case, error codes are spelled as errorText gives them, and everything else, spaces
  // included, is kept as written. So "sum(B2:A1)" becomes "SUM(A1:B2)".
  for (const auto& t : *tokens) {
    switch (t.kind) {
      case Token::Kind::Ref:
      case Token::Kind::Range:
        out += a1Text(t);
        break;
      case Token::Kind::Func:
        out += t.value;
        break;
      case Token::Kind::Boolean:
        out += t.boolean ? "TRUE" : "FALSE";
        break;
      case Token::Kind::Error:
        out += errorText(t.error);
        break;
      default:
        out += t.source;
    }
  }
  return out;
}

}  // namespace sheet::formula
