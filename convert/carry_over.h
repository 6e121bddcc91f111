#pragma once
// The carry-over routines of the five programs. Each clears the new record, copies the old
// fields into the fields of the same name, sets what the old layout lacks and copies the memo.
#include "platform/files/table_file.h"

namespace convert {

namespace convert1 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to);  // FORMULAS 1 -> 2
}
namespace convert2 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to);  // FORMULAS 2 -> 3
}
namespace convert3 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to);  // FOR_NUT2 -> FOR_NUT
}
namespace convert4 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to);  // FOR_ING2 -> FOR_ING
}
namespace convert5 {
void ASSIGNRECORD(files::TableFile& from, files::TableFile& to);   // FORMULAS 3 -> 4
void ASSIGNRECORD2(files::TableFile& from, files::TableFile& to);  // INGREDIENTES2 -> ...
void ASSIGNRECORD3(files::TableFile& from, files::TableFile& to);  // ING_NUT2 -> ING_NUT
}  // namespace convert5

}  // namespace convert
