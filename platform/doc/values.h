#pragma once
// Reading automation arguments and property values the way the word processor converts them:
// a number from a number or from numeric text, a text from a text or from a number.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ole/automation.h"

namespace doc {

// Numbers, "True"/"False" (-1/0) and texts that are a number and nothing else; nullopt for
// anything else (empty values, objects, "abc").
std::optional<double> numberOf(const ole::Value& value);
// As numberOf, rounded to an integer the way automation rounds (half to even).
std::optional<std::int64_t> integerOf(const ole::Value& value);
// Texts as they are; numbers as plain decimal text; nullopt for empty values and objects.
std::optional<std::string> textOf(const ole::Value& value);

// Argument `i` when the slot is present and filled.
const ole::Value* argument(const ole::Args& args, std::size_t i);

}  // namespace doc
