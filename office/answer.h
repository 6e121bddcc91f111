#pragma once
// How the automation classes read a control's answer as a number, and how they put a text
// between double quotes.
#include <cstdint>
#include <string>
#include <string_view>

namespace office {

// Leading blanks skipped, an optional minus sign, digits, a decimal point or comma with
// further digits, an optional exponent; whatever follows is ignored and a text that does not
// begin with a number is 0. The whole-number part, sign kept (low 32 bits of it when larger).
std::int32_t answerNumber(std::string_view answer);

// The text between double quotes with every double quote in it doubled, so that no text taken
// from a table or an INI file can end the quoted argument and change the expression.
std::string quoted(std::string_view text);

}  // namespace office
