#pragma once
// Reports send the same few expressions hundreds of thousands of times with other numbers in
// them ("Cells(8,2).Select", "Cells(9,2).Select"). The cache keeps one parse per shape (the
// text with its plain integer arguments taken out) and fills the new integers into it.
#include <cstdint>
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
    // The integer arguments the shape's holes fill, in text order.
    std::vector<Argument*> holes;
  };
  static constexpr std::size_t kMaxEntries = 512;

  std::unordered_map<std::string, Entry> entries_;
  std::string shape_;
  std::vector<std::int64_t> numbers_;
  std::optional<Chain> uncached_;
};

}  // namespace ole::expr
