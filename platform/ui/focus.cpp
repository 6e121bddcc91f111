/*
 * Holds what INIT passes to the two focus classes; their TAKEEVENT methods do nothing.
 */
#include "platform/ui/focus.h"

#include <algorithm>

namespace ui {

// A repeated init also drops every earlier disableControlType.
void EnhancedFocusClassType::init(const FocusSettings& settings) {
  settings_ = settings;
  disabled_.clear();
  initialised_ = true;
}

// Duplicates are ignored, and first-call order is kept.
void EnhancedFocusClassType::disableControlType(int type) {
  if (std::find(disabled_.begin(), disabled_.end(), type) == disabled_.end()) {
    disabled_.push_back(type);
  }
}

void EnhancedFocusClassType::takeEvent(int) {}

void EnterByTabClass::init(int argument) {
  argument_ = argument;
  initialised_ = true;
}

bool EnterByTabClass::takeEvent(int) {
  return false;
}

}  // namespace ui
