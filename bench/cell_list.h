#pragma once
// The cells of a produced workbook's first worksheet, each with its look, kept in a flat file
// a reference writer streams in row order: the reference then writes exactly the cells, the
// formats and the column widths of the file it is measured against, not an imitation of them.
#include <xlsxwriter.h>

#include <string>

namespace bench {

// Reads the .xlsx at `xlsx` (its styles and first worksheet) into the list file `list`.
bool saveCellList(const std::string& xlsx, const std::string& list, std::string& error);

// Writes the listed cells, formats and column widths into a new worksheet of `wb`, row by row
// as the constant-memory mode wants them.
bool writeCellList(const std::string& list, lxw_workbook* wb, std::string& error);

}  // namespace bench
