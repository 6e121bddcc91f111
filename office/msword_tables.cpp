// Tables made from the lines above the insertion point.
#include "office/msword.h"
#include "office/msword_internal.h"

namespace office {

using word_detail::number;

namespace {

// Only exactly 1 asks for the columns to fit their contents.
constexpr std::uint8_t kAutoFit = 1;

}  // namespace

void MSWORDCLASS::CREATETABLE(std::int16_t style, std::int16_t lines, std::uint8_t autoFit) {
  SENDCOMMAND("Application.Selection.MoveUp(5," + number(lines) + ",1)");
  SENDCOMMAND("Application.Selection.ConvertToTable(1,,,," + number(style) + ")");
  if (autoFit == kAutoFit) SENDCOMMAND("Application.Selection.Cells.AutoFit");
  SENDCOMMAND("Application.Selection.MoveDown(5,1)");
}

}  // namespace office
