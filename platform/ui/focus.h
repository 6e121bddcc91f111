#pragma once
// The focus classes of a window: ENHANCEDFOCUSCLASSTYPE highlights the control with the focus,
// ENTERBYTABCLASS makes Enter move like Tab. Both keep what INIT gave them; a terminal has no
// focus to draw and no keys to move it, so their TAKEEVENT consumes nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// A colour as the platform stores it: red in the low byte, then green, then blue.
constexpr std::int32_t rgb(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

struct FocusSettings {
  int changeColor = 0;
  std::int32_t backgroundColor = 0;
  int useBoldText = 0;
  int excludeDropList = 0;
  std::int32_t backgroundColorRequired = 0;
  int displayBox = 0;
  std::int32_t boxFillColor = 0;
  std::int32_t boxBorderColor = 0;
  int boxSize = 0;
  std::int32_t boxFillColorRequired = 0;
  std::int32_t boxBorderColorRequired = 0;
  int displayIndicator = 0;
  std::int32_t indicatorColor = 0;
  std::string indicatorCharacter;  // Windows-1252
  int indicatorOffset = 0;
  bool operator==(const FocusSettings&) const = default;
};

class EnhancedFocusClassType {
 public:
  void init(const FocusSettings& settings);
  void disableControlType(int type);
  void takeEvent(int event);

  bool initialised() const { return initialised_; }
  const FocusSettings& settings() const { return settings_; }
  const std::vector<int>& disabledControlTypes() const { return disabled_; }

 private:
  FocusSettings settings_;
  std::vector<int> disabled_;
  bool initialised_ = false;
};

class EnterByTabClass {
 public:
  void init(int argument);
  // True when it consumed the event.
  bool takeEvent(int event);

  bool initialised() const { return initialised_; }
  int argument() const { return argument_; }

 private:
  int argument_ = 0;
  bool initialised_ = false;
};

}  // namespace ui
