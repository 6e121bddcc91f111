#pragma once
// The migration engine: each table of a program is read from its own file in the old layout,
// carried over record by record into CONV0001 in the new layout, and CONV0001 is then copied
// over the table's file. Every failure ends the run with its message; the table's file is only
// ever replaced whole, by a finished CONV0001 whose keys were built.
#include <cstdint>
#include <functional>
#include <string>

#include "convert/program.h"
#include "platform/ui/window.h"

namespace convert {

// Points of the run a test can stop at (see crash_hook.h).
enum class Checkpoint {
  Opened,   // the old file is open
  Created,  // CONV0001 is created and open
  Record,   // a record was appended
  Flushed,  // both files left stream mode
  Built,    // CONV0001's keys are built
  Closed,   // both files are closed
  Copied,   // CONV0001 replaced the table's file
  Removed,  // CONV0001 is deleted
  Passed,   // a table already converted was passed over
};

class Migration {
 public:
  // `progress` is the program's window "Converting File" (see progress.h); the run leaves the
  // last table's window open, for the program's end to close.
  explicit Migration(ui::Window& progress);

  // Runs every table of the program in its order. 0 when each one ended in its new layout,
  // else 1 (the run stopped at the first failure, after its message; a CONV0001 that could not
  // be deleted is reported and the run goes on).
  int run(const ProgramDef& program);

  // The module's globals.
  std::string SOURCENAME;
  std::string TARGETNAME;
  std::int32_t COUNT = 0;

  // 0 when the last file statement worked; else shows "Error: " and its text in a message box
  // and returns the code.
  int CHECKERROR();

  void setCheckpoint(std::function<void(Checkpoint)> hook) { checkpoint_ = std::move(hook); }

 private:
  enum class Outcome { Converted, ConvertedLeftover, Passed, Stopped };
  Outcome convertTable(const TableStep& step, bool passConverted);
  bool alreadyConverted(const TableStep& step);
  void reach(Checkpoint c) {
    if (checkpoint_) checkpoint_(c);
  }

  ui::Window& progress_;
  std::string caption_;
  std::function<void(Checkpoint)> checkpoint_;
};

}  // namespace convert
