/*
 * Converts text between Windows-1252 bytes and UTF-8, and offers byte-wise helpers for upper case,
 * fixed width and trimming trailing blanks. toUtf8 maps each byte to a code point through
 * toCodePoint and encodes it with appendUtf8. fromUtf8 decodes and checks each UTF-8 sequence,
 * then maps the code point back through fromCodePoint, writing '?' for anything it cannot place.
 * kHigh is the only shared data, and it is read-only.
 */
#include "platform/text/cp1252.h"

#include <array>
#include <cstdint>

namespace text {
namespace {

// Unicode code points of 0x80..0x9F; the undefined five keep their own number.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
char32_t toCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

// Returns -1 for a code point with no byte. Examples are C1 points not kept in kHigh, surrogates,
// and anything above 0xFF that is not in kHigh.
int fromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Its input comes only from toCodePoint, which stays below 0x10000, so at most three bytes are
// needed. For example, 0xE9 gives 0xC3 then 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string toUtf8(std::string_view ansi) {
  std::string out;
  // This is only a starting capacity; the string grows if more multi-byte characters appear.
  out.reserve(ansi.size() + ansi.size() / 4);
  for (char c : ansi) appendUtf8(out, toCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // A byte matching none of the lead patterns, such as a lone continuation byte, leaves len at 0
    // and becomes '?'.
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    // The minimum rejects overlong forms. For example, C0 80 decodes to 0, which is below 0x80, so
    // it gives '?'; the 80 that follows then gives a second '?'.
    if (!ok || cp < min || cp > 0x10FFFF) {
      out.push_back('?');
      ++i;  // resynchronise on the next byte
      continue;
    }
    const int ansiByte = fromCodePoint(cp);
    out.push_back(ansiByte < 0 ? '?' : static_cast<char>(ansiByte));
    i += len;
  }
  return out;
}

char upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  // Bytes below 0xE0, such as 0xDF, are left unchanged.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

// For example, ("abcdef", 3) gives "abc", and ("abc", 5) gives "abc  ".
std::string fixed(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Returns a view into s, so s must outlive the result. An empty or all-blank text gives an empty
// view.
std::string_view clip(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace text
