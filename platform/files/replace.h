#pragma once
// Atomic replacement of a table file, and the file-system steps around it.
#include <string>

#include "platform/files/names.h"

namespace files::replace {

// Moves the finished temporary file over the target: sync, stale journal of the target
// removed, rename, folder sync. The caller holds the target's lock exclusively. On failure
// the temporary file is removed and the target is as it was. Driver code, status set.
int commit(const std::string& tempPath, const names::Resolved& target);

// Like commit, but never over an existing file (nor a link) at the target's name: answers 0
// and sets `appeared` when something got there first, the temporary file then removed.
int commitNew(const std::string& tempPath, const names::Resolved& target, bool& appeared);

// Gives the finished temporary file the target's permissions, owner and group, so a replacement
// keeps who may use the table. An owner this process may not give is left as it is.
int keepAttributes(const std::string& tempPath, const std::string& targetPath);

// Creates the empty temporary file at `tempPath`, readable by nobody else yet; 0, or errno.
int reserve(const std::string& tempPath);

// Removes a temporary file and its journal, ignoring errors.
void discard(const std::string& tempPath);

// 0, or errno.
int syncPath(const std::string& path, bool directory);

}  // namespace files::replace
