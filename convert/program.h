#pragma once
// What one migration program converts: its tables in order, each with the layout it reads, the
// layout it writes and the routine that carries a record over.
#include <span>
#include <string_view>

#include "platform/files/layout.h"
#include "platform/files/table_file.h"

namespace convert {

// Fills the new record (and memo) from the old one just read.
using CarryOver = void (*)(files::TableFile& from, files::TableFile& to);

struct TableStep {
  std::string_view fileName;  // the table's own file, "FORMULAS.TPS"
  const files::Layout& (*oldLayout)();
  const files::Layout& (*newLayout)();
  CarryOver assign;
};

struct ProgramDef {
  std::string_view name;  // "convert5"; also the caption of its message boxes
  std::span<const TableStep> tables;
  // A table already in its new layout is reported and passed over rather than refused, so a
  // run that stopped part-way can be finished by running the program again.
  bool passConverted;
};

// convert1 .. convert5; nullptr for any other number.
const ProgramDef* program(int number);

}  // namespace convert
