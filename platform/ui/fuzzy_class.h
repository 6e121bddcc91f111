#pragma once
// FUZZYCLASS: the fuzzy text matcher of the class library. The program initialises it, sets
// two options and kills it; nothing here matches texts.
#include <map>

namespace ui {

class FuzzyClass {
 public:
  void init();
  void setOption(int option, int value);
  // The option's value, 0 when never set.
  int option(int option) const;
  void kill();
  bool initialised() const { return initialised_; }

 private:
  std::map<int, int> options_;
  bool initialised_ = false;
};

}  // namespace ui
