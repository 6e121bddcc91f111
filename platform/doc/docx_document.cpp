// The section properties that close the main document part.
#include <cmath>

#include "platform/doc/docx_xml.h"

namespace doc::docx {

std::string sectionProperties(const Document& d) {
  auto twips = [](double points) { return num(std::lround(points * 20)); };
  std::string out =
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId4\"/>"
      "<w:footerReference w:type=\"default\" r:id=\"rId5\"/>";
  out.append("<w:pgSz w:w=\"").append(num(d.page.widthTwips()));
  out.append("\" w:h=\"").append(num(d.page.heightTwips())).append("\"");
  if (d.page.orientation == 1) out += " w:orient=\"landscape\"";
  out += "/>";
  out.append("<w:pgMar w:top=\"").append(twips(d.page.topMargin));
  out.append("\" w:right=\"").append(twips(d.page.rightMargin));
  out.append("\" w:bottom=\"").append(twips(d.page.bottomMargin));
  out.append("\" w:left=\"").append(twips(d.page.leftMargin));
  out +=
      "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/><w:cols w:space=\"720\"/></w:sectPr>";
  return out;
}

}  // namespace doc::docx
