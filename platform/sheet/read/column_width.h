#pragma once
// Column widths: files store a width that includes the cell margins; users see (and the
// spreadsheet's ColumnWidth answers) the number of digits of the default font that fit.

namespace sheetread {

// The width in characters of a column stored as `stored`, for the default font (a digit
// 7 pixels wide, 5 pixels of margin), rounded to hundredths as the spreadsheet shows it.
// Zero and anything not a positive width give 0.
double characterWidth(double stored);

}  // namespace sheetread
