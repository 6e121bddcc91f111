#pragma once
// Temporary files that a replacement leaves behind when its program is killed can be as big as
// the table; the next run removes them.
#include <string>

namespace files {

// Removes from `folder` the temporary files of table replacements (and their journals) whose
// creating process is gone. Answers how many were removed; errors are ignored.
int removeStaleTemporaries(const std::string& folder = ".");

}  // namespace files
