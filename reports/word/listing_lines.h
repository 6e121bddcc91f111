#pragma once
// The fixed-width lines of the ingredient and nutrient listings: entries two to a line under a
// bold heading line, and the rows of the ingredient cost list. Each builder gives the text
// without its line end.
#include <string>
#include <string_view>

#include "office/msword.h"
#include "reports/data/ingredient_cost_list.h"
#include "reports/data/ingredient_nutrients.h"
#include "reports/data/nutrient_sources.h"

namespace reports::word {

// The opening lines, the company line followed by an empty line.
void openingLinesWithGap(office::MSWORDCLASS& word, std::string_view auxComplejo,
                         std::string_view auxEmpresa);

// Code without blanks, a blank, the name, a blank, then `rest`.
std::string headingLine(double code, std::string_view name, std::string_view rest);

// 61 characters: code, name, unit, value and the blanks up to the next entry.
std::string nutrientEntry(const data::NutrientValue& n);
// 54 characters: code, name, value and the blanks up to the next entry.
std::string ingredientEntry(const data::IngredientValue& i);

// The cost list's heading and the three pieces of one of its rows (79 characters in all).
std::string costHeading();
std::string costRowStart(const data::IngredientCost& row);   // code, name, class
std::string_view costUnit(const data::IngredientCost& row);  // "Kgs. " or "Tns. "
std::string costRowEnd(const data::IngredientCost& row);     // availability and price

// Sends the entries of a block two to a line, the first right after the heading line, then
// ends the last line and leaves an empty one.
template <typename Entries, typename Entry>
void sendEntries(office::MSWORDCLASS& word, const Entries& entries, Entry entry) {
  int position = 0;
  for (const auto& e : entries) {
    if (++position > 2) {
      position = 1;
      word.SENDTEXT("\r");
    }
    word.SENDTEXT(entry(e));
  }
  word.SENDTEXT("\r\r");
}

}  // namespace reports::word
