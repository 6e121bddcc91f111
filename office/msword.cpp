#include "office/msword.h"

#include <array>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace office {

namespace {

constexpr std::size_t kQuotedWidth = 255;
constexpr int kSeekMain = 0;
constexpr int kSeekHeader = 9;
constexpr int kSeekFooter = 10;
// From this version on the word processor takes RGB colours; before it, only colour indexes.
constexpr std::int16_t kRgbVersion = 9;

std::string number(std::int64_t value) {
  return text::numberText(value);
}

// How many characters of `text`, from `from`, fit one prepared piece: each character costs
// one place, a double quote two, and a pair is never split.
std::size_t pieceLength(std::string_view text, std::size_t from) {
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

}  // namespace

std::string QUOTEOT(std::string_view source) {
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

void MSWORDCLASS::CREATEDOC() {
  SENDCOMMAND("Documents.Add");
}

std::int32_t MSWORDCLASS::GOTOP() {
  return readNumber("Selection.HomeKey(6)");
}

void MSWORDCLASS::NEWPAGE() {
  SENDCOMMAND("Selection.InsertBreak(" + number(7) + ")");
}

void MSWORDCLASS::PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation) {
  SETPROPERTY("ActiveDocument.PageSetup.PaperSize", number(paperSize));
  SETPROPERTY("ActiveDocument.PageSetup.Orientation", number(orientation));
}

void MSWORDCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                             std::int16_t right) {
  SETPROPERTY("ActiveDocument.PageSetup.TopMargin", number(top));
  SETPROPERTY("ActiveDocument.PageSetup.BottomMargin", number(bottom));
  SETPROPERTY("ActiveDocument.PageSetup.LeftMargin", number(left));
  SETPROPERTY("ActiveDocument.PageSetup.RightMargin", number(right));
}

void MSWORDCLASS::SETDOCUMENTVIEW(std::uint8_t documentView) {
  SETPROPERTY("ActiveWindow.ActivePane.View.Type", number(documentView));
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

}  // namespace office
