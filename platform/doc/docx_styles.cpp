// The styles, font table and settings parts.
#include <set>

#include "platform/doc/docx_xml.h"

namespace doc::docx {

std::string stylesPart(const CharFormat& base) {
  // A compact Normal style: no space after a paragraph, single line spacing, so that the
  // fixed-width report lines follow each other as typed.
  const std::string spacing =
      "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>";
  std::string out = startText("w:styles", false);
  out.append("<w:docDefaults><w:rPrDefault>").append(runProperties(base));
  out.append("</w:rPrDefault><w:pPrDefault>").append(spacing).append("</w:pPrDefault>");
  out += "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">";
  out.append("<w:name w:val=\"Normal\"/><w:qFormat/>").append(spacing).append("</w:style>");
  out += "</w:styles>";
  return out;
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
  std::set<std::string> names{CharFormat{}.font.str()};
  for (const Story* s : {&d.main, &d.header, &d.footer})
    for (const Paragraph& p : s->paragraphs()) {
      const std::string* last = &p.mark->font.str();
      names.insert(*last);
      for (const Run& r : p.runs)
        if (r.format->font != *last) names.insert(*(last = &r.format->font.str()));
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
