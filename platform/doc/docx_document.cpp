// The main document part: the body and its section properties.
#include <cmath>

#include "platform/doc/docx_xml.h"

namespace doc::docx {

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

}  // namespace doc::docx
