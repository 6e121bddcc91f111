#pragma once
// Reading workbook files into plain cell lists: Office Open XML (.xlsx) and the older binary
// workbook format (.xls, BIFF8 inside a compound file). The reader is chosen by the file's
// content, never by its name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetread {

struct CellData {
  int row = 0;  // 1-based
  int col = 0;  // 1-based
  enum class Kind { Empty, Number, Text, Boolean, Error } kind = Kind::Empty;
  double number = 0;    // Number; Boolean as 1 or 0
  std::string text;     // Text (Windows-1252) or the error text ("#DIV/0!")
  std::string formula;  // A1 text without "=", "" if none
};

struct SheetData {
  std::string name;             // Windows-1252
  std::vector<CellData> cells;  // row by row, left to right, one entry per cell
};

struct WorkbookData {
  std::vector<SheetData> sheets;
};

// A workbook read has at least one sheet. A missing, unreadable, damaged or unknown file, and
// one without a worksheet, gives nullopt and, when `error` is given, a sentence saying why.
std::optional<WorkbookData> readWorkbook(const std::string& path, std::string* error);

std::optional<WorkbookData> readXlsx(std::string_view bytes, std::string* error);
std::optional<WorkbookData> readXls(std::string_view bytes, std::string* error);

}  // namespace sheetread
