#pragma once
// Column headings of the fixed-width lines: each text starts at its own character column.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace reports::word {

// Blanks with each text placed from its column (counted from 1), in the order given; the line
// ends after the last text.
std::string headingLine(std::initializer_list<std::pair<int, std::string_view>> texts);

}  // namespace reports::word
