#pragma once
// The settings of velm.ini that the ingredient and nutrient listings read, from the file at
// `velmIni`.
#include <cstdint>
#include <string>
#include <string_view>

namespace reports::data {

// "selectnut": the nutrient that limits the nutrient sources listing, as a SHORT (the low 16
// bits of the number; a missing key or a text without a number gives 0).
std::int16_t readSelectNutriente(std::string_view velmIni);

// "tipoing" followed by the digit `n`: the label of ingredient type n, empty when missing.
std::string readTipoIng(std::string_view velmIni, int n);

// Whether a nutrient is listed under the choice: below 1 means every nutrient.
inline bool nutrientChosen(std::int16_t selectNutriente, std::int16_t code) {
  return selectNutriente < 1 || code == selectNutriente;
}

}  // namespace reports::data
