#pragma once
// The solutions of up to five rations side by side, as the formulation program left them in
// OUTPUT: ingredient and nutrient figures per ration with their averages, the rations' costs,
// and the ration names that head each block.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/data/report_tables.h"

namespace reports::data {

inline constexpr std::size_t kGroupedRations = 5;

// OUT:STRING1 to OUT:STRING5 of one record (35, 35, 35, 60 and 60 characters); blank when
// there is no such record.
using RationNames = std::array<std::string, kGroupedRations>;

struct GroupedRow {
  std::int16_t code = 0;  // OUT:SHORT2
  std::string name;       // ING:NOMBRE or NUT:NOMBRE, 25 characters, blank when not found
  std::array<double, kGroupedRations> values{};  // OUT:REAL1 to OUT:REAL5
  double average = 0;                            // OUT:REAL6
};

struct GroupedSolutions {
  // The first record in OUT:K1 order heads the ingredient block, the last one the nutrient
  // block, whatever their kinds.
  RationNames firstNames;
  RationNames lastNames;
  std::vector<GroupedRow> ingredients;  // kind 1
  std::vector<GroupedRow> nutrients;    // kind 2
  // OUT:REAL7 to OUT:REAL11 of the last ingredient record, 0 when there is none.
  std::array<double, kGroupedRations> costs{};
  // Sums of the ingredient figures per ration.
  std::array<double, kGroupedRations> totals{};
};

// Ingredient names are looked up in complex `complex`.
GroupedSolutions loadGroupedSolutions(const ReportTables& tables, std::int16_t complex);

}  // namespace reports::data
