#pragma once
// Reading workbook files into plain cell lists: Office Open XML (.xlsx) and the older binary
// workbook format (.xls, BIFF8 inside a compound file). The reader is chosen by the file's
// content, never by its name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheetread {

struct CellData {
  int row = 0;  // 1-based
  int col = 0;  // 1-based
  enum class Kind { Empty, Number, Text, Boolean, Error } kind = Kind::Empty;
  double number = 0;    // Number; Boolean as 1 or 0
  std::string text;     // Text (Windows-1252) or the error text ("#DIV/0!")
  std::string formula;  // A1 text without "=", "" if none
  // The format code (Windows-1252), "" for General. A cell without a value is listed only
  // when it has a format other than General.
  std::string numberFormat;
};

struct Range {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // 1-based corners, r1 <= r2 and c1 <= c2
  bool operator==(const Range&) const = default;
};

struct SheetData {
  std::string name;             // Windows-1252
  std::vector<CellData> cells;  // row by row, left to right, one entry per cell
  // Columns given a width (1-based column, width in characters as users see it; 0 for a
  // hidden column), in column order.
  std::vector<std::pair<int, double>> columnWidths;
  std::vector<Range> merges;  // merged areas of more than one cell, none overlapping
};

struct WorkbookData {
  std::vector<SheetData> sheets;
};

// What a workbook may take, so that no file, however made, takes more memory or time than
// these allow: a larger one is refused with the limit named. The file's own size is looked at
// before it is read; an .xlsx part is measured as it is unpacked, and must not unpack to more
// than kMaxExpansionRatio times its packed size (a sound sheet packs to far less).
inline constexpr std::uint64_t kMaxWorkbookBytes = std::uint64_t{64} << 20;
inline constexpr std::size_t kMaxPartBytes = std::size_t{32} << 20;
inline constexpr std::size_t kMaxPackageBytes = std::size_t{64} << 20;  // all parts together
inline constexpr std::uint64_t kMaxExpansionRatio = 200;
inline constexpr std::size_t kMaxCells = 1'000'000;

// A workbook read has at least one sheet. A missing, unreadable, damaged or unknown file, and
// one without a worksheet, gives nullopt and, when `error` is given, a sentence saying why.
std::optional<WorkbookData> readWorkbook(const std::string& path, std::string* error);

std::optional<WorkbookData> readXlsx(std::string_view bytes, std::string* error);
std::optional<WorkbookData> readXls(std::string_view bytes, std::string* error);

}  // namespace sheetread
