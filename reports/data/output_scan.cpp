/*
 * Scans OUTPUT in key order from the start, passing to each only the records whose key is not
 * below zero.
 */
#include "reports/data/output_scan.h"

#include "platform/classlib/key_range_scan.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace OUT = tables::OUT;

// The first non-zero component decides: {0, -2, 5} is below zero, {0, 3, -1} is not, and an
// all-zero key is not.
bool belowZero(std::initializer_list<std::int32_t> components) {
  for (const std::int32_t c : components) {
    if (c != 0) return c < 0;
  }
  return false;
}

bool belowZero(tables::OUT::ConstRecord r, int key) {
  // Under K2, LONG1 then SHORT1 decide; under any other key, SHORT1 to SHORT3 do.
  if (key == OUT::K2) return belowZero({OUT::LONG1.get(r), OUT::SHORT1.get(r)});
  return belowZero({OUT::SHORT1.get(r), OUT::SHORT2.get(r), OUT::SHORT3.get(r)});
}

}  // namespace

void scanFromZero(const OutputTable& output, int key,
                  const std::function<void(tables::OUT::ConstRecord)>& each) {
  output->file()->clear();
  classlib::scanKeyRange(output, key, 0, [&] {
    if (!belowZero(output.buffer(), key)) each(output.buffer());
    return classlib::ScanStep::Continue;
  });
}

}  // namespace reports::data
