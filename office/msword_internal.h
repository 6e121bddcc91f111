#pragma once
// What the MSWORDCLASS files share and nobody else needs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/number.h"

namespace office::word_detail {

constexpr std::size_t kQuotedWidth = 255;
constexpr int kSeekMain = 0;
constexpr int kSeekHeader = 9;
constexpr int kSeekFooter = 10;
// From this version on the word processor takes RGB colours; before it, only colour indexes.
constexpr std::int16_t kRgbVersion = 9;

inline std::string number(std::int64_t value) {
  return text::numberText(value);
}

// How many characters of `text`, from `from`, fit one prepared piece: each character costs
// one place, a double quote two, and a pair is never split.
std::size_t pieceLength(std::string_view text, std::size_t from);

}  // namespace office::word_detail
