/*
 * Implements the lookups by local name that the .docx reader runs on pugixml trees, and the
 * StyleSheet that gets character formats and alignments from a styles part. The constructor parses
 * the styles XML into its own document, applies <w:docDefaults> over built-in defaults, and
 * indexes each <w:style> node by styleId, noting the default paragraph style. The indexed nodes
 * point into xml_, so they stay usable only as long as the sheet lives. paragraphFormat,
 * paragraphAlignment and applyCharacterStyle follow basedOn chains, applying the base style before
 * the derived one so that the derived style's values win.
 */
#include "platform/doc/docx_read_xml.h"

#include <charconv>
#include <cstring>

#include "platform/doc/underline.h"
#include "platform/text/cp1252.h"

namespace doc::docxread {

namespace {

// Styles based on each other further than this are taken as a loop.
constexpr int kMaxStyleDepth = 16;
constexpr long kMaxHalfPoints = 3276;  // 1638 points, the largest size the word processor has

// Tries codes 1 to 63 against underlineName and returns the first whose name matches; "none" gives
// 0.
int underlineNumber(std::string_view name) {
  if (name == "none") return 0;
  for (int n = 1; n < 64; ++n)
    if (const char* known = underlineName(n); known && name == known) return n;
  return 1;  // a style this server does not have: underlined all the same
}

// Only exactly six hex digits pass: from_chars must use all six, so "FF00" or "12G456" give
// nullopt. The bytes are then swapped, e.g. "FF8000" becomes 0x0080FF.
std::optional<std::uint32_t> colorOf(std::string_view hex) {
  if (hex.size() != 6) return std::nullopt;
  std::uint32_t rrggbb = 0;
  const auto [end, ec] = std::from_chars(hex.data(), hex.data() + 6, rrggbb, 16);
  if (ec != std::errc() || end != hex.data() + 6) return std::nullopt;
  // The model keeps red in the low byte.
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

}  // namespace

// "w:rPr" gives "rPr"; a name without a colon comes back whole. The view points into the node's
// own name storage.
std::string_view localName(const char* qualified) {
  std::string_view name(qualified);
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is(pugi::xml_node node, std::string_view local) {
  return node.type() == pugi::node_element && localName(node.name()) == local;
}

pugi::xml_node child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (is(c, local)) return c;
  return {};
}

pugi::xml_node descendant(pugi::xml_node node, std::string_view local) {
  pugi::xml_node n = node.first_child();
  // Pre-order walk: go down to the first child when there is one, otherwise climb until an
  // ancestor has a next sibling. Reaching `node` again ends the walk.
  while (n && n != node) {
    if (is(n, local)) return n;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != node && !n.next_sibling()) n = n.parent();
    if (n != node) n = n.next_sibling();
  }
  return {};
}

const char* attr(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (localName(a.name()) == local) return a.value();
  return nullptr;
}

// A present element without val means on; any val other than "0", "false" or "off" (e.g. "1" or
// "on") also means on.
std::optional<bool> onOff(pugi::xml_node parent, std::string_view local) {
  const pugi::xml_node n = child(parent, local);
  if (!n) return std::nullopt;
  const char* v = attr(n, "val");
  if (!v) return true;
  const std::string_view s(v);
  return !(s == "0" || s == "false" || s == "off");
}

// from_chars stops at the first character that is not a digit, so "12pt" gives 12. nullopt comes
// only when no digit is read or the value overflows long.
std::optional<long> number(const char* text) {
  if (!text) return std::nullopt;
  const std::string_view s(text);
  long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  return v;
}

std::string ansi(const char* utf8) {
  return text::fromUtf8(utf8 ? utf8 : "");
}

// All Kashida variants and thaiDistribute count as justified; anything not listed, including
// "left" and "start", is left.
int alignmentOf(std::string_view jc) {
  if (jc == "center") return kCenter;
  if (jc == "right" || jc == "end") return kRight;
  if (jc == "distribute") return kDistribute;
  if (jc == "both" || jc.find("Kashida") != std::string_view::npos || jc == "thaiDistribute")
    return kJustify;
  return kLeft;
}

StyleSheet::StyleSheet(const std::string& stylesXml, ThemeFonts theme) : theme_(std::move(theme)) {
  // What a document without defaults of its own is written in.
  defaults_.font = "Times New Roman";
  // 20 half-points, i.e. 10 pt.
  defaults_.halfPoints = 20;
  // Empty or unparsable styles XML leaves the sheet with only these defaults and no styles, so
  // every later style lookup finds nothing.
  if (!xml_.load_buffer(stylesXml.data(), stylesXml.size(), kParseOptions)) return;
  const pugi::xml_node root = xml_.document_element();
  if (const pugi::xml_node d = child(child(root, "docDefaults"), "rPrDefault"))
    apply(defaults_, child(d, "rPr"));
  for (pugi::xml_node s = root.first_child(); s; s = s.next_sibling()) {
    if (!is(s, "style")) continue;
    const char* id = attr(s, "styleId");
    if (!id) continue;
    // emplace keeps the first style of a repeated id. Among several default paragraph styles, the
    // last one read wins.
    styles_.emplace(id, s);
    const char* type = attr(s, "type");
    const char* isDefault = attr(s, "default");
    if (type && isDefault && std::strcmp(type, "paragraph") == 0 &&
        (std::strcmp(isDefault, "1") == 0 || std::strcmp(isDefault, "true") == 0))
      defaultParagraph_ = id;
  }
}

void StyleSheet::apply(CharFormat& f, pugi::xml_node rPr) const {
  if (!rPr) return;
  // A theme slot beats a font named beside it: a slot starting "major" picks the major font, and
  // any other slot picks the minor one.
  if (const pugi::xml_node fonts = child(rPr, "rFonts")) {
    // A theme font, when one is named, wins over the font named beside it.
    const char* name = attr(fonts, "ascii");
    if (!name || !*name) name = attr(fonts, "hAnsi");
    if (const char* slot = attr(fonts, "asciiTheme"))
      f.font =
          ansi(std::strncmp(slot, "major", 5) == 0 ? theme_.major.c_str() : theme_.minor.c_str());
    else if (name && *name)
      f.font = ansi(name);
  }
  if (const auto b = onOff(rPr, "b")) f.bold = *b;
  if (const auto i = onOff(rPr, "i")) f.italic = *i;
  // Sizes below 2 half-points are ignored; larger ones are clamped, e.g. sz=5000 becomes 3276.
  if (const auto size = number(attr(child(rPr, "sz"), "val")); size && *size >= 2)
    f.halfPoints = static_cast<int>(std::min(*size, kMaxHalfPoints));
  if (const pugi::xml_node u = child(rPr, "u")) {
    const char* v = attr(u, "val");
    // A bare <w:u/> means a single underline (1).
    f.underline = v ? underlineNumber(v) : 1;
  }
  // "auto" clears the colour so the default applies; a bad hex value keeps whatever colour was
  // inherited.
  if (const char* c = attr(child(rPr, "color"), "val")) {
    if (std::string_view(c) == "auto")
      f.color.reset();
    else if (const auto rgb = colorOf(c))
      f.color = rgb;
  }
}

pugi::xml_node StyleSheet::style(const std::string& id) const {
  const auto found = styles_.find(id);
  return found == styles_.end() ? pugi::xml_node() : found->second;
}

void StyleSheet::applyStyle(CharFormat& f, pugi::xml_node s, int depth) const {
  // The depth cap ends a basedOn loop: A based on B based on A stops after 17 levels instead of
  // recursing forever.
  if (!s || depth > kMaxStyleDepth) return;
  if (const char* base = attr(child(s, "basedOn"), "val")) applyStyle(f, style(base), depth + 1);
  apply(f, child(s, "rPr"));
}

std::optional<int> StyleSheet::alignmentOf(pugi::xml_node s, int depth) const {
  if (!s || depth > kMaxStyleDepth) return std::nullopt;
  // A style's own jc wins; otherwise the first jc up the basedOn chain is used.
  if (const char* jc = attr(child(child(s, "pPr"), "jc"), "val")) return docxread::alignmentOf(jc);
  const char* base = attr(child(s, "basedOn"), "val");
  return base ? alignmentOf(style(base), depth + 1) : std::nullopt;
}

CharFormat StyleSheet::paragraphFormat(const std::string& id) const {
  CharFormat f = defaults_;
  // An empty id, or an id no style has, falls back to the default paragraph style.
  const pugi::xml_node s = style(id.empty() ? defaultParagraph_ : id);
  applyStyle(f, s ? s : style(defaultParagraph_), 0);
  return f;
}

int StyleSheet::paragraphAlignment(const std::string& id) const {
  const pugi::xml_node s = style(id.empty() ? defaultParagraph_ : id);
  // kLeft when no style in the chain sets a jc.
  return alignmentOf(s ? s : style(defaultParagraph_), 0).value_or(kLeft);
}

void StyleSheet::applyCharacterStyle(CharFormat& f, const std::string& id) const {
  applyStyle(f, style(id), 0);
}

}  // namespace doc::docxread
