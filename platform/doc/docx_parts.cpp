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
  StoryPart(std::string head, const Story& story, const CharFormat& base,
            std::function<std::string()> tail)
      : head_(std::move(head)), story_(story), writer_(base), tail_(std::move(tail)) {}
  bool next(std::string& out) override {
    if (done_) return false;
    if (!started_) {
      out += head_;
      started_ = true;
    }
    const std::vector<Paragraph>& paras = story_.paragraphs();
    const std::size_t limit = out.size() + kPiece;
    while (at_ < paras.size() && out.size() < limit) writer_.paragraph(out, paras[at_++]);
    if (at_ == paras.size()) {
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
           std::string head, std::function<std::string()> tail) {
  return {std::move(name),
          [&s, base = std::move(base), head = std::move(head), tail = std::move(tail)] {
            return std::make_unique<StoryPart>(head, s, *base, tail);
          }};
}

}  // namespace

std::vector<Part> docxPartWriters(const Document& document) {
  const Document& d = document;
  auto base = std::make_shared<const CharFormat>(docx::baseFormat(d));
  std::vector<Part> parts;
  parts.push_back(whole("[Content_Types].xml", contentTypesPart));
  parts.push_back(whole("_rels/.rels", [] {
    return relationshipsPart({{"officeDocument", "word/document.xml"}});
  }));
  parts.push_back(whole("word/_rels/document.xml.rels", [] {
    return relationshipsPart({{"styles", "styles.xml"},
                              {"settings", "settings.xml"},
                              {"fontTable", "fontTable.xml"},
                              {"header", "header1.xml"},
                              {"footer", "footer1.xml"}});
  }));
  parts.push_back(story("word/document.xml", d.main, base,
                        docx::startText("w:document", true) + "<w:body>",
                        [&d] { return docx::sectionProperties(d) + "</w:body></w:document>"; }));
  parts.push_back(whole("word/styles.xml", [base] { return docx::stylesPart(*base); }));
  parts.push_back(whole("word/settings.xml", docx::settingsPart));
  parts.push_back(whole("word/fontTable.xml", [&d] { return docx::fontTablePart(d); }));
  parts.push_back(story("word/header1.xml", d.header, base, docx::startText("w:hdr", true),
                        [] { return std::string("</w:hdr>"); }));
  parts.push_back(story("word/footer1.xml", d.footer, base, docx::startText("w:ftr", true),
                        [] { return std::string("</w:ftr>"); }));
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
