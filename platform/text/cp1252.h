#pragma once
// Windows-1252 text: the program keeps every text as Windows-1252 bytes and converts to UTF-8
// only at the edges (files written for office software, the terminal, values read back).
#include <string>
#include <string_view>

namespace text {

// Windows-1252 bytes to UTF-8. The five bytes that Windows-1252 leaves undefined map to the
// C1 control of the same number, as Windows does.
std::string toUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character Windows-1252 cannot hold, and any malformed sequence,
// becomes "?".
std::string fromUtf8(std::string_view utf8);

// Source literals are UTF-8; every literal that carries a non-ASCII letter goes through here.
inline std::string ansi(std::string_view utf8Literal) { return fromUtf8(utf8Literal); }

// Upper case by the Windows-1252 table: a-z, 0xE0-0xFE except 0xF7 minus 0x20; 0x9A->0x8A,
// 0x9C->0x8C, 0x9E->0x8E, 0xFF->0x9F. The same table orders keys, so it never changes.
char upper(char c);
std::string upper(std::string_view s);

// Fixed-width assignment: cut to width, or pad with blanks.
std::string fixed(std::string_view s, std::size_t width);

// CLIP: the text without its trailing blanks.
std::string_view clip(std::string_view s);

}  // namespace text
