// The package around the parts: content types, relationships, and the list of parts.
#include "platform/doc/docx_parts.h"

#include "platform/doc/docx_xml.h"

namespace doc {

namespace {

using docx::kMainType;
using docx::kRelType;
using docx::num;
using docx::serialize;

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
      {"word/document.xml", docx::documentPart(document)},
      {"word/styles.xml", docx::stylesPart()},
      {"word/settings.xml", docx::settingsPart()},
      {"word/fontTable.xml", docx::fontTablePart(document)},
      {"word/header1.xml", docx::headerFooterPart(document.header, "w:hdr")},
      {"word/footer1.xml", docx::headerFooterPart(document.footer, "w:ftr")},
  };
}

}  // namespace doc
