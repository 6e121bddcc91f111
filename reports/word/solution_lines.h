#pragma once
// The fixed-width lines of the solution document, without their line ends. Each field keeps
// its picture's width, so the columns line up in the fixed-width body font.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reports/data/solution.h"

namespace reports::word {

// "Ración: " with the formula's code, its name without trailing blanks and the date.
std::string rationLine(std::int16_t codigo, std::string_view nombre, std::int64_t day);
std::string batchLine(std::int16_t batch);

// The column headings of the ingredient table in the six pieces they are typed in; the
// switched pieces are blanks of the same width when their option is off.
std::array<std::string, 6> ingredientHeading(bool kilos, bool precios, bool preciosSombra);
// The headings of the rejected and nutrient tables.
std::string rejectedHeading();
std::string nutrientHeading();

// An ingredient line (blank fields where they are 0).
std::string ingredientLine(const data::IngredientRow& row);
std::string totalsLine(double totalPercent, double totalKilos, double totalCost);
// The dry-matter line. A figure that could not be worked out (nothing to divide by) is
// nullopt and prints blank.
std::string dryMatterLine(const data::DryMatterTotals& totals, double base);
std::string rejectedLine(const data::IngredientRow& row);
std::string nutrientLine(const data::NutrientRow& row);

}  // namespace reports::word
