#pragma once
// The document model holds its texts as UTF-8, so that nothing a user's document holds is
// narrowed; positions count characters, as the automation interface counts them.
#include <cstddef>
#include <string>
#include <string_view>

namespace doc::utf8 {

inline bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters in well-formed UTF-8.
inline std::size_t chars(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += continuation(c) ? 0 : 1;
  return n;
}

// The byte offset of character `index` (the size when it is past the end).
inline std::size_t byteOf(std::string_view s, std::size_t index) {
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if (continuation(s[i])) continue;
    if (index == 0) return i;
    --index;
  }
  return s.size();
}

// The bytes as well-formed UTF-8: each byte of a malformed sequence becomes U+FFFD, so that
// every character of the model is one character of the texts it answers with.
std::string wellFormed(std::string_view bytes);

}  // namespace doc::utf8
