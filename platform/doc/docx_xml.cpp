#include <sstream>

#include "platform/doc/colors.h"
#include "platform/doc/docx_xml.h"
#include "platform/doc/underline.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc::docx {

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

}  // namespace doc::docx
