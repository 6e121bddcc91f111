#pragma once
// The tables whose open failed during a run (each failure was reported when it happened): a run
// that could not open a table it needed says so in its exit status.
#include <string>
#include <vector>

namespace classlib {

// True the first time `label` fails in the run: only then is the failure shown.
bool noteNotOpened(const std::string& label);
// Labels in the order they first failed, each once.
std::vector<std::string> tablesNotOpened();
void clearTablesNotOpened();

}  // namespace classlib
