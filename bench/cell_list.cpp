/*
 * Turns a workbook's first worksheet into a flat list file and replays that list into a
 * libxlsxwriter workbook. saveCellList unzips xl/styles.xml and xl/worksheets/sheet1.xml.
 * listFormats then writes one format record per cellXfs entry through Out, and listCells writes
 * column widths, one record per cell and a closing end tag. writeCellList reads the records back
 * through In's buffered window and turns each into a format, a column width or a cell write. Both
 * sides depend on every tagged record keeping the same field order, and on format records
 * preceding the cells that use them.
 */
#include "bench/cell_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#include "platform/sheet/read/cell_ref.h"
#include "platform/sheet/read/zip_archive.h"

namespace bench {
namespace {

// ---- the list file: tagged records of fixed-width fields and length-prefixed texts ----

class Out {
 public:
  explicit Out(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
  ~Out() {
    if (f_) std::fclose(f_);
  }
  bool ok() const { return f_ && ok_; }
  template <class T>
  void put(T v) {
    // ok_ stays false after the first failed write, so later puts are skipped and close() still
    // reports the loss.
    ok_ = ok_ && f_ && std::fwrite(&v, sizeof v, 1, f_) == 1;
  }
  void text(std::string_view s) {
    put(std::uint32_t(s.size()));
    // An empty text writes only its zero length; no zero-byte fwrite is attempted.
    ok_ = ok_ && f_ && (s.empty() || std::fwrite(s.data(), 1, s.size(), f_) == s.size());
  }
  bool close() {
    // Closing here rather than in the destructor lets a failing fclose, which can surface buffered
    // write errors, count against the result; the destructor then finds f_ null.
    const bool closed = f_ && std::fclose(f_) == 0;
    f_ = nullptr;
    return ok_ && closed;
  }

 private:
  std::FILE* f_;
  bool ok_ = true;
};

// Read through a window of its own: the reference pays for its list no more than a memcpy per
// field, and holds no more of it than the window.
class In {
 public:
  // The window is refilled 64 KiB at a time. A file that fails to open reads as zero bytes, so
  // ok() turns false on the first refill.
  explicit In(const std::string& path) : f_(std::fopen(path.c_str(), "rb")), window_(1 << 16) {}
  ~In() {
    if (f_) std::fclose(f_);
  }
  bool ok() const { return f_ && ok_; }
  template <class T>
  T get() {
    T v{};
    // The fast path copies straight out of the window. A value straddling the window's end goes
    // through take, which refills. If the file ends early, the remaining bytes of v stay zero and
    // ok() turns false.
    if (end_ - at_ >= sizeof v) {
      std::memcpy(&v, window_.data() + at_, sizeof v);
      at_ += sizeof v;
    } else {
      take(&v, sizeof v);
    }
    return v;
  }
  const std::string& text(std::string& into) {
    const auto n = get<std::uint32_t>();
    // When the length itself could not be read, the string is emptied rather than sized from a
    // partial length.
    into.resize(ok_ ? n : 0);
    take(into.data(), into.size());
    return into;
  }

 private:
  void take(void* to, std::size_t n) {
    auto* out = static_cast<char*>(to);
    while (ok_ && n > 0) {
      // The window is used up, so the next block is read. A read of zero bytes ends the loop with
      // ok_ false and leaves the rest of the destination unfilled.
      if (at_ == end_) {
        end_ = f_ ? std::fread(window_.data(), 1, window_.size(), f_) : 0;
        at_ = 0;
        ok_ = end_ > 0;
        continue;
      }
      const std::size_t step = std::min(n, end_ - at_);
      std::memcpy(out, window_.data() + at_, step);
      at_ += step, out += step, n -= step;
    }
  }

  std::FILE* f_;
  std::vector<char> window_;
  std::size_t at_ = 0, end_ = 0;
  bool ok_ = true;
};

// Every record starts with one of these bytes. Width carries a column and a width. Format carries
// an index and then the fields in makeFormat's order. Each cell tag carries a zero-based uint32
// row, column and format index, then its payload; Blank has no payload, and End has no fields.
enum Tag : char {
  kFormat = 'F',
  kWidth = 'W',
  kNumber = 'N',
  kText = 'S',
  kFormulaNumber = 'R',
  kFormulaText = 'T',
  kBoolean = 'L',
  kBlank = 'B',
  kEnd = 'E',
};

// ---- reading the workbook ----

// 0xRRGGBB with bit 24 set when the element names an explicit colour.
std::uint32_t colorOf(const pugi::xml_node& n) {
  // Only an 8-digit ARGB value counts, and its alpha pair is skipped. "FF1F4E79" gives 0x1F4E79
  // plus bit 24, so even black is nonzero. Theme or indexed colours give 0, which makeFormat
  // leaves unset.
  const char* rgb = n.attribute("rgb").value();
  if (std::strlen(rgb) != 8) return 0;
  return (std::uint32_t(std::strtoul(rgb + 2, nullptr, 16)) & 0xFFFFFF) | 0x1000000;
}

std::uint8_t borderStyle(std::string_view name) {
  // The value is the name's position plus one and goes unchanged to format_set_left and its
  // siblings. This order must therefore follow libxlsxwriter's border numbering. An absent or
  // unknown style gives none.
  static constexpr std::array<const char*, 13> kNames{
      "thin",        "medium",       "dashed",  "dotted",        "thick",      "double",
      "hair",        "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot",
      "slantDashDot"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return std::uint8_t(i + 1);
  return LXW_BORDER_NONE;
}

std::uint8_t halignOf(std::string_view h) {
  if (h == "left") return LXW_ALIGN_LEFT;
  if (h == "center") return LXW_ALIGN_CENTER;
  if (h == "right") return LXW_ALIGN_RIGHT;
  if (h == "fill") return LXW_ALIGN_FILL;
  if (h == "justify") return LXW_ALIGN_JUSTIFY;
  if (h == "centerContinuous") return LXW_ALIGN_CENTER_ACROSS;
  if (h == "distributed") return LXW_ALIGN_DISTRIBUTED;
  return LXW_ALIGN_NONE;
}

// Vertical values share one libxlsxwriter enum with horizontal ones, so makeFormat passes both to
// format_set_align. Anything unrecognised gives LXW_ALIGN_NONE, which is skipped.
std::uint8_t valignOf(std::string_view v) {
  if (v == "top") return LXW_ALIGN_VERTICAL_TOP;
  if (v == "center") return LXW_ALIGN_VERTICAL_CENTER;
  if (v == "justify") return LXW_ALIGN_VERTICAL_JUSTIFY;
  if (v == "distributed") return LXW_ALIGN_VERTICAL_DISTRIBUTED;
  return LXW_ALIGN_NONE;
}

std::uint8_t underlineOf(const pugi::xml_node& u) {
  if (!u) return LXW_UNDERLINE_NONE;
  const std::string_view v = u.attribute("val").value();
  if (v == "double") return LXW_UNDERLINE_DOUBLE;
  if (v == "singleAccounting") return LXW_UNDERLINE_SINGLE_ACCOUNTING;
  if (v == "doubleAccounting") return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
  return LXW_UNDERLINE_SINGLE;
}

void listFormats(const pugi::xml_node& sheet, Out& out) {
  // Custom number formats are keyed by id. Fonts, fills and borders keep file order, so an xf's
  // fontId, fillId and borderId index them directly.
  std::map<unsigned, std::string> codes;
  for (auto n : sheet.child("numFmts").children("numFmt"))
    codes[n.attribute("numFmtId").as_uint()] = n.attribute("formatCode").value();
  std::vector<pugi::xml_node> fonts, fills, borders;
  for (auto n : sheet.child("fonts").children("font")) fonts.push_back(n);
  for (auto n : sheet.child("fills").children("fill")) fills.push_back(n);
  for (auto n : sheet.child("borders").children("border")) borders.push_back(n);
  // An out-of-range id gives an empty node, whose lookups yield empty texts and the defaults
  // below.
  const auto at = [](const std::vector<pugi::xml_node>& v, unsigned i) {
    return i < v.size() ? v[i] : pugi::xml_node();
  };
  std::uint32_t index = 0;
  // A record's index is the xf's position in cellXfs, the number that cells carry in their s
  // attribute.
  for (auto xf : sheet.child("cellXfs").children("xf")) {
    out.put(char(kFormat));
    out.put(index++);
    const unsigned id = xf.attribute("numFmtId").as_uint();
    // Ids below 164 are the built-in number formats and travel as an index with an empty code.
    // Higher ids travel as their code text with index 0; an id with no numFmt entry gets an empty
    // code.
    out.put(std::uint8_t(id < 164 ? id : 0));
    out.text(id >= 164 ? codes[id] : std::string());
    const pugi::xml_node font = at(fonts, xf.attribute("fontId").as_uint());
    out.text(font.child("name").attribute("val").value());
    out.put(font.child("sz").attribute("val").as_double(11));
    out.put(std::uint8_t(bool(font.child("b"))));
    out.put(std::uint8_t(bool(font.child("i"))));
    out.put(underlineOf(font.child("u")));
    out.put(colorOf(font.child("color")));
    const pugi::xml_node pattern = at(fills, xf.attribute("fillId").as_uint()).child("patternFill");
    // Only solid fills are carried, as their foreground colour. Any other pattern writes 0,
    // meaning no fill.
    const bool solid = std::string_view(pattern.attribute("patternType").value()) == "solid";
    out.put(solid ? colorOf(pattern.child("fgColor")) : 0u);
    const pugi::xml_node align = xf.child("alignment");
    out.put(halignOf(align.attribute("horizontal").value()));
    out.put(valignOf(align.attribute("vertical").value()));
    out.put(std::uint8_t(align.attribute("wrapText").as_bool()));
    // A cell counts as locked unless the xf says otherwise; makeFormat unlocks only on 0.
    out.put(std::uint8_t(xf.child("protection").attribute("locked").as_bool(true)));
    const pugi::xml_node border = at(borders, xf.attribute("borderId").as_uint());
    for (const char* side : {"left", "top", "bottom", "right"}) {
      const pugi::xml_node line = border.child(side);
      out.put(borderStyle(line.attribute("style").value()));
      out.put(colorOf(line.child("color")));
    }
  }
}

// The inline or plain text of a cell: every <t> under <is>, joined.
std::string inlineText(const pugi::xml_node& c) {
  std::string s;
  // Each rich-text run holds its own <t>, so the runs are joined in document order.
  for (auto t : c.child("is").select_nodes(".//t")) s += t.node().child_value();
  return s;
}

bool listCells(const pugi::xml_node& ws, Out& out, std::string& error) {
  for (auto col : ws.child("cols").children("col")) {
    // A hidden column gets no width record, so its width is not reproduced.
    if (col.attribute("hidden").as_bool()) continue;
    // The file holds the width as drawn (a character count plus the cell padding).
    const double drawn = col.attribute("width").as_double();
    // A stored 9.140625 gives (9.140625 − 0.7143) × 100 = 842.63, which rounds to 843, so 8.43 is
    // written. Widths of 1 or less pass unchanged.
    const double width = drawn > 1 ? std::round((drawn - 5.0 / 7.0) * 100) / 100 : drawn;
    // A col element covering min..max yields one zero-based record per column.
    for (unsigned c = col.attribute("min").as_uint(); c <= col.attribute("max").as_uint(); ++c) {
      out.put(char(kWidth));
      out.put(std::uint32_t(c - 1));
      out.put(width);
    }
  }
  for (auto row : ws.child("sheetData").children("row")) {
    for (auto c : row.children("c")) {
      const auto at = sheetread::parseCellRef(c.attribute("r").value());
      if (!at) {
        error = std::string("a cell without a usable reference: ") + c.attribute("r").value();
        return false;
      }
      // References are one-based, while the list and libxlsxwriter are zero-based, so B3 becomes
      // row 2, column 1.
      const auto r = std::uint32_t(at->row - 1), col = std::uint32_t(at->col - 1);
      const std::uint32_t fmt = c.attribute("s").as_uint();
      const std::string_view type = c.attribute("t").value();
      const pugi::xml_node f = c.child("f");
      const pugi::xml_node v = c.child("v");
      const auto head = [&](Tag tag) {
        out.put(char(tag));
        out.put(r);
        out.put(col);
        out.put(fmt);
      };
      if (f) {
        const std::string formula = std::string("=") + f.child_value();
        // String and error results keep their cached text. Every other formula stores its cached
        // value as a number, which is 0 when there is no <v>.
        if (type == "str" || type == "e") {
          head(kFormulaText);
          out.text(formula);
          out.text(v.child_value());
        } else {
          head(kFormulaNumber);
          out.put(v.text().as_double());
          out.text(formula);
        }
      } else if (type == "inlineStr") {
        head(kText);
        out.text(inlineText(c));
      } else if (type == "str") {
        head(kText);
        out.text(v.child_value());
      } else if (type == "b") {
        head(kBoolean);
        out.put(std::uint8_t(v.text().as_int() != 0));
      } else if (v) {
        head(kNumber);
        out.put(v.text().as_double());
      } else {
        // A cell element with neither a value nor a formula still carries its format, as a blank.
        head(kBlank);
      }
    }
  }
  // Without this tag, writeCellList treats the list as cut off.
  out.put(char(kEnd));
  return true;
}

// ---- writing the list ----

lxw_format* makeFormat(lxw_workbook* wb, In& in, std::string& scratch) {
  // Fields are read in exactly the order listFormats wrote them: built-in number format, code,
  // font name, size, bold, italic, underline, font colour, fill colour, both alignments, wrap,
  // locked, then four border pairs. A read out of step misplaces every later field.
  lxw_format* f = workbook_add_format(wb);
  const auto builtin = in.get<std::uint8_t>();
  if (builtin) format_set_num_format_index(f, builtin);
  if (!in.text(scratch).empty()) format_set_num_format(f, scratch.c_str());
  // The scratch text is reused, since the code is consumed before the font name overwrites it.
  // Calibri and size 11 are libxlsxwriter's defaults, so they are not set.
  if (!in.text(scratch).empty() && scratch != "Calibri") format_set_font_name(f, scratch.c_str());
  if (const auto size = in.get<double>(); size != 11) format_set_font_size(f, size);
  if (in.get<std::uint8_t>()) format_set_bold(f);
  if (in.get<std::uint8_t>()) format_set_italic(f);
  if (const auto u = in.get<std::uint8_t>()) format_set_underline(f, u);
  // Colours were stored with bit 24 set so that black is nonzero; the mask strips that bit.
  if (const auto c = in.get<std::uint32_t>()) format_set_font_color(f, c & 0xFFFFFF);
  if (const auto c = in.get<std::uint32_t>()) {
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, c & 0xFFFFFF);
  }
  if (const auto h = in.get<std::uint8_t>()) format_set_align(f, h);
  if (const auto v = in.get<std::uint8_t>()) format_set_align(f, v);
  if (in.get<std::uint8_t>()) format_set_text_wrap(f);
  if (!in.get<std::uint8_t>()) format_set_unlocked(f);
  using SetLine = void (*)(lxw_format*, std::uint8_t);
  using SetColor = void (*)(lxw_format*, lxw_color_t);
  const std::array<std::pair<SetLine, SetColor>, 4> sides{{
      {format_set_left, format_set_left_color},
      {format_set_top, format_set_top_color},
      {format_set_bottom, format_set_bottom_color},
      {format_set_right, format_set_right_color},
  }};
  for (const auto& [line, color] : sides) {
    // Both fields are always read to keep the stream aligned. A colour is applied only to a side
    // that has a style.
    const auto style = in.get<std::uint8_t>();
    const auto c = in.get<std::uint32_t>();
    if (style) line(f, style);
    if (style && c) color(f, c & 0xFFFFFF);
  }
  return f;
}

}  // namespace

bool saveCellList(const std::string& xlsx, const std::string& list, std::string& error) {
  std::ifstream file(xlsx, std::ios::binary);
  if (!file) return error = "cannot open " + xlsx, false;
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::optional<std::string> styles, sheet;
  try {
    // The whole file is held in memory. A damaged archive throws ZipError, which is reported with
    // its reason.
    const sheetread::ZipArchive package(bytes);
    styles = package.read("xl/styles.xml");
    sheet = package.read("xl/worksheets/sheet1.xml");
  } catch (const sheetread::ZipError& e) {
    return error = xlsx + ": " + e.reason, false;
  }
  if (!styles || !sheet) return error = xlsx + " has no styles or no first worksheet", false;
  pugi::xml_document stylesDoc, sheetDoc;
  if (!stylesDoc.load_buffer(styles->data(), styles->size()) ||
      !sheetDoc.load_buffer(sheet->data(), sheet->size()))
    return error = "cannot parse the parts of " + xlsx, false;
  Out out(list);
  // Formats are written before cells, the order writeCellList needs to resolve format indexes.
  listFormats(stylesDoc.child("styleSheet"), out);
  if (!listCells(sheetDoc.child("worksheet"), out, error)) return false;
  if (!out.close()) return error = "cannot write " + list, false;
  return true;
}

bool writeCellList(const std::string& list, lxw_workbook* wb, std::string& error) {
  In in(list);
  if (!in.ok()) return error = "cannot read " + list, false;
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  std::vector<lxw_format*> formats;
  std::string a, b;
  // An index never seen as a format gives nullptr, the default look.
  const auto formatOf = [&](std::uint32_t i) { return i < formats.size() ? formats[i] : nullptr; };
  lxw_error e = LXW_NO_ERROR;
  while (in.ok() && e == LXW_NO_ERROR) {
    const char tag = in.get<char>();
    // This is the only successful exit; running out of input ends the loop below instead.
    if (tag == kEnd) return true;
    if (tag == kFormat) {
      const auto index = in.get<std::uint32_t>();
      lxw_format* f = makeFormat(wb, in, a);
      // Indexes may leave gaps, which stay nullptr. Index 0 is still read to keep the stream
      // aligned, but it maps to nullptr so that plain cells use the workbook default.
      if (index >= formats.size()) formats.resize(index + 1);
      formats[index] = index == 0 ? nullptr : f;
      continue;
    }
    if (tag == kWidth) {
      const auto col = lxw_col_t(in.get<std::uint32_t>());
      e = worksheet_set_column(ws, col, col, in.get<double>(), nullptr);
      continue;
    }
    const auto r = lxw_row_t(in.get<std::uint32_t>());
    const auto c = lxw_col_t(in.get<std::uint32_t>());
    lxw_format* f = formatOf(in.get<std::uint32_t>());
    switch (tag) {
      case kNumber:
        e = worksheet_write_number(ws, r, c, in.get<double>(), f);
        break;
      case kText:
        e = worksheet_write_string(ws, r, c, in.text(a).c_str(), f);
        break;
      case kFormulaNumber: {
        // The cached value precedes the formula in the record, and function arguments have no
        // fixed evaluation order, so the value is read first.
        const double v = in.get<double>();
        e = worksheet_write_formula_num(ws, r, c, in.text(a).c_str(), f, v);
        break;
      }
      case kFormulaText:
        // For the same reason the formula is read before the cached text, and two strings keep
        // both alive for the call.
        in.text(a);
        e = worksheet_write_formula_str(ws, r, c, a.c_str(), f, in.text(b).c_str());
        break;
      case kBoolean:
        e = worksheet_write_boolean(ws, r, c, in.get<std::uint8_t>(), f);
        break;
      case kBlank:
        e = worksheet_write_blank(ws, r, c, f);
        break;
      default:
        return error = "a damaged cell list: " + list, false;
    }
  }
  // Reached when a write failed or the input ended before the end tag.
  error = e != LXW_NO_ERROR ? lxw_strerror(e) : "a cut-off cell list: " + list;
  return false;
}

}  // namespace bench
