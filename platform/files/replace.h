#pragma once
// Atomic replacement of a table file, and the file-system steps around it.
#include <string>

#include "platform/files/names.h"

namespace files::replace {

// Moves the finished temporary file over the target: sync, stale journal of the target
// removed, rename, folder sync. The caller holds the target's lock exclusively. On failure
// the temporary file is removed and the target is as it was. Driver code, status set.
int commit(const std::string& tempPath, const names::Resolved& target);

// Removes a temporary file and its journal, ignoring errors.
void discard(const std::string& tempPath);

// 0, or errno.
int syncPath(const std::string& path, bool directory);

}  // namespace files::replace
