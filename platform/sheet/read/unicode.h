#pragma once
// Cell texts come as UTF-16 units (or their one-byte compressed form) and leave as
// Windows-1252.
#include <string>
#include <string_view>

namespace sheetread {

// UTF-16 units to Windows-1252; an unpaired surrogate and anything Windows-1252 lacks
// become "?".
std::string utf16ToAnsi(std::u16string_view units);

void appendUtf8(std::string& out, char32_t cp);

}  // namespace sheetread
