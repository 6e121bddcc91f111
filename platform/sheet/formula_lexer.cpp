/*
 * Splits an A1 formula body into tokens in a single left-to-right pass. lex() runs a Lexer over
 * the body, and run() looks at the next byte to choose one scanner: row span, number, text, error,
 * name, operator or punctuation. Each scanner advances the cursor i and calls push with its start
 * position, so each token's source is the exact slice it covered. Any scanner can set fail, which
 * stops the loop and makes lex return nullopt. Range corners are put in order as they are made,
 * and cornerText and a1Text write them back in A1 form.
 */
#include "platform/sheet/formula_lexer.h"

#include <algorithm>
#include <charconv>

#include "platform/sheet/formula.h"
#include "platform/text/cp1252.h"

namespace sheet::formula {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Accepts 1 to 7 digits with no leading zero, so "05" is refused. Seven digits always fit in an
// int before validRow checks the sheet limit.
std::optional<int> rowNumber(std::string_view s) {
  if (s.empty() || s.size() > 7 || s.front() == '0') return std::nullopt;
  for (char c : s)
    if (!isDigit(c)) return std::nullopt;
  int r = 0;
  std::from_chars(s.data(), s.data() + s.size(), r);
  if (!validRow(r)) return std::nullopt;
  return r;
}

// [$]letters
std::optional<Corner> columnCorner(std::string_view s) {
  // The row stays 0, which marks a corner that spans every row, as in "A:C".
  Corner k;
  if (!s.empty() && s.front() == '$') k.absCol = true, s.remove_prefix(1);
  const auto c = columnNumber(s);
  if (!c) return std::nullopt;
  k.col = *c;
  return k;
}

// [$]digits
std::optional<Corner> rowCorner(std::string_view s) {
  // The column stays 0, which marks a corner that spans every column, as in "3:5".
  Corner k;
  if (!s.empty() && s.front() == '$') k.absRow = true, s.remove_prefix(1);
  const auto r = rowNumber(s);
  if (!r) return std::nullopt;
  k.row = *r;
  return k;
}

// A coordinate of 0 is left out, so a column-only corner writes as "C" or "$C" and a row-only one
// as "5" or "$5".
std::string cornerText(const Corner& k) {
  std::string s;
  if (k.col) s.append(k.absCol ? "$" : "").append(columnLetters(k.col));
  if (k.row) s.append(k.absRow ? "$" : "").append(std::to_string(k.row));
  return s;
}

// Orders the corners of a range, each coordinate keeping its own "$".
void order(Corner& a, Corner& b) {
  // Rows and columns are swapped separately, so "B1:A2" becomes A1 and B2, with each "$" following
  // its number.
  if (a.row > b.row) std::swap(a.row, b.row), std::swap(a.absRow, b.absRow);
  if (a.col > b.col) std::swap(a.col, b.col), std::swap(a.absCol, b.absCol);
}

Token make(Token::Kind k) {
  Token t;
  t.kind = k;
  return t;
}

// Holds the state for one lex call: i is the next byte of s, out gathers the tokens, and fail,
// once set, ends run.
struct Lexer {
  std::string_view s;
  std::size_t i = 0;
  std::vector<Token> out;

  bool fail = false;

  void push(Token t, std::size_t from) {
    // source views the body passed to lex, so tokens are valid only while that text lives. push
    // must come after i has moved past the token.
    t.source = s.substr(from, i - from);
    out.push_back(std::move(t));
  }

  std::size_t nameEnd(std::size_t j) const {
    while (j < s.size() && isNameChar(s[j])) ++j;
    return j;
  }

  // "3:5" or "$3:$5": whole rows.
  bool rowRange() {
    std::size_t j = i;
    if (j < s.size() && s[j] == '$') ++j;
    std::size_t k = j;
    while (k < s.size() && isDigit(s[k])) ++k;
    // With no digits, or no ":" after them, this is not a row span. i is untouched, so run can lex
    // a number instead.
    if (k == j || k >= s.size() || s[k] != ':') return false;
    const auto a = rowCorner(s.substr(i, k - i));
    std::size_t m = k + 1;
    std::size_t n = m;
    if (n < s.size() && s[n] == '$') ++n;
    std::size_t e = n;
    while (e < s.size() && isDigit(s[e])) ++e;
    // The span must end here, so "1:3A" and "1:2.5" are not row spans.
    if (e == n || (e < s.size() && (isNameChar(s[e]) || s[e] == '.'))) return false;
    const auto b = rowCorner(s.substr(m, e - m));
    if (!a || !b) return false;
    Token t = make(Token::Kind::Range);
    t.a = *a, t.b = *b;
    order(t.a, t.b);
    const std::size_t from = i;
    i = e;
    push(std::move(t), from);
    return true;
  }

  void number() {
    const std::size_t from = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && isDigit(s[i])) ++i;
    }
    // An exponent is taken only when a digit follows the e and its sign, so in "2e" the e is left
    // for the next token.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
      if (j < s.size() && isDigit(s[j])) {
        while (j < s.size() && isDigit(s[j])) ++j;
        i = j;
      }
    }
    Token t = make(Token::Kind::Number);
    std::string digits(s.substr(from, i - from));
    // A body such as ".5" is given a leading 0 and reads as 0.5.
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), t.number);
    // The whole lex fails on a value from_chars cannot represent, such as one too large for a
    // double. It also fails on text that from_chars does not consume fully.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return void(fail = true);
    push(std::move(t), from);
  }

  void string() {
    const std::size_t from = i++;
    Token t = make(Token::Kind::String);
    for (;;) {
      // Reaching the end before a closing quote fails the lex.
      if (i >= s.size()) return void(fail = true);
      if (s[i] == '"') {
        // A doubled quote stands for one quote in value, while source keeps both.
        if (i + 1 < s.size() && s[i + 1] == '"') {
          t.value += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      t.value += s[i++];
    }
    push(std::move(t), from);
  }

  void error() {
    const std::size_t from = i;
    std::size_t best = 0;
    ErrorCode code{};
    // Matches each error name case-insensitively against the text at i and keeps the longest one
    // that fits, so a name that is a prefix of another cannot win.
    for (ErrorCode e : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref,
                        ErrorCode::Name, ErrorCode::Num, ErrorCode::NA}) {
      const auto name = errorText(e);
      if (s.size() - i >= name.size() && text::upper(s.substr(i, name.size())) == name &&
          name.size() > best)
        best = name.size(), code = e;
    }
    // A "#" that starts none of the names fails the lex.
    if (!best) return void(fail = true);
    i += best;
    Token t = make(Token::Kind::Error);
    t.error = code;
    push(std::move(t), from);
  }

  void name() {
    const std::size_t from = i;
    // The word takes every name character, including digits, ".", "$" and "\". So "A1", "$B$2" and
    // "x.y" are each one word.
    i = nameEnd(i);
    const std::string_view word = s.substr(from, i - from);
    // A name directly followed by "(" is a function call, and its name is upper-cased.
    if (i < s.size() && s[i] == '(') {
      Token t = make(Token::Kind::Func);
      t.value = text::upper(word);
      return push(std::move(t), from);
    }
    // After ":", both words must be cells ("A1:B2") or both columns ("A:C"). A mix such as "A1:B",
    // or anything else, fails the lex.
    if (i < s.size() && s[i] == ':') {
      const std::size_t after = nameEnd(i + 1);
      const std::string_view second = s.substr(i + 1, after - i - 1);
      auto a = cellCorner(word), b = cellCorner(second);
      if (!a || !b) a = columnCorner(word), b = columnCorner(second);
      if (!a || !b) return void(fail = true);
      Token t = make(Token::Kind::Range);
      t.a = *a, t.b = *b;
      order(t.a, t.b);
      i = after;
      return push(std::move(t), from);
    }
    // A word that reads as a cell is a reference. Otherwise TRUE or FALSE in any case is a
    // boolean, and anything else is a name in its own spelling.
    if (const auto k = cellCorner(word)) {
      Token t = make(Token::Kind::Ref);
      t.a = *k;
      return push(std::move(t), from);
    }
    const std::string up = text::upper(word);
    if (up == "TRUE" || up == "FALSE") {
      Token t = make(Token::Kind::Boolean);
      t.boolean = up == "TRUE";
      return push(std::move(t), from);
    }
    Token t = make(Token::Kind::Name);
    t.value = std::string(word);
    push(std::move(t), from);
  }

  void op() {
    const std::size_t from = i;
    // Two-character comparisons become single codes: "<=" is 'l', "<>" is 'n' and ">=" is 'g'.
    const char c = s[i++];
    Token t = make(Token::Kind::Op);
    t.op = c;
    if (c == '<' && i < s.size() && (s[i] == '=' || s[i] == '>'))
      t.op = s[i++] == '=' ? 'l' : 'n';
    else if (c == '>' && i < s.size() && s[i] == '=')
      t.op = 'g', ++i;
    push(std::move(t), from);
  }

  bool run() {
    while (i < s.size() && !fail) {
      // Order matters here. A digit or "$" first tries a whole-row span, so "1:3" is not read as
      // the number 1. A "." starts a number only when a digit follows.
      const char c = s[i];
      const std::size_t from = i;
      // A run of whitespace becomes one Space token, whose source keeps the text for rewriting.
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
        push(make(Token::Kind::Space), from);
      } else if ((isDigit(c) || c == '$') && rowRange()) {
      } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
        number();
      } else if (c == '"') {
        string();
      } else if (c == '#') {
        error();
      } else if (isLetter(c) || c == '_' || c == '\\' || c == '$' ||
                 static_cast<unsigned char>(c) >= 0x80) {
        name();
      } else if (std::string_view("+-*/^&%=<>").find(c) != std::string_view::npos) {
        op();
      } else if (c == '(' || c == ')' || c == ',') {
        ++i;
        push(make(c == '('   ? Token::Kind::LParen
                  : c == ')' ? Token::Kind::RParen
                             : Token::Kind::Comma),
             from);
      } else {
        // Any other byte fails the lex, including ":" outside a range.
        fail = true;
      }
    }
    return !fail;
  }
};

}  // namespace

// Bytes 0x80 and above count as name characters, so non-ASCII names stay whole.
bool isNameChar(char c) {
  return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// rowNumber takes all the rest, so the whole text must be the corner. "$B3" gives column B,
// absolute, and row 3, while "A1B" is refused.
std::optional<Corner> cellCorner(std::string_view s) {
  Corner k;
  std::size_t i = 0;
  if (i < s.size() && s[i] == '$') k.absCol = true, ++i;
  const std::size_t start = i;
  while (i < s.size() && isLetter(s[i])) ++i;
  const auto col = columnNumber(s.substr(start, i - start));
  if (!col) return std::nullopt;
  k.col = *col;
  if (i < s.size() && s[i] == '$') k.absRow = true, ++i;
  const auto row = rowNumber(s.substr(i));
  if (!row) return std::nullopt;
  k.row = *row;
  return k;
}

std::string a1Text(const Token& t) {
  // A Ref writes only its first corner, and a Range writes both joined by ":".
  if (t.kind == Token::Kind::Ref) return cornerText(t.a);
  return cornerText(t.a) + ":" + cornerText(t.b);
}

std::optional<std::vector<Token>> lex(std::string_view body) {
  // Bodies over kMaxLength are refused before any scanning.
  if (body.size() > kMaxLength) return std::nullopt;
  Lexer l;
  l.s = body;
  if (!l.run()) return std::nullopt;
  return std::move(l.out);
}

}  // namespace sheet::formula
