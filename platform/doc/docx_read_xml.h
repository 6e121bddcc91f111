#pragma once
// What the files of the .docx reader share: element and attribute lookup by local name (the
// namespace prefixes differ between producers), and the character formats of the styles.
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/doc/model.h"

namespace doc::docxread {

// Element text with its blanks kept, which the XML parser drops by default.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

std::string_view localName(const char* qualified);
bool is(pugi::xml_node node, std::string_view local);
pugi::xml_node child(pugi::xml_node node, std::string_view local);
// The first element of that local name below `node`, at any depth (walked without recursion).
pugi::xml_node descendant(pugi::xml_node node, std::string_view local);
// The attribute's value, or nullptr when the element has none of that local name.
const char* attr(pugi::xml_node node, std::string_view local);
// An on/off property (<w:b/>, <w:b w:val="0"/>): nullopt when the element is absent.
std::optional<bool> onOff(pugi::xml_node parent, std::string_view local);
std::optional<long> number(const char* text);
// UTF-8 from the file to Windows-1252.
std::string ansi(const char* utf8);

// The fonts a theme gives the "major" and "minor" slots.
struct ThemeFonts {
  std::string major = "Calibri Light", minor = "Calibri";
};

// The document's styles: the defaults, and the paragraph and character styles by id, each
// resolved through the styles it is based on.
class StyleSheet {
 public:
  StyleSheet() : StyleSheet(std::string(), ThemeFonts{}) {}
  StyleSheet(const std::string& stylesXml, ThemeFonts theme);
  // Applies run properties (<w:rPr>) to a format.
  void apply(CharFormat& f, pugi::xml_node rPr) const;
  const CharFormat& defaults() const { return defaults_; }
  // The character format and alignment a paragraph style gives (the default paragraph style
  // for an empty id).
  CharFormat paragraphFormat(const std::string& id) const;
  int paragraphAlignment(const std::string& id) const;
  void applyCharacterStyle(CharFormat& f, const std::string& id) const;

 private:
  pugi::xml_node style(const std::string& id) const;
  void applyStyle(CharFormat& f, pugi::xml_node style, int depth) const;
  std::optional<int> alignmentOf(pugi::xml_node style, int depth) const;
  pugi::xml_document xml_;
  ThemeFonts theme_;
  CharFormat defaults_;
  std::map<std::string, pugi::xml_node, std::less<>> styles_;
  std::string defaultParagraph_;
};

// The alignment number of a <w:jc> value.
int alignmentOf(std::string_view jc);

}  // namespace doc::docxread
