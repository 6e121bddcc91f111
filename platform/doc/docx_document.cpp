// The section properties that close the main document part.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/doc/docx_xml.h"

namespace doc::docx {

// Uses rId4 and rId5: the ids relationshipsPart gives the fourth and fifth body relationships,
// which docxPartWriters makes header1 and footer1.
std::string sectionProperties(const Document& d) {
  return sectionProperties(d, "rId4", "rId5");
}

std::string sectionProperties(const Document& d, const std::string& headerRel,
                              const std::string& footerRel) {
  // Margins are held in points and one point is 20 twips, so a 72-point margin writes 1440. The
  // page width and height come in twips already.
  auto twips = [](double points) { return num(std::lround(points * 20)); };
  std::string out = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"" + headerRel +
                    "\"/><w:footerReference w:type=\"default\" r:id=\"" + footerRel + "\"/>";
  out.append("<w:pgSz w:w=\"").append(num(d.page.widthTwips()));
  out.append("\" w:h=\"").append(num(d.page.heightTwips())).append("\"");
  // Orientation 1 adds landscape; any other value writes no orient attribute.
  if (d.page.orientation == 1) out += " w:orient=\"landscape\"";
  out += "/>";
  out.append("<w:pgMar w:top=\"").append(twips(d.page.topMargin));
  out.append("\" w:right=\"").append(twips(d.page.rightMargin));
  out.append("\" w:bottom=\"").append(twips(d.page.bottomMargin));
  out.append("\" w:left=\"").append(twips(d.page.leftMargin));
  // Header and footer distances, gutter and column spacing are fixed values, not taken from the
  // model.
  out +=
      "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/><w:cols w:space=\"720\"/></w:sectPr>";
  return out;
}

namespace {

// The section properties a file gave, with the page set-up and the default header and footer
// the model has now; everything else in them is kept as written.
std::string keptSection(const PackageSource& package, const Document& d,
                        const std::pair<std::string, std::string>* refs) {
  // With the page unchanged and no references to set, the file's own sectPr is returned byte for
  // byte.
  const bool samePage = d.page == package.page;
  if (samePage && !refs) return package.bodySectPr;
  pugi::xml_document xml;
  const std::string source =
      package.bodySectPr.empty() ? std::string("<w:sectPr/>") : package.bodySectPr;
  // The prefixes are those of the part's root, which the fragment alone does not declare.
  if (!xml.load_buffer(source.data(), source.size(), pugi::parse_default | pugi::parse_ws_pcdata))
    return sectionProperties(d);
  pugi::xml_node sect = xml.document_element();
  // The root's prefix, e.g. "w:" from "w:sectPr". Every element and attribute added below uses it,
  // so the result matches the file's own naming.
  const std::string prefix = [&] {
    const std::string_view name(sect.name());
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
  }();
  auto local = [](pugi::xml_node n) {
    const std::string_view name(n.name());
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  };
  // For header and footer in turn, the last reference whose type is default, or which has no type,
  // is reused. When none exists, one is put first with type default.
  if (refs) {
    for (const auto& [kind, id] : {std::pair{std::string_view("headerReference"), refs->first},
                                   std::pair{std::string_view("footerReference"), refs->second}}) {
      pugi::xml_node found;
      for (pugi::xml_node c : sect.children()) {
        if (local(c) != kind) continue;
        const pugi::xml_attribute type = c.attribute((prefix + "type").c_str());
        if (!type || std::string_view(type.value()) == "default") found = c;
      }
      if (!found) {
        found = sect.prepend_child((prefix + std::string(kind)).c_str());
        found.append_attribute((prefix + "type").c_str()) = "default";
      }
      pugi::xml_attribute rid;
      for (pugi::xml_attribute a = found.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n(a.name());
        // Any attribute ending in ":id" counts as the relationship id, whatever its prefix. Only
        // when there is none is an r:id added.
        if (n.size() >= 3 && n.substr(n.size() - 3) == ":id") rid = a;
      }
      if (!rid) rid = found.append_attribute("r:id");
      rid = id.c_str();
    }
  }
  if (!samePage) {
    auto twips = [](double points) { return num(std::lround(points * 20)); };
    pugi::xml_node size, margins;
    for (pugi::xml_node c : sect.children()) {
      if (local(c) == "pgSz") size = c;
      if (local(c) == "pgMar") margins = c;
    }
    // A missing pgSz is appended and a missing pgMar is placed right after it. Attributes the file
    // gave and the model lacks are kept.
    if (!size) size = sect.append_child((prefix + "pgSz").c_str());
    if (!margins) margins = sect.insert_child_after((prefix + "pgMar").c_str(), size);
    auto set = [&](pugi::xml_node n, const char* name, const std::string& value) {
      const std::string full = prefix + name;
      pugi::xml_attribute a = n.attribute(full.c_str());
      if (!a) a = n.append_attribute(full.c_str());
      a = value.c_str();
    };
    set(size, "w", num(d.page.widthTwips()));
    set(size, "h", num(d.page.heightTwips()));
    set(size, "orient", d.page.orientation == 1 ? "landscape" : "portrait");
    set(margins, "top", twips(d.page.topMargin));
    set(margins, "bottom", twips(d.page.bottomMargin));
    set(margins, "left", twips(d.page.leftMargin));
    set(margins, "right", twips(d.page.rightMargin));
  }
  std::ostringstream out;
  // Raw format writes no indentation or line breaks, so the fragment joins the body text as it
  // stands.
  sect.print(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace

// The index is clamped to the last pair: with two pairs, index 5 uses the second. Without any
// pairs, `refs` stays null and the file's own references, or rId4 and rId5, are used.
std::string sectionXml(const StoryLinks& links, std::size_t index) {
  const Document& d = *links.document;
  const std::pair<std::string, std::string>* refs = nullptr;
  if (!links.sectionRefs.empty())
    refs = &links.sectionRefs[std::min(index, links.sectionRefs.size() - 1)];
  if (links.package) return keptSection(*links.package, d, refs);
  return refs ? sectionProperties(d, refs->first, refs->second) : sectionProperties(d);
}

}  // namespace doc::docx
