#pragma once
// What the formulation program left in OUTPUT for the usage-change reports: every ration's
// cost and production now and before, and per ingredient type the ingredients' consumption,
// cost and price now and before with both differences.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

struct UsageRation {
  std::int16_t code = 0;  // OUT:SHORT2
  std::string name;       // OUT:STRING1, all 35 characters
  std::int32_t date = 0;  // OUT:LONG1, day number
  std::string version;    // first character of OUT:STRING2
  double costNow = 0;     // OUT:REAL1
  double costBefore = 0;  // OUT:REAL3
  double prodNow = 0;     // OUT:REAL2
  double prodBefore = 0;  // OUT:REAL4
};

struct UsageIngredient {
  std::int16_t code = 0;   // OUT:SHORT2
  std::string name;        // OUT:STRING1, all 35 characters
  double useNow = 0;       // OUT:REAL1, consumption
  double useBefore = 0;    // OUT:REAL3
  double useChange = 0;    // now - before
  double costNow = 0;      // OUT:REAL2
  double costBefore = 0;   // OUT:REAL4
  double costChange = 0;   // now - before
  double priceNow = 0;     // OUT:REAL6
  double priceBefore = 0;  // OUT:REAL7
};

// One ingredient type (1 to 6): records of kind type + 1.
struct UsageTypeBlock {
  int type = 0;
  std::string label;  // "tipoing<type>" of the INI file as read, empty when missing
  std::vector<UsageIngredient> rows;
};

struct UsageChange {
  std::vector<UsageRation> rations;  // kind 1, in code order
  std::array<UsageTypeBlock, 6> types;
};

inline constexpr int kIngredientTypes = 6;

// Reads the rations, then the six types in order, each type's label read from `iniFile` just
// before its records.
UsageChange loadUsageChange(const ReportTables& tables, std::string_view iniFile);

}  // namespace reports::data
