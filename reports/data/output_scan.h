#pragma once
// How the OUTPUT reports read their table: from the key value zero of OUT:K1 or OUT:K2 on.
#include <functional>

#include "platform/classlib/file_manager.h"
#include "platform/files/fields.h"
#include "reports/data/report_tables.h"

namespace reports::data {

// Every record of `key` (OUT:K1 or OUT:K2) from the key value zero to the end, in key order.
// A record whose key lies below zero (its first non-zero component negative) comes before
// the starting position and is not read; the driver's SET on an all-zero value starts at the
// first entry, so those records are passed over here.
void scanFromZero(const OutputTable& output, int key,
                  const std::function<void(tables::OUT::ConstRecord)>& each);

}  // namespace reports::data
