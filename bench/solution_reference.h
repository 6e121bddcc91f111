#pragma once
// The solution workbook's cells, formats and formulas (with their results) written straight
// with libxlsxwriter: the reference the report benchmarks measure against.
#include <xlsxwriter.h>

#include <vector>

#include "reports/data/solution.h"

namespace bench {

// Writes in row order within each block, so a workbook in constant-memory mode takes it too.
void writeSolutionReference(lxw_workbook* wb,
                            const std::vector<reports::data::SolutionBlock>& blocks);

}  // namespace bench
