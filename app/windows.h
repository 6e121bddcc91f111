#pragma once
// The program's windows: their compiled descriptions, registered under their module keys, and
// the focus set-up every one of them makes in its INIT.
#include <string_view>

#include "platform/ui/focus.h"

namespace app {

inline constexpr std::string_view kMainWindowKey = "orvex01$orvex001";   // "Salidas Office"
inline constexpr std::string_view kExcelWindowKey = "orvex01$orvex002";  // "Salida Excel"
inline constexpr std::string_view kWordWindowKey = "orvex01$orvex003";   // "Salida Word"
inline constexpr std::string_view kWindowLabel = "P1$WINDOW";

// Controls of the two report windows.
inline constexpr int kImageControl = 1;
inline constexpr int kOleControl = 2;
inline constexpr int kBoxControl = 3;
inline constexpr int kStringControl = 4;

// Registers the three descriptions; calling it again changes nothing.
void registerWindows();

// ENHANCEDFOCUSCLASSTYPE.INIT's arguments of every window of the program.
ui::FocusSettings focusSettings();
// The focus set-up of a window's INIT: the highlighting with focusSettings(), control types 21
// and 12 left out of it, Enter moving like Tab (argument 0).
void initFocus(ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab);

}  // namespace app
