#pragma once
// Underline style numbers of the automation interface and their names in the document file.
namespace doc {

// nullptr for a number the interface does not know; "none" for 0.
const char* underlineName(int style);

}  // namespace doc
