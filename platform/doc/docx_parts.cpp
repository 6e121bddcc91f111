#include "platform/doc/docx_parts.h"

#include <cmath>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/doc/colors.h"
#include "platform/doc/underline.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc {

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kMainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Bytes below 32 are not allowed in XML 1.0 text; the ones that mean something were turned
// into elements before this point.
std::string xmlText(std::string_view ansi) {
  std::string kept;
  kept.reserve(ansi.size());
  for (char c : ansi)
    if (static_cast<unsigned char>(c) >= 32) kept += c;
  return text::toUtf8(kept);
}

std::string serialize(const pugi::xml_document& xml) {
  std::ostringstream out;
  xml.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

pugi::xml_node start(pugi::xml_document& xml, const char* root, bool relationships) {
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  pugi::xml_node node = xml.append_child(root);
  node.append_attribute("xmlns:w") = kW;
  if (relationships) node.append_attribute("xmlns:r") = kR;
  return node;
}

void setVal(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).append_attribute("w:val") = value.c_str();
}

std::string num(long v) {
  return text::numberText(static_cast<std::int64_t>(v));
}

void writeRunProperties(pugi::xml_node parent, const CharFormat& f) {
  pugi::xml_node pr = parent.append_child("w:rPr");
  const std::string font = xmlText(f.font);
  pugi::xml_node fonts = pr.append_child("w:rFonts");
  for (const char* a : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
    fonts.append_attribute(a) = font.c_str();
  if (f.bold) pr.append_child("w:b");
  if (f.italic) pr.append_child("w:i");
  if (f.color) setVal(pr, "w:color", hexOfColor(*f.color));
  setVal(pr, "w:sz", num(f.halfPoints));
  setVal(pr, "w:szCs", num(f.halfPoints));
  if (f.underline != 0) {
    const char* name = underlineName(f.underline);
    setVal(pr, "w:u", name ? name : "single");
  }
}

void writeText(pugi::xml_node run, std::string_view ansi) {
  // A tab is an element of its own between the text pieces.
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = ansi.find('\t', start);
    const std::string_view piece =
        ansi.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (!piece.empty()) {
      pugi::xml_node t = run.append_child("w:t");
      t.append_attribute("xml:space") = "preserve";
      t.append_child(pugi::node_pcdata).set_value(xmlText(piece).c_str());
    }
    if (tab == std::string_view::npos) break;
    run.append_child("w:tab");
    start = tab + 1;
  }
}

const char* justification(int alignment) {
  switch (alignment) {
    case kCenter:
      return "center";
    case kRight:
      return "right";
    case kJustify:
      return "both";
    case kDistribute:
      return "distribute";
    default:
      return nullptr;
  }
}

void writeStory(pugi::xml_node parent, const Story& story) {
  for (const Paragraph& para : story.paragraphs()) {
    pugi::xml_node p = parent.append_child("w:p");
    pugi::xml_node pr = p.append_child("w:pPr");
    if (const char* jc = justification(para.alignment)) setVal(pr, "w:jc", jc);
    writeRunProperties(pr, para.mark);
    for (const Run& run : para.runs) {
      pugi::xml_node r = p.append_child("w:r");
      writeRunProperties(r, run.format);
      switch (run.kind) {
        case RunKind::Text:
          writeText(r, run.text);
          break;
        case RunKind::LineBreak:
          r.append_child("w:br");
          break;
        case RunKind::PageBreak:
          r.append_child("w:br").append_attribute("w:type") = "page";
          break;
      }
    }
  }
}

std::string storyPart(const Story& story, const char* root) {
  pugi::xml_document xml;
  writeStory(start(xml, root, true), story);
  return serialize(xml);
}

std::string documentPart(const Document& d) {
  pugi::xml_document xml;
  pugi::xml_node body = start(xml, "w:document", true).append_child("w:body");
  writeStory(body, d.main);
  pugi::xml_node sect = body.append_child("w:sectPr");
  pugi::xml_node h = sect.append_child("w:headerReference");
  h.append_attribute("w:type") = "default";
  h.append_attribute("r:id") = "rId4";
  pugi::xml_node f = sect.append_child("w:footerReference");
  f.append_attribute("w:type") = "default";
  f.append_attribute("r:id") = "rId5";
  pugi::xml_node size = sect.append_child("w:pgSz");
  size.append_attribute("w:w") = num(d.page.widthTwips()).c_str();
  size.append_attribute("w:h") = num(d.page.heightTwips()).c_str();
  if (d.page.orientation == 1) size.append_attribute("w:orient") = "landscape";
  auto twips = [](double points) { return num(std::lround(points * 20)); };
  pugi::xml_node mar = sect.append_child("w:pgMar");
  mar.append_attribute("w:top") = twips(d.page.topMargin).c_str();
  mar.append_attribute("w:right") = twips(d.page.rightMargin).c_str();
  mar.append_attribute("w:bottom") = twips(d.page.bottomMargin).c_str();
  mar.append_attribute("w:left") = twips(d.page.leftMargin).c_str();
  mar.append_attribute("w:header") = "720";
  mar.append_attribute("w:footer") = "720";
  mar.append_attribute("w:gutter") = "0";
  sect.append_child("w:cols").append_attribute("w:space") = "720";
  return serialize(xml);
}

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

std::string contentTypesPart() {
  pugi::xml_document xml;
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  pugi::xml_node types = xml.append_child("Types");
  types.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
  auto def = [&](const char* ext, const char* type) {
    pugi::xml_node n = types.append_child("Default");
    n.append_attribute("Extension") = ext;
    n.append_attribute("ContentType") = type;
  };
  def("rels", "application/vnd.openxmlformats-package.relationships+xml");
  def("xml", "application/xml");
  auto over = [&](const char* part, const std::string& type) {
    pugi::xml_node n = types.append_child("Override");
    n.append_attribute("PartName") = part;
    n.append_attribute("ContentType") = (kMainType + type).c_str();
  };
  over("/word/document.xml", "document.main+xml");
  over("/word/styles.xml", "styles+xml");
  over("/word/settings.xml", "settings+xml");
  over("/word/fontTable.xml", "fontTable+xml");
  over("/word/header1.xml", "header+xml");
  over("/word/footer1.xml", "footer+xml");
  return serialize(xml);
}

std::string relationshipsPart(std::initializer_list<std::pair<const char*, const char*>> rels) {
  pugi::xml_document xml;
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  pugi::xml_node root = xml.append_child("Relationships");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
  int id = 1;
  for (const auto& [type, target] : rels) {
    pugi::xml_node n = root.append_child("Relationship");
    n.append_attribute("Id") = ("rId" + num(id++)).c_str();
    n.append_attribute("Type") = (std::string(kRelType) + type).c_str();
    n.append_attribute("Target") = target;
  }
  return serialize(xml);
}

}  // namespace

Parts docxParts(const Document& document) {
  return {
      {"[Content_Types].xml", contentTypesPart()},
      {"_rels/.rels", relationshipsPart({{"officeDocument", "word/document.xml"}})},
      {"word/_rels/document.xml.rels", relationshipsPart({{"styles", "styles.xml"},
                                                          {"settings", "settings.xml"},
                                                          {"fontTable", "fontTable.xml"},
                                                          {"header", "header1.xml"},
                                                          {"footer", "footer1.xml"}})},
      {"word/document.xml", documentPart(document)},
      {"word/styles.xml", stylesPart()},
      {"word/settings.xml", settingsPart()},
      {"word/fontTable.xml", fontTablePart(document)},
      {"word/header1.xml", storyPart(document.header, "w:hdr")},
      {"word/footer1.xml", storyPart(document.footer, "w:ftr")},
  };
}

}  // namespace doc
