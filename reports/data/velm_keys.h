#pragma once
// The settings of velm.ini that the ingredient and nutrient listings read.
#include <cstdint>
#include <string>

namespace reports::data {

// "selectnut": the nutrient that limits the nutrient sources listing, as a SHORT (the low 16
// bits of the number; a missing key or a text without a number gives 0).
std::int16_t readSelectNutriente();

// "tipoing" followed by the digit `n`: the label of ingredient type n, empty when missing.
std::string readTipoIng(int n);

// Whether a nutrient is listed under the choice: below 1 means every nutrient.
inline bool nutrientChosen(std::int16_t selectNutriente, std::int16_t code) {
  return selectNutriente < 1 || code == selectNutriente;
}

}  // namespace reports::data
