#pragma once
// Builds small workbook packages in memory.
#include <string>
#include <utility>
#include <vector>

namespace sheetread::testing {

using Parts = std::vector<std::pair<std::string, std::string>>;

std::string zipOf(const Parts& parts);

// A package with the given sheets (name, the XML inside <sheetData>) and shared strings (the
// XML inside <sst>); `extra` parts are added or replace the generated ones by name.
Parts xlsxParts(const std::vector<std::pair<std::string, std::string>>& sheets,
                const std::string& sharedStrings = "");
// Adds a styles part (the XML inside <styleSheet>) with its relationship.
void addStyles(Parts& parts, const std::string& styleSheet);
// Replaces the whole XML inside <worksheet> of the sheet numbered `sheet` (1-based).
void setWorksheet(Parts& parts, int sheet, const std::string& worksheet);

std::string xlsxOf(const std::vector<std::pair<std::string, std::string>>& sheets,
                   const std::string& sharedStrings = "");

}  // namespace sheetread::testing
