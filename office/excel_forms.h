#pragma once
// The spreadsheet's addressing forms, shared by the files that implement MSEXCELCLASS.
#include <cstdint>
#include <string>
#include <string_view>

#include "office/answer.h"
#include "platform/text/number.h"

namespace office::excel_forms {

inline std::string number(std::int64_t value) {
  return text::numberText(value);
}

inline std::string cellForm(std::int32_t row, std::int32_t column) {
  return "Cells(" + number(row) + "," + number(column) + ")";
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
