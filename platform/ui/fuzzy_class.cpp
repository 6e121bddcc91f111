/*
 * Keeps FUZZYCLASS options in a map. init and kill both clear it, and only kill marks the object
 * uninitialised.
 */
#include "platform/ui/fuzzy_class.h"

namespace ui {

void FuzzyClass::init() {
  options_.clear();
  initialised_ = true;
}

void FuzzyClass::setOption(int option, int value) {
  // Overwrites any earlier value, and works even before init.
  options_[option] = value;
}

int FuzzyClass::option(int option) const {
  const auto it = options_.find(option);
  return it == options_.end() ? 0 : it->second;
}

void FuzzyClass::kill() {
  options_.clear();
  initialised_ = false;
}

}  // namespace ui
