#pragma once
// Reports send the same few expressions hundreds of thousands of times with other numbers in
// them ("Cells(8,2).Select", "Cells(9,2).Select"). The cache keeps one parse per shape (the
// text with its plain integer arguments taken out) and fills the new integers into it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ole/expression.h"

namespace ole::expr {

class ShapeCache {
 public:
  // The parse of `text`, or nullptr when it is not a well-formed expression. The chain stays
  // valid until the next call.
  const Chain* parse(std::string_view text);

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Chain chain;
    // The integer arguments the shape's holes fill, in text order, and where their steps keep
    // them as values (nullptr for a step whose values are made at each call).
    std::vector<Argument*> holes;
    std::vector<std::optional<Value>*> holeValues;
    // The shape's texts around its holes: one more than there are holes.
    std::vector<std::string> pieces;
    // The two shapes last asked for right after this one, the latest first.
    std::array<Entry*, 2> next{};
  };
  static constexpr std::size_t kMaxEntries = 512;
  struct ShapeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view shape) const;
  };

  std::unordered_map<std::string, Entry, ShapeHash, std::equal_to<>> entries_;
  // Whether `text` has the entry's shape, filling numbers_ with its holes' integers.
  bool matchShape(std::string_view text, const Entry& e);
  Entry* quickMatch(std::string_view text);
  void remember(Entry* e);

  std::string shape_;
  Entry* last_ = nullptr;
  std::array<Entry*, 8> recent_{};
  std::vector<std::int64_t> numbers_;
  std::optional<Chain> uncached_;
  // Hashes of shapes met once and not kept yet.
  std::array<std::size_t, 256> seenOnce_{};
};

}  // namespace ole::expr
