/*
 * Compiles a wildcard pattern first into a tree of nodes, then into a flat instruction program,
 * and runs that program over a byte string. All threads advance together, one position at a time.
 * Repeats are expanded by copying the repeated node's code, guarded by Split instructions. Save
 * instructions record the match in slots 0 and 1 and group g in slots 2g and 2g+1. first keeps two
 * thread lists that swap at each position, and each thread carries its own slot values. last calls
 * first again and again from each match's end.
 */
#include "platform/doc/wildcard.h"

#include <algorithm>
#include <memory>

namespace doc {

namespace {

// Past this many instructions a pattern is refused: counted repeats multiply what they repeat.
constexpr std::size_t kMaxProgram = 4000;
// Digit reading stops once the value passes this limit, so int never overflows. "{300}" gives the
// count error, but "{9999}" stops after 999 and reports the '{' as not closed.
constexpr int kMaxCount = 255;
// Nine groups use slots 2 to 19, which Match::groups[1..9] can hold.
constexpr int kMaxGroups = 9;
constexpr int kUnbounded = -1;

// Letters (Windows-1252 ones included) and digits: what a word is made of.
bool wordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  if (u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F)
    return true;
  return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

// What "any character" may take: not a paragraph mark, a picture or a merge field.
bool ordinary(char c) {
  return c != '\r' && c != '\x01' && c != '\x13';
}

// Which fields matter depends on kind: byte for Byte, set (an index into sets_) for Set, and group
// plus children for Group. min and max are repeat counts: 1 and 1 mean not repeated, and
// kUnbounded as max means no upper limit.
struct Node {
  enum class Kind { Byte, Any, Set, Star, WordStart, WordEnd, Group };
  Kind kind = Kind::Byte;
  unsigned char byte = 0;
  std::size_t set = 0;
  int group = 0;
  int min = 1, max = 1;
  std::vector<Node> children;  // Group
};

}  // namespace

class WildcardCompiler {
 public:
  WildcardCompiler(std::string_view p, WildcardPattern& out) : p_(p), out_(out) {}

  // The whole pattern is parsed before any code is emitted, so the group count is known when
  // slots_ is sized. The program is then wrapped as Save 0, the nodes' code, Save 1, Match.
  bool run(std::string& error) {
    std::vector<Node> top;
    if (!sequence(top, error)) return false;
    // At top level, sequence returns only at the end or at a ')' no group opened, so any input
    // left over is a stray ')'.
    if (at_ < p_.size()) return fail(error, "a ')' has no '(' before it");
    if (top.empty()) return fail(error, "it is empty");
    // For "(a)(b)", groups_ is 2, giving 6 slots: the whole match plus two groups.
    out_.slots_ = 2 + 2 * static_cast<std::size_t>(groups_);
    push({WildcardPattern::Op::Save, 0, 0, 0});
    for (const Node& n : top)
      if (!emit(n)) return fail(error, "it is too complex");
    push({WildcardPattern::Op::Save, 0, 1, 0});
    push({WildcardPattern::Op::Match});
    // emit stops once the limit is passed, but the final Save and Match are pushed after it, so
    // the size is checked once more.
    if (out_.program_.size() > kMaxProgram) return fail(error, "it is too complex");
    return true;
  }

 private:
  using Op = WildcardPattern::Op;

  static bool fail(std::string& error, const char* why) {
    error = why;
    return false;
  }

  // Reads nodes until the end or a ')'. The ')' is left unread: the Group case consumes it, and
  // run reports it as an error at top level.
  bool sequence(std::vector<Node>& seq, std::string& error) {
    while (at_ < p_.size()) {
      const char c = p_[at_];
      if (c == ')') return true;
      ++at_;
      Node n;
      switch (c) {
        case '(': {
          if (groups_ == kMaxGroups) return fail(error, "it has more than 9 groups");
          n.kind = Node::Kind::Group;
          // Groups are numbered in the order their '(' appears, so in "(a(b))" the outer group is
          // 1 and the inner one is 2.
          n.group = ++groups_;
          if (!sequence(n.children, error)) return false;
          // The nested sequence returned at the end of the input rather than at a ')', so this
          // group was never closed.
          if (at_ == p_.size()) return fail(error, "a '(' is not closed");
          ++at_;
          if (n.children.empty()) return fail(error, "a group is empty");
          break;
        }
        case '?':
          n.kind = Node::Kind::Any;
          break;
        case '*':
          n.kind = Node::Kind::Star;
          break;
        case '<':
          n.kind = Node::Kind::WordStart;
          break;
        case '>':
          n.kind = Node::Kind::WordEnd;
          break;
        case '[':
          if (!set(n, error)) return false;
          break;
        case '@':
        case '{':
          // A repeat changes the previous node in place instead of adding a node, so continue
          // skips the push below.
          if (!repeat(c, seq, error)) return false;
          continue;
        case ']':
        case '}':
          return fail(error,
                      c == ']' ? "a ']' has no '[' before it" : "a '}' has no '{' before it");
        case '\\':
          if (at_ == p_.size()) return fail(error, "it ends in '\\'");
          n.byte = static_cast<unsigned char>(p_[at_++]);
          break;
        default:
          n.byte = static_cast<unsigned char>(c);
          break;
      }
      seq.push_back(std::move(n));
    }
    return true;
  }

  // After '[': characters, ranges "a-z", '!' first for the characters not named.
  bool set(Node& n, std::string& error) {
    std::vector<bool> in(256, false);
    const bool negated = at_ < p_.size() && p_[at_] == '!';
    if (negated) ++at_;
    bool any = false;
    while (true) {
      if (at_ == p_.size()) return fail(error, "a '[' is not closed");
      char c = p_[at_++];
      if (c == ']') break;
      if (c == '\\') {
        if (at_ == p_.size()) return fail(error, "a '[' is not closed");
        c = p_[at_++];
      }
      auto lo = static_cast<unsigned char>(c), hi = lo;
      // A '-' makes a range only when something other than ']' follows it. So "[a-]" names 'a' and
      // '-', and "[a-z]" names 26 letters.
      if (at_ + 1 < p_.size() && p_[at_] == '-' && p_[at_ + 1] != ']') {
        ++at_;
        char d = p_[at_++];
        if (d == '\\') {
          if (at_ == p_.size()) return fail(error, "a '[' is not closed");
          d = p_[at_++];
        }
        hi = static_cast<unsigned char>(d);
        if (hi < lo) return fail(error, "a range in '[ ]' runs backwards");
      }
      // v is unsigned rather than unsigned char, so a range ending at 255 stops instead of
      // wrapping to 0 and looping forever.
      for (unsigned v = lo; v <= hi; ++v) in[v] = true;
      any = true;
    }
    if (!any) return fail(error, "a '[ ]' names no character");
    if (negated) {
      // The complement also removes the characters ordinary refuses, so "[!a]" never takes a
      // paragraph mark, a picture or a merge field.
      for (unsigned v = 0; v < 256; ++v) in[v] = !in[v] && ordinary(static_cast<char>(v));
    }
    n.kind = Node::Kind::Set;
    n.set = out_.sets_.size();
    out_.sets_.push_back(std::move(in));
    return true;
  }

  // '@' or "{n}", "{n,}", "{n,m}" after a character, a set or a group.
  bool repeat(char c, std::vector<Node>& seq, std::string& error) {
    // Only a node that is not yet repeated may take a repeat. A repeat at the start, after '*',
    // '<' or '>', or a second one such as "a@@" or "a{2}{3}", is refused.
    if (seq.empty() || seq.back().kind == Node::Kind::Star ||
        seq.back().kind == Node::Kind::WordStart || seq.back().kind == Node::Kind::WordEnd ||
        seq.back().min != 1 || seq.back().max != 1)
      return fail(error, "a repeat does not follow a character, a '[ ]' or a group");
    Node& n = seq.back();
    if (c == '@') {
      n.max = kUnbounded;
      return true;
    }
    const auto count = [&](int& value) {
      const std::size_t start = at_;
      value = 0;
      // The value <= kMaxCount test bounds how many digits are read; the lambda answers whether at
      // least one digit was read.
      while (at_ < p_.size() && p_[at_] >= '0' && p_[at_] <= '9' && value <= kMaxCount)
        value = value * 10 + (p_[at_++] - '0');
      return at_ > start;
    };
    int min = 0, max = 0;
    if (!count(min)) return fail(error, "a '{' gives no count");
    max = min;
    if (at_ < p_.size() && p_[at_] == ',') {
      ++at_;
      // With no digits after the comma, as in "{2,}", the repeat has no upper limit.
      if (!count(max)) max = kUnbounded;
    }
    if (at_ == p_.size() || p_[at_] != '}') return fail(error, "a '{' is not closed");
    ++at_;
    if (min > kMaxCount || max > kMaxCount) return fail(error, "a count is larger than 255");
    // "{0}" and "{3,2}" are refused. "{0,1}" makes the node optional, and "{0,}" lets it repeat
    // any number of times including none.
    if (max != kUnbounded && (max < min || max == 0))
      return fail(error, "a '{n,m}' has m less than n, or 0");
    n.min = min;
    n.max = max;
    return true;
  }

  std::uint32_t here() const { return static_cast<std::uint32_t>(out_.program_.size()); }
  void push(WildcardPattern::Instruction i) { out_.program_.push_back(i); }
  bool full() const { return out_.program_.size() > kMaxProgram; }

  // Emits min mandatory copies of the node. After them comes either a loop (no upper limit) or max
  // minus min optional copies, each behind a Split. For "a{1,3}" this gives Byte, Split, Byte,
  // Split, Byte, and both Splits' y point past the last Byte.
  bool emit(const Node& n) {
    for (int i = 0; i < n.min; ++i)
      if (!emitOnce(n)) return false;
    if (n.max == kUnbounded) {
      // L: split L1, out; L1: the node; jump L.
      const std::uint32_t loop = here();
      // The Split is pushed before its targets exist, so x is filled in at once and y once the
      // body and Jump are placed. x enters the body, which makes '@' and "{n,}" greedy.
      push({Op::Split});
      out_.program_[loop].x = here();
      if (!emitOnce(n)) return false;
      push({Op::Jump, 0, loop});
      out_.program_[loop].y = here();
      return !full();
    }
    std::vector<std::uint32_t> optional;
    for (int i = n.min; i < n.max; ++i) {
      optional.push_back(here());
      // x is the next instruction, so taking another copy is preferred and bounded repeats are
      // greedy too.
      push({Op::Split, 0, here() + 1});
      if (!emitOnce(n)) return false;
    }
    for (std::uint32_t at : optional) out_.program_[at].y = here();
    return !full();
  }

  bool emitOnce(const Node& n) {
    if (full()) return false;
    switch (n.kind) {
      case Node::Kind::Byte:
        push({Op::Byte, n.byte});
        break;
      case Node::Kind::Any:
        push({Op::Any});
        break;
      case Node::Kind::Set:
        push({Op::Set, 0, static_cast<std::uint32_t>(n.set)});
        break;
      case Node::Kind::WordStart:
        push({Op::WordStart});
        break;
      case Node::Kind::WordEnd:
        push({Op::WordEnd});
        break;
      case Node::Kind::Star: {
        // As few characters as will do: the way out is tried first.
        const std::uint32_t loop = here();
        push({Op::Split});
        // y, the body, is known at once. x is patched to the instruction after the Jump, so the
        // Split prefers leaving, which is why '*' is lazy.
        out_.program_[loop].y = here();
        push({Op::Any});
        push({Op::Jump, 0, loop});
        out_.program_[loop].x = here();
        break;
      }
      case Node::Kind::Group:
        // Group g saves its start in slot 2g and its end in 2g+1. Every copy of a repeated group
        // writes the same two slots, so the last pass through it wins.
        push({Op::Save, 0, static_cast<std::uint32_t>(2 * n.group)});
        for (const Node& c : n.children)
          if (!emit(c)) return false;
        push({Op::Save, 0, static_cast<std::uint32_t>(2 * n.group + 1)});
        break;
    }
    return !full();
  }

  std::string_view p_;
  std::size_t at_ = 0;
  int groups_ = 0;
  WildcardPattern& out_;
};

// The compiler writes straight into p. On failure p is dropped and only error says why.
std::optional<WildcardPattern> WildcardPattern::compile(std::string_view pattern,
                                                        std::string& error) {
  WildcardPattern p;
  if (!WildcardCompiler(pattern, p).run(error)) return std::nullopt;
  return p;
}

namespace {

// Marks a slot that no Save has written on the thread's path.
constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// One list of threads for one position: each instruction at most once, in priority order.
struct ThreadList {
  std::vector<std::uint32_t> pcs;
  // Thread t's slots are caps[t * slots] up to but not including caps[(t + 1) * slots].
  std::vector<std::size_t> caps;  // slots per thread, in the order of pcs
  std::vector<std::uint32_t> seenAt;
  std::uint32_t generation = 0;
  void clear() {
    pcs.clear();
    caps.clear();
    ++generation;
  }
};

}  // namespace

std::optional<WildcardPattern::Match> WildcardPattern::first(std::string_view text,
                                                             std::size_t from, std::size_t lo,
                                                             std::size_t hi) const {
  // hi is clipped to the text and from is raised to lo. An empty range answers nullopt before any
  // work is done.
  hi = std::min(hi, text.size());
  from = std::max(from, lo);
  if (from >= hi) return std::nullopt;
  const std::size_t slots = slots_;
  ThreadList lists[2];
  // The zeros never equal a live generation, because both lists are cleared below, which raises
  // their generation to 1.
  for (ThreadList& l : lists) l.seenAt.assign(program_.size(), 0);
  ThreadList* now = &lists[0];
  ThreadList* next = &lists[1];
  now->clear();
  next->clear();
  std::vector<std::size_t> matched;
  // An explicit stack stands in for recursion. A Save pushes a restore entry beneath its
  // continuation, so once that path is explored caps gets its old value back. The other branch of
  // an earlier Split then sees the slots it had.
  struct Pending {
    std::uint32_t pc;
    std::size_t slot;  // kUnset: follow pc; else restore this slot to `value` (after a Save)
    std::size_t value;
  };
  std::vector<Pending> stack;
  std::vector<std::size_t> caps(slots, kUnset);

  // Follows jumps, splits, saves and assertions from `pc` at `pos`; the threads that wait on a
  // character (or match) join `list` in priority order.
  auto add = [&](ThreadList& list, std::uint32_t start, std::size_t pos) {
    stack.push_back({start, kUnset, 0});
    while (!stack.empty()) {
      const Pending p = stack.back();
      stack.pop_back();
      if (p.slot != kUnset) {
        caps[p.slot] = p.value;
        continue;
      }
      // Each pc is entered at most once per list. This keeps the first, highest-priority arrival,
      // and it also stops a loop around a body that matches nothing, such as "(<){0,}", from
      // cycling.
      if (list.seenAt[p.pc] == list.generation) continue;
      list.seenAt[p.pc] = list.generation;
      const Instruction& in = program_[p.pc];
      switch (in.op) {
        case Op::Jump:
          stack.push_back({in.x, kUnset, 0});
          break;
        case Op::Split:
          // y is pushed first so that x is popped first, and the preferred branch's threads join
          // the list ahead of the other branch's.
          stack.push_back({in.y, kUnset, 0});
          stack.push_back({in.x, kUnset, 0});
          break;
        case Op::Save:
          stack.push_back({0, in.x, caps[in.x]});
          caps[in.x] = pos;
          stack.push_back({p.pc + 1, kUnset, 0});
          break;
        case Op::WordStart:
        case Op::WordEnd: {
          const bool before = pos > 0 && wordChar(text[pos - 1]);
          const bool after = pos < text.size() && wordChar(text[pos]);
          // '<' holds where a word character follows and none precedes, '>' the reverse. Position
          // 0 has nothing before it, and text.size() has nothing after it.
          if (in.op == Op::WordStart ? (after && !before) : (before && !after))
            stack.push_back({p.pc + 1, kUnset, 0});
          break;
        }
        default:
          // Only Byte, Any, Set and Match threads are stored, each with a copy of the slots its
          // path has written.
          list.pcs.push_back(p.pc);
          list.caps.insert(list.caps.end(), caps.begin(), caps.end());
          break;
      }
    }
  };

  // pos runs up to hi itself, so threads that took the last character at hi - 1 can still reach
  // their Match.
  for (std::size_t pos = from;; ++pos) {
    // A new start has the lowest priority, and none once a match is found: the leftmost wins.
    if (matched.empty() && pos < hi) {
      // Reset so that a new start carries no slot values left by an earlier thread's add.
      std::fill(caps.begin(), caps.end(), kUnset);
      add(*now, 0, pos);
    }
    if (now->pcs.empty()) {
      if (!matched.empty() || pos >= hi) break;
      // The add that just failed may have marked pcs as seen, for example a '<' that did not hold.
      // Those marks must not block the start tried at the next position.
      now->clear();  // the next position is a new generation
      continue;
    }
    next->clear();
    for (std::size_t t = 0; t < now->pcs.size(); ++t) {
      const Instruction& in = program_[now->pcs[t]];
      const std::size_t* tc = &now->caps[t * slots];
      if (in.op == Op::Match) {
        if (tc[0] == pos) continue;  // an empty match is no match
        // Threads after this one are dropped for their lower priority. Threads before it have
        // already moved into next and may reach a later Match, which then replaces matched because
        // they are preferred.
        matched.assign(tc, tc + slots);
        break;  // the threads after this one have lower priority
      }
      // At hi no character remains, so only Match instructions can still do anything.
      if (pos >= hi) continue;
      const char c = text[pos];
      bool takes = false;
      if (in.op == Op::Byte) {
        takes = static_cast<unsigned char>(c) == in.byte;
      } else if (in.op == Op::Any) {
        takes = ordinary(c);
      } else if (in.op == Op::Set) {
        takes = sets_[in.x][static_cast<unsigned char>(c)];
      }
      if (!takes) continue;
      // The thread's slots become the working slots, so the Saves its successors run start from
      // this thread's captures.
      std::copy(tc, tc + slots, caps.begin());
      add(*next, now->pcs[t] + 1, pos + 1);
    }
    std::swap(now, next);
    if (pos >= hi) break;
  }
  if (matched.empty()) return std::nullopt;
  Match m;
  m.start = matched[0];
  m.end = matched[1];
  // g < 10 keeps the index inside groups. A group whose Save slots were not both written on the
  // winning path stays nullopt.
  for (std::size_t g = 1; 2 * g + 1 < slots && g < 10; ++g)
    if (matched[2 * g] != kUnset && matched[2 * g + 1] != kUnset)
      m.groups[g] = std::pair{matched[2 * g], matched[2 * g + 1]};
  return m;
}

// Searches forward, starting each new search at the previous match's end and keeping the last
// match found, so matches never overlap. Every match is non-empty, so end passes from each time
// and the loop ends.
std::optional<WildcardPattern::Match> WildcardPattern::last(std::string_view text, std::size_t lo,
                                                            std::size_t before) const {
  std::optional<Match> best;
  std::size_t from = lo;
  while (auto m = first(text, from, lo, before)) {
    from = m->end;
    best = m;
  }
  return best;
}

}  // namespace doc
