#pragma once
// The spreadsheet's addressing forms, shared by the files that implement MSEXCELCLASS.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "office/answer.h"
#include "platform/text/number.h"

namespace office::excel_forms {

inline std::string number(std::int64_t value) {
  return text::numberText(value);
}

inline void appendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// "Cells(row,column)" and a member, in a buffer of its own: a report writes a cell address for
// nearly every call it makes.
class CellForm {
 public:
  template <std::size_t N>
  CellForm(std::int32_t row, std::int32_t column, const char (&member)[N]) {
    static_assert(N <= sizeof chars_ - kAddressWidth, "member too long for a cell form");
    char* out = chars_;
    out = std::copy_n("Cells(", 6, out);
    out = std::to_chars(out, chars_ + sizeof chars_, row).ptr;
    *out++ = ',';
    out = std::to_chars(out, chars_ + sizeof chars_, column).ptr;
    *out++ = ')';
    out = std::copy_n(member, N - 1, out);
    size_ = static_cast<std::size_t>(out - chars_);
  }
  operator std::string_view() const { return {chars_, size_}; }

 private:
  // "Cells(", two numbers of up to 11 characters, "," and ")".
  static constexpr std::size_t kAddressWidth = 6 + 11 + 1 + 11 + 1;
  char chars_[kAddressWidth + 32];
  std::size_t size_ = 0;
};

template <std::size_t N>
inline CellForm cellForm(std::int32_t row, std::int32_t column, const char (&member)[N]) {
  return CellForm(row, column, member);
}

inline std::string rangeForm(std::string_view range) {
  return "Range(" + quoted(range) + ")";
}

inline std::string columnForm(std::string_view letters) {
  return "Columns(" + quoted(letters) + ")";
}

inline std::string columnForm(std::int32_t column) {
  return "Columns(" + number(column) + ")";
}

inline std::string rowForm(std::int32_t row) {
  return "Rows(" + number(row) + ")";
}

}  // namespace office::excel_forms
