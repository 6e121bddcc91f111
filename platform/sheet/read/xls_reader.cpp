/*
 * Reads a BIFF8 workbook from the Workbook stream of a compound file. readGlobals walks the first
 * substream for the shared strings, the worksheet entries with their offsets, and the number
 * format of each cell style. readSheet starts a cursor at each offset and passes the records to
 * SheetReader, which turns cell records into CellData and gives a formula the text of the STRING
 * record that follows it. One cell count spans all sheets. Each damage throws Failure, which
 * readXls turns into the error text.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sheet/read/biff_records.h"
#include "platform/sheet/read/bytes.h"
#include "platform/sheet/read/cell_list.h"
#include "platform/sheet/read/column_width.h"
#include "platform/sheet/read/compound_file.h"
#include "platform/sheet/read/number_formats.h"
#include "platform/sheet/read/workbook_reader.h"

namespace sheetread {
namespace {

using namespace biff;
using bytes::u16;
using bytes::u32;
using bytes::u8;

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
// Cells and column spans beyond these 0-based limits of a BIFF8 sheet are dropped.
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;

struct Failure {
  std::string reason;
};

struct SheetEntry {
  std::string name;
  std::uint32_t offset = 0;
};

struct Globals {
  std::vector<std::string> strings;
  std::vector<SheetEntry> sheets;
  std::vector<std::string> xfFormats;  // the number format of each cell style, by index
};

std::string errorText(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    default:
      return "#N/A";
  }
}

// A compact number: a 30-bit integer or the high half of a double, optionally times 100.
double rkValue(std::uint32_t rk) {
  // With bit 1 set, the upper 30 bits are a signed integer, and the int32_t shift keeps the sign.
  // With bit 1 clear, they are the top of a double whose low bits are zero. Bit 0 then divides by
  // 100. 0x196 (406) gives 406 >> 2 = 101; 0x3FF00000 gives 1.0, and 0x3FF00001 gives 0.01.
  double v = (rk & 2) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                      : std::bit_cast<double>(static_cast<std::uint64_t>(rk & ~3u) << 32);
  return (rk & 1) ? v / 100 : v;
}

// The table holds as many strings as it declares, each whole; anything else is damage (the
// texts of the cells would be lost or taken from the wrong string).
std::vector<std::string> sharedStrings(ContinuedReader in) {
  std::uint32_t total = 0, unique = 0;
  if (!in.u32(total) || !in.u32(unique))
    throw Failure{"damaged workbook: the shared-string table is cut short"};
  std::vector<std::string> strings;
  std::string s;
  while (!in.atEnd()) {
    if (!in.unicodeString(s))
      throw Failure{"damaged workbook: a shared string runs past the end of its table"};
    strings.push_back(std::move(s));
  }
  if (strings.size() < unique)
    throw Failure{"damaged workbook: the shared-string table declares " + std::to_string(unique) +
                  " strings and holds " + std::to_string(strings.size())};
  return strings;
}

void endsWhole(const RecordCursor& cursor, bool sawEnd, const std::string& where) {
  if (cursor.cutShort())
    throw Failure{"damaged workbook: a record runs past the end of the Workbook stream"};
  if (!sawEnd) throw Failure{"damaged workbook: the Workbook stream ends inside " + where};
}

Globals readGlobals(std::string_view stream) {
  RecordCursor cursor(stream);
  auto bof = cursor.next();
  // The first record must be a BOF of at least 4 bytes, with the version at 0 and the substream
  // kind at 2.
  if (!bof || bof->type != rec::kBof || bof->data.size() < 4)
    throw Failure{"damaged workbook: the workbook stream does not begin as one"};
  if (u16(bof->data, 0) != kBiff8) throw Failure{"only BIFF8 .xls workbooks are read"};
  if (u16(bof->data, 2) != kGlobalsSubstream)
    throw Failure{"damaged workbook: the workbook settings are missing"};
  Globals g;
  std::map<int, std::string> formats;
  std::vector<int> xfFormatIds;
  bool sawEnd = false;
  while (auto r = cursor.next()) {
    if (r->type == rec::kEof) {
      sawEnd = true;
      break;
    }
    if (r->type == rec::kFilePass) throw Failure{"the workbook is password-protected"};
    if (r->type == rec::kSst) g.strings = sharedStrings(withContinues(*r, cursor));
    if (r->type == rec::kBoundSheet && r->data.size() >= 8) {
      if (u8(r->data, 5) != 0) continue;  // chart, macro and module sheets hold no cells
      auto name = plainString(r->data, 6, 1);
      if (!name) throw Failure{"damaged workbook: a sheet entry is cut short"};
      // The offset at 0 is where the sheet's own BOF starts in the stream; the name has a one-byte
      // length at 6.
      g.sheets.push_back({std::move(*name), u32(r->data, 0)});
    }
    if (r->type == rec::kFormat && r->data.size() >= 2)
      if (auto code = plainString(r->data, 2, 2))
        formats[u16(r->data, 0)] = numberFormatCode(*code);
    if (r->type == rec::kXf && r->data.size() >= 4) xfFormatIds.push_back(u16(r->data, 2));
  }
  endsWhole(cursor, sawEnd, "the workbook settings");
  // Styles are resolved only after the loop, so a FORMAT that comes after the XF using it still
  // counts. An id with no FORMAT takes the built-in code.
  for (int id : xfFormatIds) {
    const auto found = formats.find(id);
    g.xfFormats.push_back(found != formats.end() ? found->second : builtInNumberFormat(id));
  }
  return g;
}

class SheetReader {
 public:
  SheetReader(const Globals& g, std::vector<CellData>& cells, std::size_t& cellCount)
      : globals_(g), cells_(cells), cellCount_(cellCount) {}

  void cell(const Record& r) {
    const std::string_view d = r.data;
    switch (r.type) {
      case rec::kNumber:
        // Single-cell records hold the row at 0, the column at 2 and the style at 4, with the
        // value from 6.
        if (d.size() >= 14) number(d, u16(d, 2), u16(d, 4), bytes::f64(d, 6));
        break;
      case rec::kRk:
        if (d.size() >= 10) number(d, u16(d, 2), u16(d, 4), rkValue(u32(d, 6)));
        break;
      case rec::kMulRk:
        if (d.size() >= 6) {
          // After the row and first column come 6-byte pairs of style and RK value, then a last
          // column in the final 2 bytes. So 18 bytes give (18 - 6) / 6 = 2 cells in consecutive
          // columns.
          const std::size_t n = (d.size() - 6) / 6;
          for (std::size_t i = 0; i < n; ++i)
            number(d, u16(d, 2) + static_cast<int>(i), u16(d, 4 + 6 * i),
                   rkValue(u32(d, 4 + 6 * i + 2)));
        }
        break;
      case rec::kBlank:
        if (d.size() >= 6) blank(d, u16(d, 2), u16(d, 4));
        break;
      case rec::kMulBlank:
        if (d.size() >= 6) {
          const std::size_t n = (d.size() - 6) / 2;
          for (std::size_t i = 0; i < n; ++i)
            blank(d, u16(d, 2) + static_cast<int>(i), u16(d, 4 + 2 * i));
        }
        break;
      case rec::kLabelSst:
        if (d.size() < 10) break;
        if (u32(d, 6) >= globals_.strings.size())
          throw Failure{"damaged workbook: a cell refers to shared string " +
                        std::to_string(u32(d, 6)) + " of a table of " +
                        std::to_string(globals_.strings.size())};
        text(d, globals_.strings[u32(d, 6)]);
        break;
      case rec::kLabel:
      case rec::kRString:
        // A string that is cut short drops the cell instead of failing the sheet.
        if (auto s = plainString(d, 6, 2)) text(d, std::move(*s));
        break;
      case rec::kBoolErr:
        if (d.size() >= 8) boolErr(add(d, u16(d, 2), u16(d, 4)), u8(d, 6), u8(d, 7));
        break;
      case rec::kFormula:
        if (d.size() >= 20) formula(d);
        break;
    }
  }

  void string(const Record& r, RecordCursor& cursor) {
    ContinuedReader in = withContinues(r, cursor);
    // A STRING with no formula waiting for it is dropped, and so is one whose text cannot be read.
    // Either way the target is cleared, so a formula takes at most one STRING.
    if (pending_ == kNone) return;
    std::string s;
    if (in.unicodeString(s) && pending_ < cells_.size()) cells_[pending_].text = std::move(s);
    pending_ = kNone;
  }

 private:
  const std::string& format(std::uint16_t xf) const {
    static const std::string general;
    return xf < globals_.xfFormats.size() ? globals_.xfFormats[xf] : general;
  }

  CellData* add(std::string_view d, int col0, std::uint16_t xf) {
    // The target is cleared before the range check, so any call, even for a cell that is then
    // dropped, ends a formula's wait for its STRING.
    pending_ = kNone;
    const int row0 = u16(d, 0);
    if (row0 >= kMaxRows || col0 >= kMaxCols) return nullptr;
    if (++cellCount_ > kMaxCells)
      throw Failure{"the workbook holds more than " + std::to_string(kMaxCells) + " cells"};
    CellData& c = cells_.emplace_back();
    c.row = row0 + 1;
    c.col = col0 + 1;
    c.numberFormat = format(xf);
    return &c;
  }

  // A cell without a value matters only for its number format.
  void blank(std::string_view d, int col0, std::uint16_t xf) {
    if (!format(xf).empty()) add(d, col0, xf);
  }

  void number(std::string_view d, int col0, std::uint16_t xf, double v) {
    if (CellData* c = add(d, col0, xf)) {
      c->kind = CellData::Kind::Number;
      c->number = v;
    }
  }

  void text(std::string_view d, std::string s) {
    if (CellData* c = add(d, u16(d, 2), u16(d, 4))) {
      c->kind = CellData::Kind::Text;
      c->text = std::move(s);
    }
  }

  static void boolErr(CellData* c, std::uint8_t value, std::uint8_t isError) {
    if (!c) return;
    if (isError) {
      c->kind = CellData::Kind::Error;
      c->text = errorText(value);
    } else {
      c->kind = CellData::Kind::Boolean;
      c->number = value ? 1 : 0;
    }
  }

  void formula(std::string_view d) {
    CellData* c = add(d, u16(d, 2), u16(d, 4));
    if (!c) return;
    // The 8-byte result at 6 is a double unless bytes 12 and 13 are 0xFFFF. In that case byte 6
    // names the kind, and byte 8 holds the boolean or error code.
    if (u16(d, 12) != 0xFFFF) {
      c->kind = CellData::Kind::Number;
      c->number = bytes::f64(d, 6);
      return;
    }
    switch (u8(d, 6)) {
      case 0:  // the text follows in a STRING record
        c->kind = CellData::Kind::Text;
        pending_ = cells_.size() - 1;
        break;
      case 1:
        boolErr(c, u8(d, 8), 0);
        break;
      case 2:
        boolErr(c, u8(d, 8), 1);
        break;
      // Kind 3 leaves a Text cell with no text, and unknown kinds leave the cell Empty but keep
      // its style.
      case 3:
        c->kind = CellData::Kind::Text;
        break;
      default:
        break;
    }
  }

  const Globals& globals_;
  std::vector<CellData>& cells_;
  std::size_t& cellCount_;  // of the whole workbook, against kMaxCells
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t pending_ = kNone;  // the cell whose text a STRING record brings
};

// Widths are stored in 256ths of a character, margins included.
void columnInfo(std::string_view d, std::vector<std::pair<int, double>>& widths) {
  if (d.size() < 10) return;
  // The first column is at 0, the last at 2, the width at 4, and the options at 8, where bit 0
  // marks a hidden column. The last column is clamped to 255.
  const int first = u16(d, 0), last = std::min<int>(u16(d, 2), kMaxCols - 1);
  // Spans of a sound file never overlap; more columns than a sheet has come from damage.
  if (first > last || widths.size() + static_cast<std::size_t>(last - first + 1) > kMaxCols) return;
  // A stored 2340 gives 2340 / 256 = 9.140625. characterWidth turns that into floor(63.98 + 0.5) =
  // 64 pixels and (64 - 5) / 7 = 8.43 characters.
  const double width = (u16(d, 8) & 1) ? 0 : characterWidth(u16(d, 4) / 256.0);
  for (int c = first; c <= last; ++c) widths.emplace_back(c + 1, width);
}

void mergedCells(std::string_view d, std::vector<Range>& merges) {
  if (d.size() < 2) return;
  // The count is capped by what the record holds: 8 bytes per area after the 2-byte count.
  const std::size_t count = std::min<std::size_t>(u16(d, 0), (d.size() - 2) / 8);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 2 + 8 * i;
    // Each area is first row, last row, first column, last column. Reversed corners are put in
    // order, and an area reaching past the 256th column is dropped; 16-bit rows cannot pass 65536.
    const int r1 = u16(d, at), r2 = u16(d, at + 2), c1 = u16(d, at + 4), c2 = u16(d, at + 6);
    if (std::max(c1, c2) >= kMaxCols) continue;
    merges.push_back(
        {std::min(r1, r2) + 1, std::min(c1, c2) + 1, std::max(r1, r2) + 1, std::max(c1, c2) + 1});
  }
}

SheetData readSheet(std::string_view stream, const Globals& g, const SheetEntry& entry,
                    std::size_t& cellCount) {
  SheetData sheet;
  sheet.name = entry.name;
  RecordCursor cursor(stream, entry.offset);
  auto bof = cursor.next();
  if (!bof || bof->type != rec::kBof || bof->data.size() < 4 ||
      u16(bof->data, 2) != kWorksheetSubstream)
    throw Failure{"damaged workbook: the sheet \"" + entry.name + "\" is missing"};
  SheetReader reader(g, sheet.cells, cellCount);
  int depth = 1;  // charts embedded in the sheet come as nested substreams
  while (auto r = cursor.next()) {
    // A nested BOF lifts depth above 1, so the records of an embedded chart are skipped. The
    // chart's EOF returns depth to 1 and reaches reader.cell, which has no case for it. Only the
    // sheet's own EOF brings depth to 0.
    if (r->type == rec::kBof) ++depth;
    if (r->type == rec::kEof && --depth == 0) break;
    if (depth != 1) continue;
    if (r->type == rec::kString)
      reader.string(*r, cursor);
    else if (r->type == rec::kColInfo)
      columnInfo(r->data, sheet.columnWidths);
    else if (r->type == rec::kMergedCells)
      mergedCells(r->data, sheet.merges);
    else
      reader.cell(*r);
  }
  endsWhole(cursor, depth == 0, "the cell records of the sheet \"" + entry.name + "\"");
  // Puts the cells and layout into the order and form that SheetData describes.
  tidyCells(sheet.cells);
  tidyLayout(sheet);
  return sheet;
}

}  // namespace

std::optional<WorkbookData> readXls(std::string_view bytes, std::string* error) {
  std::string why;
  auto stream = cfb::readStream(bytes, "Workbook", &why);
  if (!stream) {
    std::string ignored;
    // When there is no Workbook stream but a Book stream exists, the message names the format
    // instead of the missing stream.
    if (cfb::readStream(bytes, "Book", &ignored)) why = "only BIFF8 .xls workbooks are read";
    if (error) *error = why;
    return std::nullopt;
  }
  try {
    const Globals g = readGlobals(*stream);
    WorkbookData book;
    std::size_t cellCount = 0;
    // Sheets are read in the order of their entries, and the first failure ends the whole read.
    for (const SheetEntry& entry : g.sheets)
      book.sheets.push_back(readSheet(*stream, g, entry, cellCount));
    if (book.sheets.empty()) throw Failure{"the workbook holds no worksheet"};
    return book;
  } catch (const Failure& f) {
    if (error) *error = f.reason;
    return std::nullopt;
  }
}

}  // namespace sheetread
