#pragma once
// Creating a missing table when another program may create it at the same moment.
#include "platform/files/table_file.h"

namespace files {

// An empty file in the declared layout only where nothing at all is at the file's name, never
// over a file that another program put there meanwhile: 0 then too, and OPEN finds that file.
// 5 when `file` is open.
void createIfMissing(TableFile& file);

}  // namespace files
