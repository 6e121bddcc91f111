/*
 * Builds the three window descriptions and registers them under their keys. The two report windows
 * share statusWindow's layout and differ only in caption, picture and the name of the OLE control.
 * focusSettings and initFocus give every window the same highlighting set-up.
 */
#include "app/windows.h"

#include "platform/text/cp1252.h"
#include "platform/ui/window.h"

namespace app {

namespace {

ui::WindowDescription statusWindow(const char* caption, const char* icon, const char* picture) {
  ui::WindowDescription d;
  // Width 150 by 55 with the same font as the main window, so the three windows look alike.
  d.caption = caption;
  d.width = 150;
  d.height = 55;
  d.font = "MS Sans Serif";
  d.fontSize = 8;
  d.icon = icon;
  // The OLE container sits at index 1, which is why registerWindows sets controls[1].name after
  // building the description.
  d.controls = {{kImageControl, "?IMAGE1", ui::ControlKind::Image, picture},
                {kOleControl, "", ui::ControlKind::OleContainer, ""},
                {kBoxControl, "?BOX1", ui::ControlKind::Box, ""},
                {kStringControl, "?STRING1", ui::ControlKind::Text, "Procesando..."}};
  return d;
}

}  // namespace

void registerWindows() {
  ui::WindowDescription main;
  main.caption = "Salidas Office";
  main.width = 150;
  main.height = 55;
  main.font = "MS Sans Serif";
  main.fontSize = 8;
  main.icon = "Velmorin.ico";
  ui::registerWindow(kMainWindowKey, kWindowLabel, main);

  ui::WindowDescription excel = statusWindow("Salida Excel", "excel.ico", "excel.ico");
  excel.controls[1].name = "?SMEXCEL";
  ui::registerWindow(kExcelWindowKey, kWindowLabel, excel);

  ui::WindowDescription word = statusWindow("Salida Word", "excel.ico", "word.ico");
  word.controls[1].name = "?SMWORD";
  ui::registerWindow(kWordWindowKey, kWindowLabel, word);
}

ui::FocusSettings focusSettings() {
  // Light blue serves for both ordinary and required fields, and yellow for both box fills.
  const std::int32_t lightBlue = ui::rgb(189, 222, 255);
  const std::int32_t yellow = ui::rgb(255, 255, 0);
  ui::FocusSettings s;
  s.changeColor = 1;
  s.backgroundColor = lightBlue;
  s.useBoldText = 1;
  s.excludeDropList = 0;
  s.backgroundColorRequired = lightBlue;
  s.displayBox = 0;
  s.boxFillColor = yellow;
  s.boxBorderColor = 0;
  s.boxSize = 2;
  s.boxFillColorRequired = yellow;
  s.boxBorderColorRequired = 0;
  s.displayIndicator = 0;
  s.indicatorColor = ui::rgb(128, 128, 128);
  s.indicatorCharacter = text::ansi("»");
  s.indicatorOffset = 8;
  return s;
}

void initFocus(ui::EnhancedFocusClassType& focus, ui::EnterByTabClass& enterByTab) {
  focus.init(focusSettings());
  focus.disableControlType(21);
  focus.disableControlType(12);
  enterByTab.init(0);
}

}  // namespace app
