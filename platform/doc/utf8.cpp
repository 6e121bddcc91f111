/*
 * Copies each well-formed UTF-8 sequence through unchanged. A byte that starts no valid sequence
 * is replaced by U+FFFD, and decoding resumes at the very next byte.
 */
#include "platform/doc/utf8.h"

namespace doc::utf8 {

std::string wellFormed(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t len = 0;
    char32_t cp = 0, min = 0;
    if (b < 0x80) {
      len = 1, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    // A lead byte that is a stray continuation or 0xF8 to 0xFF leaves len at 0 and fails here, as
    // does a sequence cut off by the end of the input.
    bool ok = len > 0 && i + len <= bytes.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past U+10FFFF and
    // surrogates. Only one byte is consumed, so the bytes after it are tried again as starts.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(bytes.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace doc::utf8
