#pragma once
// What stands at a table's name, checked before anything opens it: opening a FIFO would block,
// and a link whose target is missing must not be taken for a missing table (creating one would
// replace the link).
#include <string>

#include "platform/files/names.h"

namespace files::entry {

// 0 when the name is a regular file (links followed); 2 when nothing is there; else 90 with a
// text that says what is there instead. Status set.
int requireRegular(const names::Resolved& at);

// Whether the user may write the file: a file without any write permission bit counts as
// read-only for everyone, as a read-only file would on the original platform.
bool mayWrite(const std::string& path);

// The file that replacing `at` must replace: a link's final target, in the target's folder
// (so the link stays and everyone who shares the target sees the new file).
names::Resolved replacementTarget(const names::Resolved& at);

}  // namespace files::entry
