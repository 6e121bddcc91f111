/*
 * Reads a workbook two ways for the end-to-end tests and holds the helpers both need.
 * readWithOpenpyxl runs the openpyxl dump script under /usr/bin/python3 through runCommand. It
 * splits each printed line with dumpFields, undoes escapes with unescapeDumpField, and collects
 * cells, column widths, merges and the active cell into a StyledBook. readWithOurReader reads the
 * same file with sheetread and keys its first sheet's cells by references from cellName, so both
 * results compare by reference. TempFolder gives a test a private folder to work in.
 */
#include "tests/e2e/xlsx_dump.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#ifndef ORVEX_XLSX_DUMP_SCRIPT
#error "the build names the openpyxl dump script"
#endif

namespace e2e {

namespace {

// Wraps the text in single quotes for the shell. Each inner quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string quotedArg(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::string cellName(int row, int column) {
  std::string letters;
  // Column numbers are 1-based with no zero digit. Column 28 gives 27 % 26 = 1, so B, then c = 27
  // / 26 = 1 gives A, making AB. Column 26 gives Z alone, and 0 or less gives no letters.
  for (int c = column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(row);
}

int runCommand(const std::string& command, std::string* output) {
  // Only the command's stdout is read; readWithOpenpyxl adds 2>&1 itself so error text is captured
  // too.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::string text;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  if (output) *output = std::move(text);
  // Also returns -1 when the command did not end normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<StyledBook> readWithOpenpyxl(const std::string& path, std::string& why) {
  if (!std::filesystem::exists("/usr/bin/python3")) {
    why = "/usr/bin/python3 is not installed";
    return std::nullopt;
  }
  std::string out;
  const int status = runCommand(
      "/usr/bin/python3 " + quotedArg(ORVEX_XLSX_DUMP_SCRIPT) + " " + quotedArg(path) + " 2>&1",
      &out);
  // Status 77 from the dump script is taken to mean openpyxl is missing, which the caller treats
  // as unavailable rather than failed.
  if (status == 77) {
    why = "python3-openpyxl is not installed";
    return std::nullopt;
  }
  StyledBook book;
  if (status != 0) {
    why = "openpyxl could not read " + path + ": " + out;
    // A read failure still returns a book, empty, and the caller tells it from a missing tool by
    // `why` being set.
    return book;
  }
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> f = dumpFields(line);
    // Lines with an unknown tag or the wrong number of fields are skipped. Only value, formula and
    // number format are unescaped.
    if (f.size() == 10 && f[0] == "cell") {
      book.cells[f[1]] = {unescapeDumpField(f[2]),
                          unescapeDumpField(f[3]),
                          unescapeDumpField(f[4]),
                          f[5] == "1",
                          f[6],
                          f[7],
                          f[8],
                          f[9]};
    } else if (f.size() == 3 && f[0] == "width") {
      // strtod gives 0 for a width that is not a number.
      book.widths[f[1]] = std::strtod(f[2].c_str(), nullptr);
    } else if (f.size() == 2 && f[0] == "merge") {
      book.merges.push_back(f[1]);
    } else if (f.size() == 2 && f[0] == "active" && book.activeCell.empty()) {
      book.activeCell = f[1];
    }
  }
  return book;
}

std::optional<std::map<std::string, sheetread::CellData>> readWithOurReader(const std::string& path,
                                                                            std::string& why) {
  const std::optional<sheetread::WorkbookData> book = sheetread::readWorkbook(path, &why);
  // A workbook read without any sheet counts as unreadable too.
  if (!book || book->sheets.empty()) return std::nullopt;
  std::map<std::string, sheetread::CellData> cells;
  for (const sheetread::CellData& c : book->sheets.front().cells) {
    // A later cell with the same reference replaces the earlier one.
    cells[cellName(c.row, c.col)] = c;
  }
  return cells;
}

TempFolder::TempFolder(const std::string& stem, bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
  // A test cannot run without its folder, so a failed creation aborts.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  if (enter) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code forms keep the destructor from throwing. The old folder is entered again before
  // the temporary one is removed.
  if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string unescapeDumpField(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    // Any other escaped character stands for itself, so a doubled backslash gives one backslash.
    out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
  }
  return out;
}

std::vector<std::string> dumpFields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  // getline drops an empty last field, so one is added back: a line ending in a tab gives its
  // fields plus an empty one, while an empty line gives no fields.
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

}  // namespace e2e
