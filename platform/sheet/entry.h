#pragma once
// Entering a text into a cell the way the spreadsheet takes typed input.
#include <string_view>

#include "platform/sheet/model.h"

namespace sheet {

enum class Notation { A1, R1C1 };

// "" empties the cell; "=..." is a formula in the given notation (R1C1 is converted to A1
// relative to the cell); a plain number text is a number; TRUE/FALSE a truth value; an error
// text ("#N/A") that error; a leading apostrophe marks text; anything else is text as given,
// trailing blanks included. False, with the cell unchanged, for a formula that is not well
// formed.
bool enterTyped(Worksheet& ws, int row, int col, std::string_view input, Notation notation);

// What the cell holds written back as input: "=" and the formula (in the given notation), or
// the constant ("" for an empty cell).
std::string formulaText(const Worksheet& ws, int row, int col, Notation notation);

}  // namespace sheet
