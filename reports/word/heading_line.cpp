/*
 * Builds a line by writing each text over blanks from its column counted from 1; a later text
 * overwrites an earlier one where they overlap.
 */
#include "reports/word/heading_line.h"

namespace reports::word {

std::string headingLine(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

}  // namespace reports::word
