#pragma once
// Number format codes as cells carry them: "" stands for General.
#include <string>
#include <string_view>

namespace sheetread {

// The code of a built-in format id that means the same everywhere; "" for General and for
// the ids whose code depends on the reader's locale or that are not known.
std::string builtInNumberFormat(int id);

// A code as a file writes it, with "General" (in any case) given as "".
std::string numberFormatCode(std::string_view code);

}  // namespace sheetread
