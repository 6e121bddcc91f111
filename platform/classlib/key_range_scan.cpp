/*
 * Reads a table forward in key order from the key value in the record buffer. The scan stops at
 * the first failed read, at the first record outside the range, or when the processing step asks
 * it to stop.
 */
#include "platform/classlib/key_range_scan.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/field_ref.h"

namespace classlib {

std::int64_t scanKeyRange(FileManager& access, int key, const std::function<bool()>& inRange,
                          const std::function<ScanStep()>& process) {
  files::TableFile& file = *access.file();
  file.setKey(key);
  std::int64_t processed = 0;
  while (!file.eof()) {
    if (access.next() != kLevelBenign) break;
    // The out-of-range record has already been read into the buffer and stays there, uncounted.
    if (!inRange()) break;
    ++processed;
    if (process() == ScanStep::Stop) break;
  }
  return processed;
}

std::int64_t scanKeyRange(FileManager& access, int key, int leading,
                          const std::function<ScanStep()>& process) {
  const files::TableFile& file = *access.file();
  const files::Layout& layout = file.layout();
  const files::KeyDecl& decl = layout.keys.at(static_cast<std::size_t>(key));
  std::vector<FieldRef> fields;
  // leading is clamped to the range 0 to the number of components. With 0 the field list is empty,
  // all_of is true, and the whole table is read.
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(leading, 0)), decl.components.size());
  for (std::size_t i = 0; i < n; ++i) {
    fields.push_back(
        FieldRef::of(layout.fields.at(static_cast<std::size_t>(decl.components[i].field))));
  }
  // Copied before the first NEXT, because each read overwrites the buffer that holds the range
  // values.
  const files::RecordBytes range = access.buffer();
  return scanKeyRange(
      access, key,
      [&] {
        return std::all_of(fields.begin(), fields.end(), [&](const FieldRef& f) {
          return sameKeyValue(f, access.buffer(), f, range);
        });
      },
      process);
}

}  // namespace classlib
