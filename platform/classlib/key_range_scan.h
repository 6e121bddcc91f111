#pragma once
// The key-range scan every report uses: from the key value set in the record buffer, read on
// in key order while the records stay in the range, processing each one.
#include <cstdint>
#include <functional>

#include "platform/classlib/file_manager.h"

namespace classlib {

enum class ScanStep { Continue, Stop };

// The caller has cleared the record and set the range values. SET on `key`, then while the
// file has more: NEXT through the access object; a failed NEXT ends the scan; a record that
// `inRange` refuses ends it unprocessed; otherwise `process` runs (and may stop the scan).
// Returns the number of records processed.
std::int64_t scanKeyRange(FileManager& access, int key, const std::function<bool()>& inRange,
                          const std::function<ScanStep()>& process);

// The range is the first `leading` components of `key` as they stand in the buffer now,
// compared as the key compares them; 0 reads the whole table in key order.
std::int64_t scanKeyRange(FileManager& access, int key, int leading,
                          const std::function<ScanStep()>& process);

}  // namespace classlib
