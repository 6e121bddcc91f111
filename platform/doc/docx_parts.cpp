// The package around the parts: content types, relationships, and the list of parts.
#include "platform/doc/docx_parts.h"

#include "platform/doc/docx_xml.h"

namespace doc {

namespace {

using docx::kMainType;
using docx::kRelType;
using docx::num;
using docx::serialize;

// The pieces are about this size; large enough that the archive's calls cost nothing.
constexpr std::size_t kPiece = 64 * 1024;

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
  def("png", "image/png");
  def("jpeg", "image/jpeg");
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

std::string relationshipsPart(const std::vector<std::pair<std::string, std::string>>& rels) {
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
    n.append_attribute("Target") = target.c_str();
  }
  return serialize(xml);
}

// A small part, made whole on the first piece.
class WholePart : public PartWriter {
 public:
  explicit WholePart(std::function<std::string()> make) : make_(std::move(make)) {}
  bool next(std::string& out) override {
    if (done_) return false;
    out += make_();
    done_ = true;
    return true;
  }

 private:
  std::function<std::string()> make_;
  bool done_ = false;
};

// A story between the text that opens its part and the text that closes it.
class StoryPart : public PartWriter {
 public:
  StoryPart(std::string head, const Story& story, const CharFormat& base, docx::StoryLinks links,
            std::function<std::string()> tail)
      : head_(std::move(head)),
        story_(story),
        writer_(base, std::move(links)),
        tail_(std::move(tail)) {}
  bool next(std::string& out) override {
    if (done_) return false;
    if (!started_) {
      out += head_;
      started_ = true;
    }
    const Paragraphs& paras = story_.paragraphs();
    const std::size_t limit = out.size() + kPiece;
    while (at_ < paras.size() && out.size() < limit) writer_.paragraph(out, paras[at_++]);
    if (at_ == paras.size()) {
      writer_.finish(out);
      out += tail_();
      done_ = true;
    }
    return true;
  }

 private:
  std::string head_;
  const Story& story_;
  docx::StoryWriter writer_;
  std::function<std::string()> tail_;
  std::size_t at_ = 0;
  bool started_ = false, done_ = false;
};

Part whole(std::string name, std::function<std::string()> make) {
  return {std::move(name), [make = std::move(make)] { return std::make_unique<WholePart>(make); }};
}

Part story(std::string name, const Story& s, std::shared_ptr<const CharFormat> base,
           docx::StoryLinks links, std::string head, std::function<std::string()> tail) {
  return {std::move(name), [&s, base = std::move(base), links = std::move(links),
                            head = std::move(head), tail = std::move(tail)] {
            return std::make_unique<StoryPart>(head, s, *base, links, tail);
          }};
}

// The pictures of a document, each stored once as a media part.
struct Media {
  std::vector<std::pair<const Picture*, std::string>> parts;  // picture -> part name
  const std::string& nameOf(const Picture* p) {
    for (const auto& [picture, name] : parts)
      if (picture == p) return name;
    parts.emplace_back(
        p, "media/image" + num(static_cast<long>(parts.size() + 1)) + "." + p->extension);
    return parts.back().second;
  }
};

// A story's links: its pictures get relationship ids from `firstRel` on, and `rels` the
// relationships to add to its part.
docx::StoryLinks linksOf(const Document& d, const Story& s, Media& media, int firstRel,
                         int firstDrawing, std::vector<std::pair<std::string, std::string>>& rels) {
  docx::StoryLinks links;
  links.document = &d;
  links.story = &s;
  links.firstDrawingId = firstDrawing;
  for (const Paragraph& p : s.paragraphs()) {
    for (const Run& r : p.runs) {
      if (r.kind != RunKind::Picture || !r.picture) continue;
      bool known = false;
      for (const auto& entry : links.pictures) known = known || entry.first == r.picture.get();
      if (known) continue;
      const std::string id = "rId" + num(firstRel + static_cast<long>(links.pictures.size()));
      links.pictures.emplace_back(r.picture.get(), id);
      rels.emplace_back("image", media.nameOf(r.picture.get()));
    }
  }
  return links;
}

}  // namespace

std::vector<Part> docxPartWriters(const Document& document) {
  const Document& d = document;
  auto base = std::make_shared<const CharFormat>(docx::baseFormat(d));
  // The body's relationships: five fixed ones, then its pictures; a header or footer with
  // pictures has relationships of its own. Drawings are numbered apart in each story.
  std::vector<std::pair<std::string, std::string>> bodyRels = {{"styles", "styles.xml"},
                                                               {"settings", "settings.xml"},
                                                               {"fontTable", "fontTable.xml"},
                                                               {"header", "header1.xml"},
                                                               {"footer", "footer1.xml"}};
  std::vector<std::pair<std::string, std::string>> headerRels, footerRels;
  Media media;
  docx::StoryLinks mainLinks = linksOf(d, d.main, media, 6, 1, bodyRels);
  mainLinks.sections = true;
  docx::StoryLinks headerLinks = linksOf(d, d.header, media, 1, 1000000, headerRels);
  docx::StoryLinks footerLinks = linksOf(d, d.footer, media, 1, 2000000, footerRels);
  std::vector<Part> parts;
  parts.push_back(whole("[Content_Types].xml", contentTypesPart));
  parts.push_back(whole("_rels/.rels", [] {
    return relationshipsPart({{"officeDocument", "word/document.xml"}});
  }));
  parts.push_back(
      whole("word/_rels/document.xml.rels", [bodyRels] { return relationshipsPart(bodyRels); }));
  if (!headerRels.empty())
    parts.push_back(whole("word/_rels/header1.xml.rels",
                          [headerRels] { return relationshipsPart(headerRels); }));
  if (!footerRels.empty())
    parts.push_back(whole("word/_rels/footer1.xml.rels",
                          [footerRels] { return relationshipsPart(footerRels); }));
  parts.push_back(story("word/document.xml", d.main, base, std::move(mainLinks),
                        docx::startText("w:document", true) + "<w:body>",
                        [&d] { return docx::sectionProperties(d) + "</w:body></w:document>"; }));
  parts.push_back(whole("word/styles.xml", [base] { return docx::stylesPart(*base); }));
  parts.push_back(whole("word/settings.xml", docx::settingsPart));
  parts.push_back(whole("word/fontTable.xml", [&d] { return docx::fontTablePart(d); }));
  parts.push_back(story("word/header1.xml", d.header, base, std::move(headerLinks),
                        docx::startText("w:hdr", true), [] { return std::string("</w:hdr>"); }));
  parts.push_back(story("word/footer1.xml", d.footer, base, std::move(footerLinks),
                        docx::startText("w:ftr", true), [] { return std::string("</w:ftr>"); }));
  for (const auto& [picture, name] : media.parts)
    parts.push_back(whole("word/" + name, [picture] { return picture->bytes; }));
  return parts;
}

Parts docxParts(const Document& document) {
  Parts out;
  for (const Part& part : docxPartWriters(document)) {
    std::string xml;
    const std::unique_ptr<PartWriter> writer = part.open();
    while (writer->next(xml)) {
    }
    out.emplace_back(part.name, std::move(xml));
  }
  return out;
}

}  // namespace doc
