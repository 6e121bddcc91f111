#pragma once
// The texts of a sheet's cells, each kept once: a report repeats the same names and headings
// in thousands of cells, and a cell holds only the index of its text.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sheet {

class TextPool {
 public:
  std::uint32_t intern(std::string_view s);
  const std::string& get(std::uint32_t index) const { return texts_[index]; }
  std::size_t size() const { return texts_.size(); }

 private:
  std::deque<std::string> texts_;  // a deque: the index keys view texts that never move
  std::unordered_map<std::string_view, std::uint32_t> index_;
};

}  // namespace sheet
