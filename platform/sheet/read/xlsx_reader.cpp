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

struct Failure {
  std::string reason;
};

// Producers differ in the namespace prefixes they write, so elements are matched by their
// local name.
std::string_view localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool named(const pugi::xml_node& n, std::string_view local) {
  return localName(n.name()) == local;
}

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
    if (utf8[i] == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && utf8[i + 6] == '_' &&
        isHex(utf8[i + 2]) && isHex(utf8[i + 3]) && isHex(utf8[i + 4]) && isHex(utf8[i + 5])) {
      unsigned code = 0;
      std::from_chars(utf8.data() + i + 2, utf8.data() + i + 6, code, 16);
      appendUtf8(out, code);
      i += 6;
    } else {
      out += utf8[i];
    }
  }
  return text::fromUtf8(out);
}

std::string ownText(const pugi::xml_node& n) {
  std::string s;
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

// A string item: plain <t>, or runs of <r><t>; phonetic guides are not part of the text.
std::string richText(const pugi::xml_node& item) {
  std::string s;
  for (pugi::xml_node n : item.children()) {
    if (named(n, "t")) s += ownText(n);
    if (named(n, "r"))
      if (pugi::xml_node t = child(n, "t")) s += ownText(t);
  }
  return cellText(s);
}

class Package {
 public:
  explicit Package(std::string_view bytes) : zip_(bytes) {}

  pugi::xml_document xml(const std::string& part, bool required) const {
    pugi::xml_document doc;
    auto data = zip_.read(part);
    if (!data) {
      if (required) throw Failure{"damaged workbook: the part " + part + " is missing"};
      return doc;
    }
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
    const std::size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = part.substr(dir.size());
    std::map<std::string, Rel> out;
    pugi::xml_document doc = xml(dir + "_rels/" + file + ".rels", false);
    for (pugi::xml_node r : child(doc, "Relationships").children()) {
      const char* mode = attr(r, "TargetMode");
      if (!named(r, "Relationship") || (mode && std::string_view(mode) == "External")) continue;
      const char* id = attr(r, "Id");
      const char* type = attr(r, "Type");
      const char* target = attr(r, "Target");
      if (id && type && target) out[id] = {type, resolve(dir, target)};
    }
    return out;
  }

 private:
  static std::string resolve(const std::string& dir, std::string_view target) {
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : dir + std::string(target);
    std::vector<std::string> parts;
    std::size_t from = 0;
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
};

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
    if (truth(attr(col, "hidden"))) width = 0;
    if (!first || !last || !width) continue;
    const int from = std::max(*first, 1), to = std::min(*last, kSheetCols);
    if (from > to || out.size() + static_cast<std::size_t>(to - from + 1) > kSheetCols) continue;
    for (int c = from; c <= to; ++c) out.emplace_back(c, characterWidth(*width));
  }
  return out;
}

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

struct SharedFormula {
  std::string text;
  int row, col;
};

class SheetParser {
 public:
  SheetParser(const std::vector<std::string>& strings, const std::vector<std::string>& formats)
      : strings_(strings), formats_(formats) {}

  std::vector<CellData> cells(const pugi::xml_node& worksheet) {
    std::vector<CellData> out;
    int nextRow = 1;
    for (pugi::xml_node row : child(worksheet, "sheetData").children()) {
      if (!named(row, "row")) continue;
      const int r = number(attr(row, "r")).value_or(nextRow);
      nextRow = r + 1;
      int nextCol = 1;
      for (pugi::xml_node c : row.children()) {
        if (!named(c, "c")) continue;
        const char* ref = attr(c, "r");
        const auto at = ref ? parseCellRef(ref) : std::nullopt;
        if (ref && !at) continue;  // an address off the sheet: the cell has no place
        const CellRef place = at ? *at : CellRef{r, nextCol};
        nextCol = place.col + 1;
        if (place.row < 1 || place.row > kSheetRows || place.col < 1 || place.col > kSheetCols)
          continue;
        CellData cell = value(c);
        cell.row = place.row;
        cell.col = place.col;
        cell.formula = formula(c, place);
        const auto style = number(attr(c, "s"));
        if (style && *style >= 0 && static_cast<std::size_t>(*style) < formats_.size())
          cell.numberFormat = formats_[*style];
        if (cell.kind != CellData::Kind::Empty || !cell.formula.empty() ||
            !cell.numberFormat.empty())
          out.push_back(std::move(cell));
      }
    }
    return out;
  }

 private:
  static std::optional<int> number(const char* s) { return integer(s); }

  CellData value(const pugi::xml_node& c) const {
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
      const auto index = number(raw.c_str());
      if (index && *index >= 0 && static_cast<std::size_t>(*index) < strings_.size()) {
        cell.kind = CellData::Kind::Text;
        cell.text = strings_[*index];
      }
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

  std::string formula(const pugi::xml_node& c, CellRef place) {
    const pugi::xml_node f = child(c, "f");
    if (!f) return "";
    std::string text = text::fromUtf8(ownText(f));
    const char* type = attr(f, "t");
    const char* si = attr(f, "si");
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

  const std::vector<std::string>& strings_;
  const std::vector<std::string>& formats_;
  std::map<std::string, SharedFormula> shared_;
};

// The visible names; the file's own (print areas, filters: "_xlnm.") are not the user's.
std::vector<NameData> definedNames(const pugi::xml_node& workbook) {
  std::vector<std::string> sheetNames;  // every sheet, chart sheets too: local names count them
  for (pugi::xml_node s : child(workbook, "sheets").children())
    if (named(s, "sheet")) sheetNames.push_back(attr(s, "name") ? attr(s, "name") : "");
  std::vector<NameData> names;
  for (pugi::xml_node d : child(workbook, "definedNames").children()) {
    const char* name = attr(d, "name");
    if (!named(d, "definedName") || !name || !*name || truth(attr(d, "hidden")) ||
        std::string_view(name).starts_with("_xlnm."))
      continue;
    NameData n{text::fromUtf8(name), text::fromUtf8(ownText(d)), ""};
    if (const auto local = integer(attr(d, "localSheetId"))) {
      if (*local < 0 || std::size_t(*local) >= sheetNames.size()) continue;
      n.scope = text::fromUtf8(sheetNames[std::size_t(*local)]);
    }
    names.push_back(std::move(n));
  }
  return names;
}

WorkbookData readPackage(const Package& package) {
  std::string workbookPart = "xl/workbook.xml";
  for (const auto& [id, rel] : package.rels(""))
    if (endsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
  const pugi::xml_document workbook = package.xml(workbookPart, true);
  const auto rels = package.rels(workbookPart);

  std::vector<std::string> strings;
  for (const auto& [id, rel] : rels) {
    if (!endsWith(rel.type, "/sharedStrings")) continue;
    const pugi::xml_document sst = package.xml(rel.target, false);
    for (pugi::xml_node si : child(sst, "sst").children())
      if (named(si, "si")) strings.push_back(richText(si));
  }
  std::vector<std::string> formats;
  for (const auto& [id, rel] : rels)
    if (endsWith(rel.type, "/styles")) formats = cellFormats(package.xml(rel.target, false));

  WorkbookData book;
  for (pugi::xml_node s : child(child(workbook, "workbook"), "sheets").children()) {
    const char* id = attr(s, "id");
    if (!named(s, "sheet") || !id) continue;
    auto rel = rels.find(id);
    if (rel == rels.end()) throw Failure{"damaged workbook: a sheet has no part"};
    if (!endsWith(rel->second.type, "/worksheet")) continue;  // chart sheets hold no cells
    SheetData sheet;
    sheet.name = text::fromUtf8(attr(s, "name") ? attr(s, "name") : "");
    const pugi::xml_document doc = package.xml(rel->second.target, true);
    const pugi::xml_node worksheet = child(doc, "worksheet");
    sheet.cells = SheetParser(strings, formats).cells(worksheet);
    sheet.columnWidths = columnWidths(worksheet);
    sheet.merges = merges(worksheet);
    tidyCells(sheet.cells);
    tidyLayout(sheet);
    book.sheets.push_back(std::move(sheet));
  }
  if (book.sheets.empty()) throw Failure{"the workbook holds no worksheet"};
  book.names = definedNames(child(workbook, "workbook"));
  return book;
}

}  // namespace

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
