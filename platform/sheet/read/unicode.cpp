/*
 * Converts UTF-16 text to Windows-1252 by way of UTF-8. Units are paired into code points,
 * appendUtf8 encodes them, and the UTF-8 result is handed to text::fromUtf8.
 */
#include "platform/sheet/read/unicode.h"

#include "platform/text/cp1252.h"

namespace sheetread {

void appendUtf8(std::string& out, char32_t cp) {
  // Values past U+10FFFF and lone surrogates cannot be encoded, so they become U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf16ToAnsi(std::u16string_view units) {
  std::string utf8;
  utf8.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // A high unit and the low unit after it combine: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600.
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    appendUtf8(utf8, u);
  }
  return text::fromUtf8(utf8);
}

}  // namespace sheetread
