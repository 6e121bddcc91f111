#pragma once
// The OUTPUT tables the comparison and costing reports are run on end to end, one per report
// pair, and the run of the built program over them.
#include <string>
#include <utility>
#include <vector>

#include "tools/data_set.h"

namespace e2e {

inline constexpr const char* kOutputComplex = "Planta Norte";
inline constexpr const char* kOutputCompany = "Agro Sur S.A.";

std::vector<demo::OutputRecord> usageChangeOutput();
std::vector<std::pair<std::string, std::string>> usageChangeLabels();
std::vector<demo::OutputRecord> rationCostingOutput();
std::vector<demo::OutputRecord> groupedSolutionsOutput();
std::vector<demo::OutputRecord> weightedCostOutput();

// A 35-character ration name and a 30-character ingredient name (Windows-1252).
std::string longRationName();
std::string longIngredientName();

// Day numbers of the dates the fixtures use.
int march15();
int january10();

// Writes the tables (complex 1 with its ingredients and nutrients), OUTPUT and velm.ini into
// the current folder; "" when done, else why not.
std::string writeData(int reporte, const std::vector<demo::OutputRecord>& output,
                      const std::vector<std::pair<std::string, std::string>>& iniKeys = {});

// Writes the tables (complex 1 with its ingredients and nutrients), OUTPUT and velm.ini into
// the current folder and runs orvex01 there; "" when it ended with status 0, else what it said.
std::string runReport(const std::string& program, int reporte,
                      const std::vector<demo::OutputRecord>& output,
                      const std::vector<std::pair<std::string, std::string>>& iniKeys = {});

}  // namespace e2e
