/*
 * Implements the word processor's quoting helpers and the MSWORDCLASS overrides of the base
 * operations.
 */
#include "office/msword.h"

#include <array>

#include "office/msword_internal.h"

namespace office {

using word_detail::kQuotedWidth;
using word_detail::kRgbVersion;
using word_detail::number;

// Counts how many characters from `from` still fit kQuotedWidth once quoted, each double quote
// costing 2: with a width of 255, 254 plain characters followed by a quote give 254, because the
// quote would bring the total to 256.
std::size_t word_detail::pieceLength(std::string_view text, std::size_t from) {
  std::size_t used = 0;
  std::size_t i = from;
  while (i < text.size()) {
    const std::size_t cost = text[i] == '"' ? 2 : 1;
    if (used + cost > kQuotedWidth) break;
    used += cost;
    ++i;
  }
  return i - from;
}

std::string QUOTEOT(std::string_view source) {
  // The source is cut first, and each doubled quote can push the text past the width, so it is cut
  // again after every insertion; pos then skips the new pair so that the inserted quote is not
  // found again.
  std::string work(source.substr(0, kQuotedWidth));
  std::size_t pos = 0;
  for (;;) {
    const std::size_t quote = pos < work.size() ? work.find('"', pos) : std::string::npos;
    if (quote == std::string::npos) return work;
    work.insert(quote, 1, '"');
    if (work.size() > kQuotedWidth) work.resize(kQuotedWidth);
    pos = quote + 2;
  }
}

std::int32_t wordColorIndex(std::int32_t rgb) {
  static constexpr std::array<std::int32_t, 16> kColors = {
      0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
      0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};
  for (std::size_t i = 0; i < kColors.size(); ++i)
    if (kColors[i] == rgb) return static_cast<std::int32_t>(i + 1);
  return 0;
}

void MSWORDCLASS::START() {
  // The application to create is named before the base START sets the language.
  container().setCreate("Word.Application");
  MSOFFICECLASS::START();
}

std::int32_t MSWORDCLASS::GETALIGNMENT() {
  return readNumber("Selection.ParagraphFormat.Alignment");
}

void MSWORDCLASS::SETALIGNMENT(std::uint8_t justification) {
  SETPROPERTY("Selection.ParagraphFormat.Alignment", number(justification));
}

void MSWORDCLASS::SETFONTCOLOR(std::int32_t fontColor) {
  const std::int32_t index = wordColorIndex(fontColor);
  if (GETVERSION() >= kRgbVersion)
    SETPROPERTY("Selection.Font.Color", number(fontColor));
  else
    SETPROPERTY("Selection.Font.ColorIndex", number(index));
}

}  // namespace office
