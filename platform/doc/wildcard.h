#pragma once
// Pattern search as the word processor's find dialog does it with "use wildcards": `?` one
// character, `*` any run of characters (as few as will do), `[abc]`, `[a-z]`, `[!x]`, `{n}`,
// `{n,}`, `{n,m}` and `@` (one or more) after a character, a set or a group, `<` and `>` the
// start and end of a word, `\` taking the next character as it is, and `( )` groups that a
// replacement names as `\1` to `\9`.
//
// The pattern is compiled into a small program run over the text in one pass (all the ways a
// match can go are followed together), so the time a search takes grows with the text and the
// pattern's size, never exponentially; a pattern whose program would be too large is refused.
// Letters are matched as they are written. `?`, `*` and negated sets never take a paragraph
// mark, a picture or a merge field, so a match stays within one paragraph unless the pattern
// names the mark.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace doc {

class WildcardPattern {
 public:
  // nullopt with `error` saying what is wrong with the pattern.
  static std::optional<WildcardPattern> compile(std::string_view pattern, std::string& error);

  struct Match {
    std::size_t start = 0, end = 0;
    // Groups 1 to 9 (index 0 unused): the span each took, when it took part.
    std::optional<std::pair<std::size_t, std::size_t>> groups[10];
  };
  // The first non-empty match starting at or after `from` that lies within [lo, hi) of `text`;
  // `<` and `>` see the characters around the span too.
  std::optional<Match> first(std::string_view text, std::size_t from, std::size_t lo,
                             std::size_t hi) const;
  // The last of the matches found one after the other from `lo` that ends by `before`.
  std::optional<Match> last(std::string_view text, std::size_t lo, std::size_t before) const;

  enum class Op : std::uint8_t { Byte, Any, Set, Split, Jump, Save, WordStart, WordEnd, Match };
  struct Instruction {
    Op op;
    unsigned char byte = 0;
    std::uint32_t x = 0, y = 0;  // Split: preferred and other target; Jump: x; Save: slot; Set: x
  };

 private:
  std::vector<Instruction> program_;
  std::vector<std::vector<bool>> sets_;
  std::size_t slots_ = 2;
  friend class WildcardCompiler;
};

}  // namespace doc
