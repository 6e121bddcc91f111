/*
 * Reads every OUTPUT record from the zero key of K2 onward into one RationVersion row per record,
 * in the scan's order.
 */
#include "reports/data/ration_costing.h"

#include "reports/data/output_scan.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace OUT = tables::OUT;

std::vector<RationVersion> loadRationCosting(const ReportTables& tables) {
  const auto& output = tables.output;
  // The scan reads the file selected by kUseForWork, so the switch must come before it.
  output->useFile(classlib::kUseForWork);
  std::vector<RationVersion> rows;
  scanFromZero(output, OUT::K2, [&](tables::OUT::ConstRecord r) {
    RationVersion row;
    row.date = OUT::LONG1.get(r);
    // Only the first character of STRING2 is kept, and an empty STRING2 gives an empty version.
    row.version = OUT::STRING2.get(r).substr(0, 1);
    row.ration = OUT::SHORT1.get(r);
    row.name = OUT::STRING1.get(r);
    row.production = OUT::LONG2.get(r);
    row.historicCost = OUT::REAL1.get(r);
    row.replacementCost = OUT::REAL2.get(r);
    rows.push_back(std::move(row));
  });
  return rows;
}

}  // namespace reports::data
