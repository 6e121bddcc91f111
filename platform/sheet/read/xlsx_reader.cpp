/*
 * Reads a workbook from the bytes of an XLSX package into WorkbookData, or gives the reason it
 * cannot. readXlsx opens the ZIP through Package, which counts every part it unpacks against one
 * total for the whole package. readPackage follows the package relationships to the workbook part,
 * its styles and each worksheet, and a SheetParser per sheet turns that sheet's rows into cells.
 * Shared-string cells are only noted while sheets are parsed, so the shared-string part is scanned
 * last, and only as far as the largest index any cell names. Every refusal leaves as a Failure or
 * ZipError exception and becomes the error text in readXlsx.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/sheet/read/cell_list.h"
#include "platform/sheet/read/cell_ref.h"
#include "platform/sheet/read/column_width.h"
#include "platform/sheet/read/number_formats.h"
#include "platform/sheet/read/unicode.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/sheet/read/zip_archive.h"
#include "platform/text/cp1252.h"

namespace sheetread {
namespace {

// The exception by which every refusal in this reader leaves; its reason is the text readXlsx
// hands back.
struct Failure {
  std::string reason;
};

// Producers differ in the namespace prefixes they write, so elements are matched by their
// local name.
std::string_view localName(const char* name) {
  // strrchr takes the last colon, so "x:r:id" yields "id" and a name without a colon is returned
  // whole.
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool named(const pugi::xml_node& n, std::string_view local) {
  return localName(n.name()) == local;
}

// Gives an empty node when no child matches; children() on an empty node yields nothing, so
// lookups can be chained without checks.
pugi::xml_node child(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node n : parent.children())
    if (named(n, local)) return n;
  return {};
}

// An attribute by local name ("r:id" answers to "id").
const char* attr(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_attribute a : n.attributes())
    if (localName(a.name()) == local) return a.value();
  return nullptr;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Element text to Windows-1252. Characters XML cannot carry are written as "_xHHHH_".
std::string cellText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // A match needs '_', 'x', four hex digits and '_', with all seven characters inside the
    // string; i + 6 < size keeps utf8[i + 6] in range. Example: "A_x0009_B" becomes A, a tab and
    // B.
    if (utf8[i] == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && utf8[i + 6] == '_' &&
        isHex(utf8[i + 2]) && isHex(utf8[i + 3]) && isHex(utf8[i + 4]) && isHex(utf8[i + 5])) {
      unsigned code = 0;
      std::from_chars(utf8.data() + i + 2, utf8.data() + i + 6, code, 16);
      appendUtf8(out, code);
      // Together with the loop's ++i this steps past all seven characters of the escape.
      i += 6;
    } else {
      out += utf8[i];
    }
  }
  return text::fromUtf8(out);
}

// Only direct text and CDATA children are joined; the text of nested elements is left out, which
// is why richText looks into each run itself.
std::string ownText(const pugi::xml_node& n) {
  std::string s;
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

// A string item: plain <t>, or runs of <r><t>; phonetic guides are not part of the text.
std::string richText(const pugi::xml_node& item) {
  std::string s;
  // Phonetic <rPh> children are neither t nor r, so their text is skipped. Escapes are decoded
  // once on the joined text, so an escape split across two runs is still recognized.
  for (pugi::xml_node n : item.children()) {
    if (named(n, "t")) s += ownText(n);
    if (named(n, "r"))
      if (pugi::xml_node t = child(n, "t")) s += ownText(t);
  }
  return cellText(s);
}

// The first `needed` items of a shared-string part, read by walking its markup rather than
// building its tree (a table of millions of strings would take far more memory as a tree):
// the text of each <si>, plain or in runs, phonetic guides left out.
class SharedStringScan {
 public:
  // Holds only a view, so the markup must outlive the scan.
  explicit SharedStringScan(std::string_view xml) : xml_(xml) {}

  // Stops as soon as `needed` items are collected, so the rest of the part is never read. If the
  // markup ends first, fewer items come back, and readPackage reports any cell naming a missing
  // one.
  std::vector<std::string> items(std::uint64_t needed) {
    std::vector<std::string> out;
    std::string item;
    bool inItem = false;
    int phonetic = 0;  // depth inside <rPh>
    while (out.size() < needed) {
      const std::size_t open = xml_.find('<', at_);
      if (open == std::string_view::npos) break;
      // Comments may hold '>', so they are skipped up to "-->" and not to the next '>'.
      if (xml_.compare(open, 4, "<!--") == 0) {
        at_ = endOf(open, "-->");
        continue;
      }
      // Processing instructions and other declarations are skipped up to the next '>'.
      if (xml_.compare(open, 2, "<?") == 0 || xml_.compare(open, 2, "<!") == 0) {
        at_ = endOf(open, ">");
        continue;
      }
      const std::size_t close = xml_.find('>', open);
      if (close == std::string_view::npos) damaged();
      std::string_view tag = xml_.substr(open + 1, close - open - 1);
      at_ = close + 1;
      // Both flags come from the raw tag text: "</si>" is an end tag and "<si/>" an empty element.
      const bool ending = tag.starts_with('/');
      const bool empty = tag.ends_with('/');
      if (ending) tag.remove_prefix(1);
      const std::string_view name = localTag(tag);
      // An empty <si/> still counts as an item with no text, so the indexes of later items stay in
      // place.
      if (name == "si") {
        if (ending) {
          out.push_back(cellText(item));
          inItem = false;
        } else if (empty) {
          out.emplace_back();
        } else {
          item.clear();
          inItem = true;
        }
      } else if (name == "rPh" && !empty) {
        phonetic += ending ? -1 : 1;
      } else if (name == "t" && !ending && !empty && inItem && phonetic == 0) {
        item += textUntilEnd();
      }
    }
    return out;
  }

 private:
  [[noreturn]] static void damaged() {
    throw Failure{"damaged workbook: the shared strings are not well-formed"};
  }

  // Returns the position just past the first `end` at or after `from`. A missing terminator means
  // the markup is cut off, which counts as damage.
  std::size_t endOf(std::size_t from, std::string_view end) const {
    const std::size_t found = xml_.find(end, from);
    if (found == std::string_view::npos) damaged();
    return found + end.size();
  }

  // The name ends at the first whitespace or '/' and loses its prefix: `x:si count="3"` gives
  // "si", and "t/" gives "t".
  static std::string_view localTag(std::string_view tag) {
    const std::size_t stop = tag.find_first_of(" \t\r\n/");
    std::string_view name = tag.substr(0, stop);
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }

  // The element's text up to its end tag, references and character data resolved.
  std::string textUntilEnd() {
    std::string out;
    while (true) {
      const std::size_t open = xml_.find('<', at_);
      if (open == std::string_view::npos) damaged();
      // The text before the next tag is unescaped first, so plain text and CDATA sections in one
      // <t> join in their order.
      unescape(xml_.substr(at_, open - at_), out);
      if (xml_.compare(open, 9, "<![CDATA[") == 0) {
        const std::size_t end = endOf(open, "]]>");
        // end points past "]]>", so the content is end - 3 - (open + 9) long. Example:
        // "<![CDATA[ab]]>" at open 0 gives end 14 and 14 - 3 - 9 = 2 characters.
        out.append(xml_.substr(open + 9, end - 3 - open - 9));
        at_ = end;
        continue;
      }
      // Any other tag ends the text and is consumed; it is taken to be the </t>.
      at_ = endOf(open, ">");
      return out;
    }
  }

  static void unescape(std::string_view raw, std::string& out) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      // Line ends are normalized as an XML parser would: "\r\n" and a lone "\r" both become "\n".
      if (c == '\r') {
        out += '\n';
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        continue;
      }
      if (c != '&') {
        out += c;
        continue;
      }
      // Only the five predefined entities and numeric references are known. Any other name, or a
      // '&' with no ';', is damage.
      const std::size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) damaged();
      const std::string_view ref = raw.substr(i + 1, semi - i - 1);
      i = semi;
      if (ref == "amp")
        out += '&';
      else if (ref == "lt")
        out += '<';
      else if (ref == "gt")
        out += '>';
      else if (ref == "quot")
        out += '"';
      else if (ref == "apos")
        out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        // "#x41" and "#65" both give 0x41. An empty or partly parsed digit run, or a code point
        // above 0x10FFFF, throws.
        const bool hex = ref[1] == 'x' || ref[1] == 'X';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        unsigned code = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (ec != std::errc() || end != digits.data() + digits.size() || code > 0x10FFFF) damaged();
        appendUtf8(out, code);
      } else {
        damaged();
      }
    }
  }

  std::string_view xml_;
  // The scan position in xml_, which only ever moves forward.
  std::size_t at_ = 0;
};

std::vector<std::string> sharedStrings(std::string_view xml, std::uint64_t needed) {
  return SharedStringScan(xml).items(needed);
}

class Package {
 public:
  // zip_ views the bytes, so they must outlive the Package.
  explicit Package(std::string_view bytes) : zip_(bytes) {}

  // A part's bytes, counted against what the whole package may unpack to.
  std::optional<std::string> bytes(const std::string& part) const {
    // ZipArchive enforces the per-part size and ratio; the total across all parts is kept here.
    auto data = zip_.read(part, kMaxPartBytes, kMaxExpansionRatio);
    if (data) {
      // Every part read adds to the total, including optional parts and relationship parts, and
      // the total never goes down.
      unpacked_ += data->size();
      if (unpacked_ > kMaxPackageBytes)
        throw Failure{"the workbook's parts unpack to more than " +
                      std::to_string(kMaxPackageBytes) + " bytes"};
    }
    return data;
  }

  // A missing optional part gives an empty document; child() finds nothing in it, so callers need
  // no separate check.
  pugi::xml_document xml(const std::string& part, bool required) const {
    pugi::xml_document doc;
    auto data = bytes(part);
    if (!data) {
      if (required) throw Failure{"damaged workbook: the part " + part + " is missing"};
      return doc;
    }
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is its element's only
    // child, so a value of " " keeps its space.
    if (!doc.load_buffer(data->data(), data->size(),
                         pugi::parse_default | pugi::parse_ws_pcdata_single))
      throw Failure{"damaged workbook: the part " + part + " is not well-formed"};
    return doc;
  }

  struct Rel {
    std::string type, target;
  };

  // The relationships of a part, by id, with targets resolved to part names.
  std::map<std::string, Rel> rels(const std::string& part) const {
    // The relationships of "xl/workbook.xml" are read from "xl/_rels/workbook.xml.rels"; for the
    // package root, part "", they come from "_rels/.rels".
    const std::size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = part.substr(dir.size());
    std::map<std::string, Rel> out;
    pugi::xml_document doc = xml(dir + "_rels/" + file + ".rels", false);
    for (pugi::xml_node r : child(doc, "Relationships").children()) {
      const char* mode = attr(r, "TargetMode");
      // External targets name nothing inside the package and are left out.
      if (!named(r, "Relationship") || (mode && std::string_view(mode) == "External")) continue;
      const char* id = attr(r, "Id");
      const char* type = attr(r, "Type");
      const char* target = attr(r, "Target");
      // A relationship without an id, type or target is skipped; a later one with the same id
      // overwrites the earlier.
      if (id && type && target) out[id] = {type, resolve(dir, target)};
    }
    return out;
  }

 private:
  // A leading '/' makes the target absolute from the package root; otherwise it is relative to
  // dir. Empty pieces and "." drop out, and ".." removes the last piece but never climbs above the
  // root. From "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
  // "../docProps/app.xml" gives "docProps/app.xml".
  static std::string resolve(const std::string& dir, std::string_view target) {
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : dir + std::string(target);
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The loop runs while from <= size, so the piece after the last slash is taken too.
    while (from <= path.size()) {
      std::size_t to = path.find('/', from);
      if (to == std::string::npos) to = path.size();
      const std::string piece = path.substr(from, to - from);
      if (piece == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!piece.empty() && piece != ".") {
        parts.push_back(piece);
      }
      from = to + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
  }

  ZipArchive zip_;
  // Mutable because bytes() is const but still counts what it unpacks.
  mutable std::size_t unpacked_ = 0;
};

// from_chars accepts no leading space or '+', and *end must be the terminating NUL. So "12"
// parses, while " 12", "+12", "12px" and out-of-range values give nullopt.
std::optional<int> integer(const char* s) {
  if (!s) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(s, s + std::strlen(s), v);
  if (ec != std::errc() || *end) return std::nullopt;
  return v;
}

std::optional<double> decimal(const char* s) {
  if (!s) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s, s + std::strlen(s), v);
  if (ec != std::errc() || *end) return std::nullopt;
  return v;
}

// Only "1" and "true" are true; anything else, absence included, is false.
bool truth(const char* s) {
  return s && (std::string_view(s) == "1" || std::string_view(s) == "true");
}

// The number format of each cell style, by the style's index.
std::vector<std::string> cellFormats(const pugi::xml_document& styles) {
  const pugi::xml_node root = child(styles, "styleSheet");
  std::map<int, std::string> custom;
  for (pugi::xml_node f : child(root, "numFmts").children()) {
    const auto id = integer(attr(f, "numFmtId"));
    const char* code = attr(f, "formatCode");
    if (named(f, "numFmt") && id && code) custom[*id] = numberFormatCode(text::fromUtf8(code));
  }
  std::vector<std::string> out;
  for (pugi::xml_node xf : child(root, "cellXfs").children()) {
    if (!named(xf, "xf")) continue;
    const int id = integer(attr(xf, "numFmtId")).value_or(0);
    const auto found = custom.find(id);
    out.push_back(found != custom.end() ? found->second : builtInNumberFormat(id));
  }
  return out;
}

// Column widths as <col> spans give them. Spans of a sound file never overlap, so more
// columns than a sheet has can only come from damage and are not expanded.
std::vector<std::pair<int, double>> columnWidths(const pugi::xml_node& worksheet) {
  std::vector<std::pair<int, double>> out;
  for (pugi::xml_node col : child(worksheet, "cols").children()) {
    if (!named(col, "col")) continue;
    const auto first = integer(attr(col, "min"));
    const auto last = integer(attr(col, "max"));
    auto width = decimal(attr(col, "width"));
    // A hidden column gets width 0 even when it has no width attribute.
    if (truth(attr(col, "hidden"))) width = 0;
    if (!first || !last || !width) continue;
    // Example: min 0 and max 20000 clamp to 1..kSheetCols. A span whose min is still beyond its
    // max after clamping is dropped.
    const int from = std::max(*first, 1), to = std::min(*last, kSheetCols);
    // The expanded columns of all spans together are capped at kSheetCols; a span that would pass
    // that cap is dropped whole.
    if (from > to || out.size() + static_cast<std::size_t>(to - from + 1) > kSheetCols) continue;
    for (int c = from; c <= to; ++c) out.emplace_back(c, characterWidth(*width));
  }
  return out;
}

// Each ref is normalized: "C5:A1" becomes rows 1 to 5 and columns A to C. A ref without a colon,
// or with an address parseCellRef refuses, is skipped.
std::vector<Range> merges(const pugi::xml_node& worksheet) {
  std::vector<Range> out;
  for (pugi::xml_node m : child(worksheet, "mergeCells").children()) {
    const char* ref = attr(m, "ref");
    if (!named(m, "mergeCell") || !ref) continue;
    const std::string_view area(ref);
    const std::size_t colon = area.find(':');
    if (colon == std::string_view::npos) continue;
    const auto a = parseCellRef(area.substr(0, colon));
    const auto b = parseCellRef(area.substr(colon + 1));
    if (!a || !b) continue;
    out.push_back({std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                   std::max(a->col, b->col)});
  }
  return out;
}

// The text and position of a shared formula's first cell; the group's other cells get that text
// shifted by their distance from it.
struct SharedFormula {
  std::string text;
  int row, col;
};

class SheetParser {
 public:
  // Cells of shared strings get their texts later, from `strings`: the string's index is
  // noted in `references` (cell index, string index) and the largest in `largest`.
  SheetParser(const std::vector<std::string>& formats, std::size_t& cellCount)
      : formats_(formats), cellCount_(cellCount) {}

  // Pairs of an index into the vector cells() returns and a shared-string index.
  std::vector<std::pair<std::size_t, std::uint32_t>> references;

  // Rows and cells without an r attribute number on from the one before: a row after row 4 is row
  // 5, and a cell after C7 is D7. Cells that hold nothing are dropped, so each reference is noted
  // with the position its cell takes in out.
  std::vector<CellData> cells(const pugi::xml_node& worksheet) {
    std::vector<CellData> out;
    int nextRow = 1;
    for (pugi::xml_node row : child(worksheet, "sheetData").children()) {
      if (!named(row, "row")) continue;
      const char* rowNumber = attr(row, "r");
      // A row number that does not parse becomes 0 and is refused just below.
      const int r = rowNumber ? number(rowNumber).value_or(0) : nextRow;
      // A row off the sheet has no place, and numbering on from it would run past any count.
      if (r < 1 || r > kSheetRows)
        throw Failure{"damaged workbook: a row number is not one from 1 to " +
                      std::to_string(kSheetRows)};
      nextRow = r + 1;
      int nextCol = 1;
      for (pugi::xml_node c : row.children()) {
        if (!named(c, "c")) continue;
        const char* ref = attr(c, "r");
        const auto at = ref ? parseCellRef(ref) : std::nullopt;
        if (ref && !at)
          throw Failure{"damaged workbook: the cell address \"" + std::string(ref) +
                        "\" is not on the sheet"};
        // An explicit address wins over the running position, even when it names another row.
        const CellRef place = at ? *at : CellRef{r, nextCol};
        if (place.col > kSheetCols)
          throw Failure{"damaged workbook: a row runs past column " + std::to_string(kSheetCols)};
        nextCol = place.col + 1;
        // cellCount_ is shared by the parsers of all sheets, so the limit applies to the whole
        // workbook.
        if (++cellCount_ > kMaxCells)
          throw Failure{"the workbook holds more than " + std::to_string(kMaxCells) + " cells"};
        // Cleared for each cell, so a string index that value() sets belongs only to this cell.
        pendingString_.reset();
        CellData cell = value(c);
        cell.row = place.row;
        cell.col = place.col;
        cell.formula = formula(c, place);
        const auto style = number(attr(c, "s"));
        // A style index outside the format table leaves the cell without a number format.
        if (style && *style >= 0 && static_cast<std::size_t>(*style) < formats_.size())
          cell.numberFormat = formats_[*style];
        // A shared-string cell is Text, so it is always kept and its reference is always noted.
        if (cell.kind != CellData::Kind::Empty || !cell.formula.empty() ||
            !cell.numberFormat.empty()) {
          if (pendingString_) references.emplace_back(out.size(), *pendingString_);
          out.push_back(std::move(cell));
        }
      }
    }
    return out;
  }

 private:
  static std::optional<int> number(const char* s) { return integer(s); }

  // The type comes from t, and is "n" when t is absent. Inline strings take their text from <is>;
  // every other type reads <v>, and a cell without <v> stays Empty. A "d" value is kept as its
  // text.
  CellData value(const pugi::xml_node& c) {
    CellData cell;
    const std::string_view type = attr(c, "t") ? attr(c, "t") : "n";
    if (type == "inlineStr") {
      cell.kind = CellData::Kind::Text;
      cell.text = richText(child(c, "is"));
      return cell;
    }
    const pugi::xml_node v = child(c, "v");
    if (!v) return cell;
    const std::string raw = ownText(v);
    if (type == "s") {
      // The index must be a non-negative int. Whether the table holds it is checked only after
      // every sheet has been read.
      const auto index = number(raw.c_str());
      if (!index || *index < 0)
        throw Failure{"damaged workbook: a cell refers to shared string \"" + raw + "\""};
      cell.kind = CellData::Kind::Text;
      pendingString_ = static_cast<std::uint32_t>(*index);
    } else if (type == "b") {
      cell.kind = CellData::Kind::Boolean;
      cell.number = (raw == "1" || raw == "true") ? 1 : 0;
    } else if (type == "e") {
      cell.kind = CellData::Kind::Error;
      cell.text = cellText(raw);
    } else if (type == "str" || type == "d") {
      cell.kind = CellData::Kind::Text;
      cell.text = cellText(raw);
    } else if (!raw.empty()) {
      // Leading spaces are skipped. "1e3" gives 1000, while "12 " or "abc" fails and becomes Text
      // with number 0.
      const char* first = raw.data();
      const char* last = raw.data() + raw.size();
      while (first < last && *first == ' ') ++first;
      const auto [end, ec] = std::from_chars(first, last, cell.number);
      if (ec == std::errc() && end == last && first != last) {
        cell.kind = CellData::Kind::Number;
      } else {
        cell.kind = CellData::Kind::Text;  // not a number after all: keep what is there
        cell.text = cellText(raw);
        cell.number = 0;
      }
    }
    return cell;
  }

  // Shared formulas are keyed by si within one parser, so within one sheet. Example: a first cell
  // at B2 holding "A1+1" and a later cell at B5 gives shiftFormula of "A1+1" by 3 rows and 0
  // columns. A cell met before its group's first cell gets no formula.
  std::string formula(const pugi::xml_node& c, CellRef place) {
    const pugi::xml_node f = child(c, "f");
    if (!f) return "";
    std::string text = text::fromUtf8(ownText(f));
    const char* type = attr(f, "t");
    const char* si = attr(f, "si");
    // A formula that is not shared, or a shared one without si, is kept as written.
    if (!type || std::string_view(type) != "shared" || !si) return text;
    // The first cell of a shared formula carries its text; the others refer to it.
    if (!text.empty()) {
      shared_[si] = {text, place.row, place.col};
      return text;
    }
    auto found = shared_.find(si);
    if (found == shared_.end()) return "";
    const SharedFormula& m = found->second;
    return shiftFormula(m.text, place.row - m.row, place.col - m.col);
  }

  const std::vector<std::string>& formats_;
  std::size_t& cellCount_;  // of the whole workbook, against kMaxCells
  std::optional<std::uint32_t> pendingString_;
  std::map<std::string, SharedFormula> shared_;
};

WorkbookData readPackage(const Package& package) {
  // The root relationships name the workbook part; "xl/workbook.xml" is used when none does, and
  // when several do, the last wins.
  std::string workbookPart = "xl/workbook.xml";
  for (const auto& [id, rel] : package.rels(""))
    if (endsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
  const pugi::xml_document workbook = package.xml(workbookPart, true);
  const auto rels = package.rels(workbookPart);

  std::vector<std::string> formats;
  // Without a styles part, formats stays empty and no cell gets a number format.
  for (const auto& [id, rel] : rels)
    if (endsWith(rel.type, "/styles")) formats = cellFormats(package.xml(rel.target, false));

  WorkbookData book;
  std::size_t cellCount = 0;
  // Per sheet, the cells that take a shared string and which one.
  std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>> references;
  std::uint64_t needed = 0;  // shared strings up to the largest index a cell names
  for (pugi::xml_node s : child(child(workbook, "workbook"), "sheets").children()) {
    // attr matches by local name, so "id" finds the sheet's r:id attribute and not sheetId.
    const char* id = attr(s, "id");
    if (!named(s, "sheet") || !id) continue;
    auto rel = rels.find(id);
    if (rel == rels.end()) throw Failure{"damaged workbook: a sheet has no part"};
    if (!endsWith(rel->second.type, "/worksheet")) continue;  // chart sheets hold no cells
    SheetData sheet;
    sheet.name = text::fromUtf8(attr(s, "name") ? attr(s, "name") : "");
    const pugi::xml_document doc = package.xml(rel->second.target, true);
    const pugi::xml_node worksheet = child(doc, "worksheet");
    // A new parser per sheet keeps shared formulas within their sheet, while cellCount runs across
    // all sheets.
    SheetParser parser(formats, cellCount);
    sheet.cells = parser.cells(worksheet);
    for (const auto& [cell, index] : parser.references)
      needed = std::max<std::uint64_t>(needed, std::uint64_t{index} + 1);
    // Both vectors get one entry per worksheet, so references[i] belongs to book.sheets[i].
    references.push_back(std::move(parser.references));
    sheet.columnWidths = columnWidths(worksheet);
    sheet.merges = merges(worksheet);
    book.sheets.push_back(std::move(sheet));
  }
  if (book.sheets.empty()) throw Failure{"the workbook holds no worksheet"};

  // Only the strings the cells use are kept, however many the table holds.
  std::vector<std::string> strings;
  // When no cell uses a shared string, the shared-string part is never read.
  if (needed > 0) {
    for (const auto& [id, rel] : rels) {
      if (!endsWith(rel.type, "/sharedStrings")) continue;
      // With several shared-string relationships, the last readable part wins. With none, strings
      // stays empty and any reference fails below.
      if (auto part = package.bytes(rel.target)) strings = sharedStrings(*part, needed);
    }
  }
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    SheetData& sheet = book.sheets[i];
    for (const auto& [cell, index] : references[i]) {
      // Example: a cell naming index 7 when the scan gave 5 items throws here.
      if (index >= strings.size())
        throw Failure{"damaged workbook: a cell refers to shared string " + std::to_string(index) +
                      " of a table of " + std::to_string(strings.size())};
      sheet.cells[cell].text = strings[index];
    }
    tidyCells(sheet.cells);
    tidyLayout(sheet);
  }
  return book;
}

}  // namespace

// Failure and ZipError become the error text and a nullopt result; error may be null when the
// reason is not wanted. Any other exception passes through.
std::optional<WorkbookData> readXlsx(std::string_view bytes, std::string* error) {
  try {
    const Package package(bytes);
    return readPackage(package);
  } catch (const Failure& f) {
    if (error) *error = f.reason;
  } catch (const ZipError& e) {
    if (error) *error = "damaged workbook: " + e.reason;
  }
  return std::nullopt;
}

}  // namespace sheetread
