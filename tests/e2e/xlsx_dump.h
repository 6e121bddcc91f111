#pragma once
// What independent readers find in a workbook file: our own reader (values and formulas) and
// Debian's python3 with openpyxl (also formats, fonts, fills, widths, merges).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/read/workbook_reader.h"

namespace e2e {

struct StyledCell {
  std::string value;    // UTF-8, as cached in the file ("" for none)
  std::string formula;  // "=SUM(F7:F9)" or ""
  std::string numberFormat;
  bool bold = false;
  std::string fill;        // "808080" for a solid fill, else ""
  std::string fontColour;  // "FFFFFF" or ""
  std::string align;       // "center", "" ...
  std::string size;        // "12.0"
};

struct StyledBook {
  std::map<std::string, StyledCell> cells;  // by reference, "B7"
  std::map<std::string, double> widths;     // by column letters
  std::vector<std::string> merges;
  std::string activeCell;  // of the first sheet's view, "A1"
};

// nullopt when openpyxl is not there (`why` says so); a failure to read is a test failure
// reported through `why` with an empty book.
std::optional<StyledBook> readWithOpenpyxl(const std::string& path, std::string& why);

// Our own reader: the first sheet's cells by reference; nullopt when unreadable.
std::optional<std::map<std::string, sheetread::CellData>> readWithOurReader(const std::string& path,
                                                                            std::string& why);

// "B7" for row 7, column 2.
std::string cellName(int row, int column);

// Runs a command line through the shell; its exit status and what it printed on stdout.
int runCommand(const std::string& command, std::string* output = nullptr);

// A fresh, empty temporary folder, removed by its destructor; the current folder while it
// lives when `enter` is set.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem, bool enter = true);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// One line of a dump script's output: its tab-separated fields as written, and a field with
// the script's escapes (\\ \t \r \n) undone.
std::vector<std::string> dumpFields(const std::string& line);
std::string unescapeDumpField(std::string_view field);

}  // namespace e2e
