// Typing: text, page breaks, header and footer, the cursor's return to the top, proofing.
#include "office/msword.h"
#include "office/msword_internal.h"
#include "platform/text/cp1252.h"

namespace office {

using word_detail::kSeekFooter;
using word_detail::kSeekHeader;
using word_detail::kSeekMain;
using word_detail::number;
using word_detail::pieceLength;

std::int32_t MSWORDCLASS::GOTOP() {
  return readNumber("Selection.HomeKey(6)");
}

void MSWORDCLASS::NEWPAGE() {
  SENDCOMMAND("Selection.InsertBreak(" + number(7) + ")");
}

// A text that QUOTEOT would cut goes in pieces that each fit whole, so every character is
// typed and a doubled quote is never split into a lone one.
void MSWORDCLASS::SENDTEXT(std::string_view text) {
  std::size_t from = 0;
  do {
    const std::size_t length = pieceLength(text, from);
    SENDCOMMAND("Selection.TypeText(\"" + QUOTEOT(text.substr(from, length)) + "\")");
    from += length;
  } while (from < text.size());
}

void MSWORDCLASS::SETHEADER(std::string_view text, std::uint8_t justification,
                            std::string_view fontName, std::int16_t fontSize, std::uint8_t bold,
                            std::uint8_t italic, std::int32_t fontColor) {
  headerOrFooter(kSeekHeader, text, justification, fontName, fontSize, bold, italic, fontColor);
}

void MSWORDCLASS::SETFOOTER(std::string_view text, std::uint8_t justification,
                            std::string_view fontName, std::int16_t fontSize, std::uint8_t bold,
                            std::uint8_t italic, std::int32_t fontColor) {
  headerOrFooter(kSeekFooter, text, justification, fontName, fontSize, bold, italic, fontColor);
}

void MSWORDCLASS::headerOrFooter(int seekView, std::string_view text, std::uint8_t justification,
                                 std::string_view fontName, std::int16_t fontSize,
                                 std::uint8_t bold, std::uint8_t italic, std::int32_t fontColor) {
  SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(seekView));
  if (!text::clip(fontName).empty()) SETFONT(fontName);
  if (fontSize != 0) SETFONTSIZE(fontSize);
  SETBOLD(bold);
  SETITALIC(italic);
  SETFONTCOLOR(fontColor);
  if (justification != 0) SETALIGNMENT(justification);
  SENDTEXT(text);
  SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(kSeekMain));
}

void MSWORDCLASS::CHECKSPELLING() {
  SENDCOMMAND("ActiveDocument.CheckSpelling");
}

void MSWORDCLASS::CHECKGRAMMAR() {
  SENDCOMMAND("ActiveDocument.CheckGrammar");
}

}  // namespace office
