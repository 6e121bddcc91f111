/*
 * Turns the number format ids and codes of a workbook into the codes that cells carry, with "" for
 * General.
 */
#include "platform/sheet/read/number_formats.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace sheetread {

std::string builtInNumberFormat(int id) {
  static constexpr std::pair<int, const char*> kCodes[] = {
      {1, "0"},
      {2, "0.00"},
      {3, "#,##0"},
      {4, "#,##0.00"},
      {9, "0%"},
      {10, "0.00%"},
      {11, "0.00E+00"},
      {12, "# ?/?"},
      {13, "# ?\?/?\?"},
      {14, "mm-dd-yy"},
      {15, "d-mmm-yy"},
      {16, "d-mmm"},
      {17, "mmm-yy"},
      {18, "h:mm AM/PM"},
      {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},
      {21, "h:mm:ss"},
      {22, "m/d/yy h:mm"},
      {37, "#,##0 ;(#,##0)"},
      {38, "#,##0 ;[Red](#,##0)"},
      {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"},
      {45, "mm:ss"},
      {46, "[h]:mm:ss"},
      {47, "mmss.0"},
      {48, "##0.0E+0"},
      {49, "@"},
  };
  // Ids missing from the table, such as 0 and 5 to 8, fall through to "".
  for (const auto& [known, code] : kCodes)
    if (known == id) return code;
  return "";
}

std::string numberFormatCode(std::string_view code) {
  constexpr std::string_view kGeneral = "general";
  // Only code is lowered, because kGeneral is already lower case. So "GENERAL" and "General" both
  // give "", while "General " with a trailing space is longer and is kept as written.
  const bool general = code.size() == kGeneral.size() &&
                       std::equal(code.begin(), code.end(), kGeneral.begin(), [](char a, char b) {
                         return std::tolower(static_cast<unsigned char>(a)) == b;
                       });
  return general ? "" : std::string(code);
}

}  // namespace sheetread
