#include "platform/ole/expression_cache.h"

#include <cstring>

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
// names, handles, quoted texts, signed or decimal numbers stay part of the shape. A hole takes
// the place of at least one character, so the shape is never longer than the text and is
// written straight into a buffer of the text's size.
void splitShape(std::string_view text, std::string& shape, std::vector<std::int64_t>& numbers) {
  numbers.clear();
  shape.resize(text.size());
  char* const begin = shape.data();
  char* out = begin;
  char lastSignificant = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (quoted) {
      *out++ = c;
      ++i;
      if (c == '"') quoted = false;  // a doubled quote closes and opens again
      continue;
    }
    if (c == '"') {
      quoted = true;
      *out++ = c;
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
        *out++ = '\x01';
        i = end;
        lastSignificant = '0';
        continue;
      }
    }
    if (isNamePart(c)) {
      // A whole name or number token at once, so its digits are never taken as a hole.
      while (i < text.size() && (isNamePart(text[i]) || text[i] == '.' || text[i] == '#')) {
        if (text[i] == '.' && !(i > 0 && isDigit(text[i - 1]))) break;
        *out++ = text[i++];
      }
      lastSignificant = 'a';
      continue;
    }
    *out++ = c;
    if (c != ' ' && c != '\t') lastSignificant = c;
    ++i;
  }
  shape.resize(std::size_t(out - begin));
}

// Pieces are a few to a few dozen characters, compared for nearly every call: eight bytes at a
// time, without a library call.
bool samePiece(const char* at, const std::string& piece) {
  const char* p = piece.data();
  std::size_t n = piece.size();
  for (; n >= 8; n -= 8, at += 8, p += 8) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, at, 8);
    std::memcpy(&b, p, 8);
    if (a != b) return false;
  }
  for (; n > 0; --n)
    if (*at++ != *p++) return false;
  return true;
}

void collectIntegers(Chain& chain, std::vector<Argument*>& out,
                     std::vector<std::optional<Value>*>& values) {
  for (Step& step : chain.steps) {
    for (std::size_t k = 0; k < step.args.size(); ++k) {
      Argument& arg = step.args[k];
      if (arg.kind == Argument::Kind::Integer) {
        out.push_back(&arg);
        values.push_back(step.values ? &(*step.values)[k] : nullptr);
      } else if (arg.kind == Argument::Kind::Chain && arg.chain) {
        // Nested chains are shared and constant; an entry owns a private copy to fill in.
        auto own = std::make_shared<Chain>(*arg.chain);
        collectIntegers(*own, out, values);
        arg.chain = std::move(own);
      }
    }
  }
}

}  // namespace

std::size_t ShapeCache::ShapeHash::operator()(std::string_view shape) const {
  // FNV-1a: shapes are short, and this runs for every automation call.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : shape) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return static_cast<std::size_t>(h);
}

bool ShapeCache::matchShape(std::string_view text, const Entry& e) {
  // Outside its holes the shape is the text's own characters, so a text that agrees with it
  // there, with a plain integer (a sign and at most 18 digits) in every hole, splits into
  // that same shape: the splitting reads the same characters around each hole.
  numbers_.clear();
  std::size_t i = 0;
  for (std::size_t k = 0;; ++k) {
    const std::string& piece = e.pieces[k];
    if (text.size() - i < piece.size() || !samePiece(text.data() + i, piece)) return false;
    i += piece.size();
    if (k + 1 == e.pieces.size()) break;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    std::int64_t v = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      if (i - digits == 18) return false;
      v = v * 10 + (text[i] - '0');
    }
    if (i == digits) return false;
    numbers_.push_back(negative ? -v : v);
  }
  return i == text.size();
}

ShapeCache::Entry* ShapeCache::quickMatch(std::string_view text) {
  // What followed the last text lately is the likeliest shape: reports repeat one sequence of
  // calls for every cell, with a turn or two (a cell centred or not).
  Entry* const first = last_ ? last_->next[0] : nullptr;
  Entry* const second = last_ ? last_->next[1] : nullptr;
  if (first && matchShape(text, *first)) return first;
  if (second && matchShape(text, *second)) return second;
  for (Entry* e : recent_)
    if (e && e != first && e != second && matchShape(text, *e)) return e;
  return nullptr;
}

void ShapeCache::remember(Entry* e) {
  if (last_ && last_->next[0] != e) {
    last_->next[1] = last_->next[0];
    last_->next[0] = e;
  }
  last_ = e;
  if (recent_[0] == e) return;
  // Most recently used first; the one pushed out is still in the table.
  Entry* carried = e;
  for (Entry*& slot : recent_) {
    std::swap(slot, carried);
    if (carried == e) break;
  }
}

const Chain* ShapeCache::parse(std::string_view text) {
  // A text holding the hole's own marker is never cached, so that a marker in a shape is
  // always a hole. No such text matches a shape (a shape's pieces hold no marker and its holes
  // take digits only), so the check waits until the quick match has failed.
  Entry* found = quickMatch(text);
  if (!found && text.find('\x01') != std::string_view::npos) {
    uncached_ = expr::parse(text);
    return uncached_ ? &*uncached_ : nullptr;
  }
  if (!found) {
    splitShape(text, shape_, numbers_);
    if (const auto it = entries_.find(std::string_view(shape_)); it != entries_.end())
      found = &it->second;
  }
  if (found) {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
      found->holes[i]->integer = numbers_[i];
      // A hole's value is made from an integer argument, so it holds an integer already.
      if (std::optional<Value>* value = found->holeValues[i])
        std::get<std::int64_t>((*value)->v) = numbers_[i];
    }
    remember(found);
    return &found->chain;
  }
  uncached_ = expr::parse(text);
  if (!uncached_) return nullptr;
  Entry e{std::move(*uncached_), {}, {}, {}, {}};
  collectIntegers(e.chain, e.holes, e.holeValues);
  // Only a shape whose holes are exactly the parse's integer arguments, in order, is kept;
  // any other text is answered from its own parse.
  bool matches = e.holes.size() == numbers_.size();
  for (std::size_t i = 0; matches && i < numbers_.size(); ++i)
    matches = e.holes[i]->integer == numbers_[i];
  // A shape is kept from its second use on: texts used once (a range's address, a typed
  // text) would only push out the shapes that come again.
  const std::size_t hash = ShapeHash{}(shape_);
  std::size_t& seen = seenOnce_[hash % seenOnce_.size()];
  if (matches && seen != hash) {
    seen = hash;
    matches = false;
  }
  if (!matches) {
    uncached_ = std::move(e.chain);
    return &*uncached_;
  }
  if (entries_.size() >= kMaxEntries) {
    entries_.clear();
    last_ = nullptr;
    recent_.fill(nullptr);
  }
  // The shape's texts between its holes, for matching texts against it.
  for (std::size_t from = 0;;) {
    const std::size_t hole = shape_.find('\x01', from);
    e.pieces.push_back(shape_.substr(from, hole - from));
    if (hole == std::string::npos) break;
    from = hole + 1;
  }
  const auto [it, added] = entries_.emplace(shape_, std::move(e));
  remember(&it->second);
  return &it->second.chain;
}

}  // namespace ole::expr
