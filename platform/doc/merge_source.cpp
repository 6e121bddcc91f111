/*
 * Reads a mail-merge data source into MergeData, a header row of field names plus records.
 * readMergeData checks the file's size, then goes by extension: a workbook's first sheet, a
 * .docx's first table, or else delimited text that parseDelimited re-encodes and splits. Each path
 * ends in fromRows, which drops empty lines and takes the first remaining row as the header.
 * MergeData::value looks fields up by clipped, upper-cased name.
 */
#include "platform/doc/merge_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/doc/docx_reader.h"
#include "platform/doc/model.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc {

namespace {

// Larger data files than this are refused rather than read into memory.
constexpr std::uintmax_t kMaxDataFile = 64u << 20;

// True only for well-formed UTF-8 holding at least one multi-byte sequence, so pure ASCII is left
// alone. Leads C0, C1 and those above F4 fail. Example: "caf\xC3\xA9" is true, while a lone "\xE9"
// is false and is kept as Windows-1252.
bool validUtf8WithHighBytes(std::string_view s) {
  bool high = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      n = 1;
    else if ((c & 0xF0) == 0xE0)
      n = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      n = 3;
    else
      return false;
    // The sequence must end inside the string: a two-byte lead as the last byte fails, since i + 1
    // equals the size.
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    high = true;
    i += n + 1;
  }
  return high;
}

// Splits delimited text into rows of fields; a quoted field may hold separators, line ends
// and doubled quotes.
std::vector<std::vector<std::string>> splitRows(std::string_view s, char separator) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  // wasQuoted stops a quote from reopening a field after its closing quote; any records that the
  // current line had a character outside quotes.
  bool quoted = false, wasQuoted = false, any = false;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    rows.push_back(std::move(row));
    row.clear();
    any = false;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    any = true;
    // A quote opens quoting only at a field's start and is kept as text elsewhere. Example: a"b
    // stays a"b, while "a,b" gives the one field a,b.
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF also ends the row.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      endRow();
    } else {
      field += c;
    }
  }
  // A last line without a line end still yields its row; a trailing line end adds no empty row,
  // since endRow reset field, row and any.
  if (any || !field.empty() || !row.empty()) endRow();
  return rows;
}

std::string cellText(const sheetread::CellData& c) {
  using Kind = sheetread::CellData::Kind;
  switch (c.kind) {
    case Kind::Number:
      return text::numberText(c.number);
    case Kind::Boolean:
      return c.number != 0 ? "TRUE" : "FALSE";
    case Kind::Text:
    case Kind::Error:
      return c.text;
    case Kind::Empty:
      break;
  }
  return {};
}

std::optional<MergeData> fromRows(std::vector<std::vector<std::string>> rows, std::string& error) {
  // Lines with nothing in them carry no record.
  std::erase_if(rows, [](const std::vector<std::string>& r) {
    // A row is dropped when every field is empty, a row with no fields included.
    return std::all_of(r.begin(), r.end(), [](const std::string& f) { return f.empty(); });
  });
  if (rows.empty()) {
    error = "the data source has no header line naming its fields";
    return std::nullopt;
  }
  MergeData data;
  data.fields = std::move(rows.front());
  for (std::string& f : data.fields) f = std::string(text::clip(f));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Records are padded or cut to the header's width, so records[index][f] in value stays inside
    // the record.
    rows[i].resize(data.fields.size());
    data.records.push_back(std::move(rows[i]));
  }
  return data;
}

// A document's first table as rows of cell texts (the paragraphs of a cell joined by a
// paragraph mark); nullopt when it has none.
std::optional<std::vector<std::vector<std::string>>> firstTable(const Story& story) {
  std::vector<std::vector<std::string>> rows;
  std::optional<CellRef> last;
  for (const Paragraph& p : story.paragraphs()) {
    // Only table 0 is read; the grid grows to fit whichever row and column each cell names.
    if (!p.cell || p.cell->table != 0) continue;
    if (rows.size() <= p.cell->row) rows.resize(p.cell->row + 1);
    std::vector<std::string>& row = rows[p.cell->row];
    if (row.size() <= p.cell->column) row.resize(p.cell->column + 1);
    std::string& cell = row[p.cell->column];
    // Consecutive paragraphs of one cell are joined by a CR; a cell's first paragraph adds none.
    if (last == p.cell) cell += '\r';
    // Line breaks and tabs in a cell stay in its value, as a text or workbook source keeps them.
    for (const Run& r : p.runs)
      if (r.kind == RunKind::Text)
        cell += text::fromUtf8(r.text);
      else if (r.kind == RunKind::LineBreak)
        cell += '\n';
    last = p.cell;
  }
  if (rows.empty()) return std::nullopt;
  return rows;
}

bool endsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  return text::upper(s.substr(s.size() - tail.size())) == text::upper(tail);
}

}  // namespace

// An unknown field gives nullopt; a known field with an index past the records gives an empty
// string.
std::optional<std::string> MergeData::value(std::size_t index, std::string_view name) const {
  const std::string wanted = text::upper(text::clip(name));
  for (std::size_t f = 0; f < fields.size(); ++f)
    if (text::upper(fields[f]) == wanted)
      return index < records.size() ? records[index][f] : std::string();
  return std::nullopt;
}

std::optional<MergeData> parseDelimited(std::string_view bytes, std::string& error) {
  std::string body(bytes);
  // A UTF-8 BOM, or text that is UTF-8 with high bytes, is converted to Windows-1252; other bytes
  // are taken as they are.
  if (body.starts_with("\xEF\xBB\xBF")) {
    body = text::fromUtf8(body.substr(3));
  } else if (validUtf8WithHighBytes(body)) {
    body = text::fromUtf8(body);
  }
  // The separator comes from the first line only: a tab wins, a semicolon only when that line has
  // no comma. Example: "Name;Town" uses ';', "Name;Town,Zip" uses ','.
  const std::string_view header(body.data(), std::min(body.find_first_of("\r\n"), body.size()));
  char separator = ',';
  if (header.find('\t') != std::string_view::npos) {
    separator = '\t';
  } else if (header.find(';') != std::string_view::npos &&
             header.find(',') == std::string_view::npos) {
    separator = ';';
  }
  return fromRows(splitRows(body, separator), error);
}

std::optional<MergeData> readMergeData(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = "the data source " + path + " cannot be read";
    return std::nullopt;
  }
  if (size > kMaxDataFile) {
    error = "the data source " + path + " is too large";
    return std::nullopt;
  }
  if (endsWith(path, ".xlsx") || endsWith(path, ".xls")) {
    std::string why;
    const auto book = sheetread::readWorkbook(path, &why);
    if (!book) {
      error = "the data source " + path + " cannot be read: " + why;
      return std::nullopt;
    }
    // The first sheet, its first row naming the fields.
    std::map<int, std::map<int, std::string>> grid;
    int columns = 0;
    for (const sheetread::CellData& c : book->sheets.front().cells) {
      grid[c.row][c.col] = cellText(c);
      // Cells are placed at col - 1 with columns the highest col seen, so columns count from 1 and
      // empty leading columns stay as empty fields.
      columns = std::max(columns, c.col);
    }
    std::vector<std::vector<std::string>> rows;
    // The map keeps rows in ascending order, and rows without cells are skipped rather than left
    // empty.
    for (const auto& entry : grid) {
      std::vector<std::string> r(static_cast<std::size_t>(columns));
      for (const auto& [col, value] : entry.second) r[static_cast<std::size_t>(col - 1)] = value;
      rows.push_back(std::move(r));
    }
    return fromRows(std::move(rows), error);
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the stream failed without eof, and is refused here.
  if (!in.good() && !in.eof()) {
    error = "the data source " + path + " cannot be read";
    return std::nullopt;
  }
  if (endsWith(path, ".docx")) {
    // A document: its first table, the first row naming the fields.
    Document d(0);
    std::string why;
    if (!readDocx(bytes, d, why)) {
      error = "the data source " + path + " cannot be read: " + why;
      return std::nullopt;
    }
    auto rows = firstTable(d.main);
    if (!rows) {
      error = "the data source " + path + " has no table";
      return std::nullopt;
    }
    return fromRows(std::move(*rows), error);
  }
  return parseDelimited(bytes, error);
}

}  // namespace doc
