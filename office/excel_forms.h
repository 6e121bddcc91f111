#pragma once
// The spreadsheet's addressing forms, shared by the files that implement MSEXCELCLASS.
#include <charconv>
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

// Built in one piece: a report writes a cell address for nearly every call it makes.
inline std::string cellForm(std::int32_t row, std::int32_t column, std::string_view member = {}) {
  std::string out;
  out.reserve(32 + member.size());
  out += "Cells(";
  appendNumber(out, row);
  out += ',';
  appendNumber(out, column);
  out += ')';
  out += member;
  return out;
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
