// The styles, font table and settings parts.
#include <set>

#include "platform/doc/docx_xml.h"

namespace doc::docx {

std::string stylesPart() {
  // A compact Normal style: no space after a paragraph, single line spacing, so that the
  // fixed-width report lines follow each other as typed.
  pugi::xml_document xml;
  pugi::xml_node styles = start(xml, "w:styles", false);
  pugi::xml_node defaults = styles.append_child("w:docDefaults");
  writeRunProperties(defaults.append_child("w:rPrDefault"), CharFormat{});
  auto spacing = [](pugi::xml_node pPr) {
    pugi::xml_node s = pPr.append_child("w:spacing");
    s.append_attribute("w:after") = "0";
    s.append_attribute("w:line") = "240";
    s.append_attribute("w:lineRule") = "auto";
  };
  spacing(defaults.append_child("w:pPrDefault").append_child("w:pPr"));
  pugi::xml_node normal = styles.append_child("w:style");
  normal.append_attribute("w:type") = "paragraph";
  normal.append_attribute("w:default") = "1";
  normal.append_attribute("w:styleId") = "Normal";
  setVal(normal, "w:name", "Normal");
  normal.append_child("w:qFormat");
  spacing(normal.append_child("w:pPr"));
  return serialize(xml);
}

namespace {

struct KnownFont {
  std::string_view name;
  const char* altName;
  const char* family;
  const char* pitch;
};

// "Time New Roman" is how the report headers spell the font; the alternative name lets a
// reader that lacks it fall back to the font meant.
constexpr KnownFont kFonts[] = {
    {"Time New Roman", "Times New Roman", "roman", "variable"},
    {"Times New Roman", nullptr, "roman", "variable"},
    {"Courier New", nullptr, "modern", "fixed"},
    {"Calibri", nullptr, "swiss", "variable"},
    {"Arial", nullptr, "swiss", "variable"},
};

}  // namespace

std::string fontTablePart(const Document& d) {
  std::set<std::string> names{CharFormat{}.font};
  for (const Story* s : {&d.main, &d.header, &d.footer})
    for (const Paragraph& p : s->paragraphs()) {
      names.insert(p.mark.font);
      for (const Run& r : p.runs) names.insert(r.format.font);
    }
  pugi::xml_document xml;
  pugi::xml_node fonts = start(xml, "w:fonts", false);
  for (const std::string& name : names) {
    pugi::xml_node font = fonts.append_child("w:font");
    font.append_attribute("w:name") = xmlText(name).c_str();
    for (const KnownFont& k : kFonts) {
      if (k.name != name) continue;
      if (k.altName) setVal(font, "w:altName", k.altName);
      setVal(font, "w:family", k.family);
      setVal(font, "w:pitch", k.pitch);
    }
  }
  return serialize(xml);
}

std::string settingsPart() {
  pugi::xml_document xml;
  pugi::xml_node settings = start(xml, "w:settings", false);
  setVal(settings, "w:defaultTabStop", "720");
  setVal(settings, "w:characterSpacingControl", "doNotCompress");
  return serialize(xml);
}

}  // namespace doc::docx
