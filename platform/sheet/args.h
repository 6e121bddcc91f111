#pragma once
// Reading automation arguments and written values the way the spreadsheet converts them:
// texts that hold a number count as that number, "True"/"False" as truth values; anything
// else is a type mismatch (nullopt), which refuses the call.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ole/automation.h"

namespace sheet {

std::optional<double> numberOf(const ole::Value& v);
std::optional<std::int64_t> integerOf(const ole::Value& v);  // whole numbers only
std::optional<bool> truthOf(const ole::Value& v);
// Texts as they are; numbers in plain decimal. Objects are a mismatch.
std::optional<std::string> textOf(const ole::Value& v);

// The argument at `i`, nullopt when missing or empty.
const ole::Value* arg(const ole::Args& args, std::size_t i);
inline bool hasArg(const ole::Args& args, std::size_t i) {
  return arg(args, i) != nullptr;
}

}  // namespace sheet
