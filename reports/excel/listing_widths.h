#pragma once
// The column widths of the two nutrient listings, in the order the routines set them. Kept here
// once: the routines set them and the checks of what they write read them from here.
#include <cstdint>
#include <utility>

namespace reports::excel {

using ColumnWidth = std::pair<const char*, std::int32_t>;

// Ingredient nutrients: three blocks of code, name, value and unit.
inline constexpr ColumnWidth kIngredientNutrientsWidths[] = {
    {"B", 20}, {"F", 20}, {"J", 20}, {"D", 5},  {"H", 5},  {"L", 5},
    {"A", 4},  {"E", 4},  {"I", 4},  {"C", 14}, {"G", 14}, {"K", 14}};

// Nutrient sources: three blocks of name, code and value.
inline constexpr ColumnWidth kNutrientSourcesWidths[] = {
    {"B", 20}, {"E", 20}, {"H", 20}, {"A", 6}, {"D", 6}, {"G", 6}, {"C", 14}, {"F", 14}, {"I", 14}};

}  // namespace reports::excel
