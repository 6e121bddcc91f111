#pragma once
// The ration versions the formulation program left in OUTPUT for the costing reports, by date
// and, within a date, by ration code.
#include <cstdint>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct RationVersion {
  std::int32_t date = 0;        // OUT:LONG1, day number
  std::string version;          // first character of OUT:STRING2
  std::int16_t ration = 0;      // OUT:SHORT1
  std::string name;             // OUT:STRING1, all 35 characters
  std::int32_t production = 0;  // OUT:LONG2
  double historicCost = 0;      // OUT:REAL1
  double replacementCost = 0;   // OUT:REAL2
};

// Every record from the key value (0, 0) of OUT:K2 to the end: a negative date, or date 0 with
// a negative ration, lies before it; equal keys keep the table's order.
std::vector<RationVersion> loadRationCosting(const ReportTables& tables);

}  // namespace reports::data
