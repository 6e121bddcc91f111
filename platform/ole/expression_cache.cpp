#include "platform/ole/expression_cache.h"

namespace ole::expr {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isNamePart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || isDigit(c);
}

// Splits `text` into its shape and the integers that stand alone as arguments: a run of
// digits right after "(" or "," (blanks allowed) and right before "," or ")". Digits in
// names, handles, quoted texts, signed or decimal numbers stay part of the shape.
void splitShape(std::string_view text, std::string& shape, std::vector<std::int64_t>& numbers) {
  shape.clear();
  numbers.clear();
  char lastSignificant = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (quoted) {
      shape += c;
      ++i;
      if (c == '"') quoted = false;  // a doubled quote closes and opens again
      continue;
    }
    if (c == '"') {
      quoted = true;
      shape += c;
      lastSignificant = c;
      ++i;
      continue;
    }
    const bool signedStart = (c == '-' || c == '+') && i + 1 < text.size() && isDigit(text[i + 1]);
    if ((isDigit(c) || signedStart) && (lastSignificant == '(' || lastSignificant == ',')) {
      const std::size_t digits = signedStart ? i + 1 : i;
      std::size_t end = digits;
      while (end < text.size() && isDigit(text[end])) ++end;
      std::size_t after = end;
      while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
      const bool alone = after < text.size() && (text[after] == ',' || text[after] == ')');
      if (alone && end - digits <= 18) {
        std::int64_t v = 0;
        for (std::size_t k = digits; k < end; ++k) v = v * 10 + (text[k] - '0');
        numbers.push_back(c == '-' ? -v : v);
        shape += '\x01';
        i = end;
        lastSignificant = '0';
        continue;
      }
    }
    if (isNamePart(c)) {
      // A whole name or number token at once, so its digits are never taken as a hole.
      while (i < text.size() && (isNamePart(text[i]) || text[i] == '.' || text[i] == '#')) {
        if (text[i] == '.' && !(i > 0 && isDigit(text[i - 1]))) break;
        shape += text[i++];
      }
      lastSignificant = 'a';
      continue;
    }
    shape += c;
    if (c != ' ' && c != '\t') lastSignificant = c;
    ++i;
  }
}

void collectIntegers(Chain& chain, std::vector<Argument*>& out) {
  for (Step& step : chain.steps) {
    for (Argument& arg : step.args) {
      if (arg.kind == Argument::Kind::Integer) {
        out.push_back(&arg);
      } else if (arg.kind == Argument::Kind::Chain && arg.chain) {
        // Nested chains are shared and constant; an entry owns a private copy to fill in.
        auto own = std::make_shared<Chain>(*arg.chain);
        collectIntegers(*own, out);
        arg.chain = std::move(own);
      }
    }
  }
}

}  // namespace

const Chain* ShapeCache::parse(std::string_view text) {
  splitShape(text, shape_, numbers_);
  if (const auto it = entries_.find(shape_); it != entries_.end()) {
    Entry& e = it->second;
    for (std::size_t i = 0; i < numbers_.size(); ++i) e.holes[i]->integer = numbers_[i];
    return &e.chain;
  }
  uncached_ = expr::parse(text);
  if (!uncached_) return nullptr;
  Entry e{std::move(*uncached_), {}};
  collectIntegers(e.chain, e.holes);
  // Only a shape whose holes are exactly the parse's integer arguments, in order, is kept;
  // any other text is answered from its own parse.
  bool matches = e.holes.size() == numbers_.size();
  for (std::size_t i = 0; matches && i < numbers_.size(); ++i)
    matches = e.holes[i]->integer == numbers_[i];
  if (!matches) {
    uncached_ = std::move(e.chain);
    return &*uncached_;
  }
  if (entries_.size() >= kMaxEntries) entries_.clear();
  const auto [it, added] = entries_.emplace(shape_, std::move(e));
  return &it->second.chain;
}

}  // namespace ole::expr
