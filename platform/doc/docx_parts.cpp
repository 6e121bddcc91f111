// The package around the parts: content types, relationships, and the list of parts.
#include "platform/doc/docx_parts.h"

#include <algorithm>
#include <array>

#include "platform/doc/docx_xml.h"

namespace doc {

namespace {

using docx::kMainType;
using docx::kRelType;
using docx::num;
using docx::serialize;

// The pieces are about this size; large enough that the archive's calls cost nothing.
constexpr std::size_t kPiece = 64 * 1024;

// The six fixed overrides are the parts of a new document. `extra` adds overrides after them, e.g.
// section headers and footers, with the same type prefix.
std::string contentTypesPart(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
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
  for (const auto& [part, type] : extra) over(part.c_str(), type);
  return serialize(xml);
}

using Rels = std::vector<std::pair<std::string, std::string>>;

// The i-th relationship takes ids[i] when given, else "rId" + (i+1). With five ids and seven
// relationships, the sixth and seventh get rId6 and rId7.
std::string relationshipsPart(const std::vector<std::pair<std::string, std::string>>& rels,
                              const std::vector<std::string>& ids = {}) {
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
    const std::size_t at = static_cast<std::size_t>(id - 1);
    n.append_attribute("Id") = (at < ids.size() ? ids[at] : "rId" + num(id)).c_str();
    ++id;
    n.append_attribute("Type") = (std::string(kRelType) + type).c_str();
    n.append_attribute("Target") = target.c_str();
  }
  return serialize(xml);
}

// A small part, made whole on the first piece.
class WholePart : public PartWriter {
 public:
  explicit WholePart(std::function<std::string()> make) : make_(std::move(make)) {}
  // The first call appends the whole text and answers true; every later call answers false without
  // appending.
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
  // Each call appends the head once, then whole paragraphs until about kPiece bytes were added. A
  // paragraph is never split, so a piece can pass kPiece by one paragraph. An empty story gets
  // head, finish and tail in its first call.
  bool next(std::string& out) override {
    if (done_) return false;
    if (!started_) {
      out += head_;
      started_ = true;
    }
    const Paragraphs& paras = story_.paragraphs();
    // Measured from out's current size, so each call adds about kPiece even if the caller did not
    // clear `out`.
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
  // Held by reference: the Story must outlive every writer made for it.
  const Story& story_;
  docx::StoryWriter writer_;
  std::function<std::string()> tail_;
  std::size_t at_ = 0;
  bool started_ = false, done_ = false;
};

// The Part holds a factory rather than a writer. Each open() starts a fresh WholePart, so a part
// can be produced more than once.
Part whole(std::string name, std::function<std::string()> make) {
  return {std::move(name), [make = std::move(make)] { return std::make_unique<WholePart>(make); }};
}

// The story is captured by reference and base is shared by every writer. Links, head and tail are
// copied into each new writer.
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
  std::string stem = "media/image";
  std::function<bool(const std::string&)> taken;  // names already in the package
  // Pictures are matched by pointer, so one picture object gets one part. A new one takes the next
  // number after the count, skipping taken names: with two parts and media/image3.png taken, the
  // third becomes media/image4.png.
  const std::string& nameOf(const Picture* p) {
    for (const auto& [picture, name] : parts)
      if (picture == p) return name;
    for (long n = static_cast<long>(parts.size()) + 1;; ++n) {
      std::string name = stem + num(n) + "." + p->extension;
      if (taken && taken(name)) continue;
      parts.emplace_back(p, std::move(name));
      return parts.back().second;
    }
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
  // Each paragraph adds its length plus one for its mark, so `at` is the paragraph's offset in the
  // story.
  std::size_t start = 0;
  for (const Paragraph& p : s.paragraphs()) {
    const std::size_t at = start;
    start += p.length() + 1;
    // A paragraph written back whole refers to its pictures as the file did.
    if (d.package && docx::writtenWhole(p, at, s)) continue;
    for (const Run& r : p.runs) {
      if (r.kind != RunKind::Picture || !r.picture) continue;
      bool known = false;
      // A picture used twice in one story gets one id. Each story numbers its own ids, while
      // media.nameOf shares the media part across stories.
      for (const auto& entry : links.pictures) known = known || entry.first == r.picture.get();
      if (known) continue;
      // Ids continue from firstRel: with firstRel 6 and two pictures, rId6 and rId7.
      const std::string id = "rId" + num(firstRel + static_cast<long>(links.pictures.size()));
      links.pictures.emplace_back(r.picture.get(), id);
      // One relationship per new id, in the same order as links.pictures. Callers rely on rels[i]
      // naming pictures[i]'s media.
      rels.emplace_back("image", media.nameOf(r.picture.get()));
    }
  }
  return links;
}

// A header or footer part of its own section.
struct SectionPart {
  std::string name, rel;  // the part, and its relationship id from the body
  const Story* story;
  bool header;
  Rels rels;  // the part's own relationships (its pictures)
  docx::StoryLinks links;
};

// Two entries per section, header then footer, so entry 2i is section i's header and 2i+1 its
// footer. Callers pair them by stepping two.
std::vector<SectionPart> sectionParts(const Document& d, Media& media, const std::string& folder,
                                      const std::string& prefix, int firstNumber) {
  std::vector<SectionPart> out;
  int drawing = 3000000;
  for (std::size_t i = 0; i < d.sections.size(); ++i) {
    for (const bool header : {true, false}) {
      // With firstNumber 2, section 0 gives header2.xml with rIdH2 and footer2.xml with rIdF2.
      const std::string n = num(firstNumber + static_cast<long>(i));
      SectionPart part;
      part.header = header;
      part.name = folder + (header ? prefix + "header" : prefix + "footer") + n + ".xml";
      part.rel = (header ? "rIdH" : "rIdF") + n;
      part.story = header ? &d.sections[i].header : &d.sections[i].footer;
      out.push_back(std::move(part));
    }
  }
  // Drawing ids start at 3000000 and step 100000 per part, so the parts' drawings are numbered
  // apart.
  for (SectionPart& part : out) {
    part.links = linksOf(d, *part.story, media, 1, drawing, part.rels);
    part.links.package = d.package.get();
    drawing += 100000;
  }
  return out;
}

std::string fileOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? part : part.substr(slash + 1);
}

std::string folderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// word/document.xml gives word/_rels/document.xml.rels; a name with no folder gives
// _rels/<name>.rels.
std::string relsPartOf(const std::string& part) {
  return folderOf(part) + "_rels/" + fileOf(part) + ".rels";
}

// Null when the package has no part of that name.
const std::string* keptPart(const PackageSource& p, const std::string& name) {
  for (const auto& [n, bytes] : p.parts)
    if (n == name) return &bytes;
  return nullptr;
}

// A relationships part read from the package with `added` (id, type, target) after its own.
std::string keptRelationships(const std::string* original,
                              const std::vector<std::array<std::string, 3>>& added) {
  // A missing, unparsable or rootless original is replaced by an empty Relationships root. Added
  // entries always follow the existing ones.
  pugi::xml_document xml;
  if (!original || !xml.load_buffer(original->data(), original->size(), pugi::parse_default) ||
      !xml.document_element()) {
    xml.reset();
    pugi::xml_node decl = xml.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    xml.append_child("Relationships").append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/relationships";
  }
  pugi::xml_node root = xml.document_element();
  for (const auto& [id, type, target] : added) {
    pugi::xml_node n = root.append_child("Relationship");
    n.append_attribute("Id") = id.c_str();
    n.append_attribute("Type") = (std::string(kRelType) + type).c_str();
    n.append_attribute("Target") = target.c_str();
  }
  return serialize(xml);
}

// The package's content types with what the new parts need.
std::string keptContentTypes(const std::string* original, bool pictures,
                             const std::vector<std::pair<std::string, std::string>>& overrides) {
  // Without usable content types, the fixed set of a new document is written with the overrides.
  pugi::xml_document xml;
  if (!original || !xml.load_buffer(original->data(), original->size(), pugi::parse_default) ||
      !xml.document_element())
    return contentTypesPart(overrides);
  pugi::xml_node types = xml.document_element();
  // A document made on a template is a document, not a template.
  for (pugi::xml_node n : types.children("Override")) {
    pugi::xml_attribute type = n.attribute("ContentType");
    const std::string_view t(type.value());
    const std::string_view from = "wordprocessingml.template.main+xml";
    if (const std::size_t at = t.find(from); at != t.npos)
      type = (std::string(t.substr(0, at)) + "wordprocessingml.document.main+xml").c_str();
  }
  // png and jpeg defaults are added only when the package lacks that extension, so none is
  // declared twice.
  if (pictures) {
    for (const auto& [ext, type] :
         {std::pair{"png", "image/png"}, std::pair{"jpeg", "image/jpeg"}}) {
      bool known = false;
      for (pugi::xml_node n : types.children("Default"))
        known = known || std::string_view(n.attribute("Extension").value()) == ext;
      if (known) continue;
      pugi::xml_node n = types.append_child("Default");
      n.append_attribute("Extension") = ext;
      n.append_attribute("ContentType") = type;
    }
  }
  for (const auto& [part, type] : overrides) {
    pugi::xml_node n = types.append_child("Override");
    n.append_attribute("PartName") = part.c_str();
    n.append_attribute("ContentType") = (kMainType + type).c_str();
  }
  return serialize(xml);
}

// The start tag of a part's root, made sure to declare the prefixes the model writes.
std::string rootTag(std::string tag, const char* fallback) {
  // An empty tag takes a fresh start tag without the XML declaration. Otherwise the final '>' is
  // dropped, any missing w or r namespace declaration is added, and '>' is put back.
  if (tag.empty()) return docx::startText(fallback, true).substr(docx::kDeclaration.size());
  tag.pop_back();  // '>'
  if (tag.find(" xmlns:w=") == std::string::npos)
    tag.append(" xmlns:w=\"").append(docx::kW).append("\"");
  if (tag.find(" xmlns:r=") == std::string::npos)
    tag.append(" xmlns:r=\"").append(docx::kR).append("\"");
  return tag + '>';
}

// A document read from a file (or made on a template): its stories are rebuilt, every other
// part goes back as it was, and the relationships and content types gain what is new.
// A name for a new part or relationship that the package does not use yet (it may be one this
// server saved before).
std::string unused(const PackageSource& pkg, const std::string& name) {
  // A name is taken when a part has it, or when any .rels part contains Id="<text after the last
  // slash>". For a relationship id, which has no slash, rfind gives npos and npos+1 is 0, so the
  // whole id is searched.
  auto taken = [&](const std::string& n) {
    for (const auto& [part, bytes] : pkg.parts)
      if (part == n || (part.size() > 5 && part.compare(part.size() - 5, 5, ".rels") == 0 &&
                        bytes.find("Id=\"" + n.substr(n.rfind('/') + 1) + "\"") != bytes.npos))
        return true;
    return false;
  };
  if (!taken(name)) return name;
  const std::size_t dot = name.rfind('.');
  // The suffix goes before the extension: with word/a.xml taken, word/a_2.xml is tried, then
  // word/a_3.xml. A dot before the last slash is ignored, and a name without a slash gets the
  // suffix at its end.
  const std::size_t stem = dot == std::string::npos || dot < name.rfind('/') ? name.size() : dot;
  for (long n = 2;; ++n) {
    std::string candidate = name.substr(0, stem) + "_" + num(n) + name.substr(stem);
    if (!taken(candidate)) return candidate;
  }
}

std::vector<Part> keptPartWriters(const Document& d) {
  const PackageSource& pkg = *d.package;
  auto base = std::make_shared<const CharFormat>(docx::baseFormat(d));
  const std::string folder = folderOf(pkg.mainPart);
  Media media;
  media.stem = "media/orvex_image";  // apart from the package's own media
  // A media name counts as taken whenever unused would change it, i.e. the package has that part
  // in the main part's folder or uses it as an id.
  media.taken = [&pkg, folder](const std::string& name) {
    return unused(pkg, folder + name) != folder + name;
  };
  std::vector<std::array<std::string, 3>> bodyAdded;
  std::vector<std::pair<std::string, std::string>> overrides;
  // The header and footer shown: their own parts, or new ones when the file had none.
  struct Shown {
    std::string name, rel, open;
    const Story* story;
    bool header;
    bool isNew;
  };
  std::vector<Shown> shown;
  // An existing header or footer part is rebuilt in place with its own relationship and start tag.
  // When there is none, a new part is made only if the story has text or there are sections; the
  // body then gains a relationship and the content types an override.
  for (const bool header : {true, false}) {
    const Story& story = header ? d.header : d.footer;
    const std::string& part = header ? pkg.headerPart : pkg.footerPart;
    if (!part.empty()) {
      shown.push_back({part, header ? pkg.headerRel : pkg.footerRel,
                       header ? pkg.headerOpen : pkg.footerOpen, &story, header, false});
    } else if (!story.empty() || !d.sections.empty()) {
      const std::string kind = header ? "header" : "footer";
      std::string name = unused(pkg, folder + "orvex_" + kind + ".xml");
      shown.push_back(
          {name, unused(pkg, header ? "orvexHdr" : "orvexFtr"), {}, &story, header, true});
      // The target is the bare file name, relative to the main part's folder.
      bodyAdded.push_back({shown.back().rel, kind, fileOf(name)});
      overrides.emplace_back("/" + name, kind + "+xml");
    }
  }
  std::vector<SectionPart> sections = sectionParts(d, media, folder, "orvex_", 1);
  for (SectionPart& part : sections) {
    part.name = unused(pkg, part.name);
    // Prefixed so it cannot collide with the file's ids, then made unique like the part name.
    part.rel = unused(pkg, "orvex" + part.rel);
    bodyAdded.push_back({part.rel, part.header ? "header" : "footer", fileOf(part.name)});
    overrides.emplace_back("/" + part.name, part.header ? "header+xml" : "footer+xml");
  }
  // Pictures in rebuilt paragraphs get media parts and relationships of their own.
  Rels bodyPictures;
  // linksOf's rId numbers are replaced with unique prefixed ids, since the kept body relationships
  // already use rId numbers. bodyPictures[i] is pictures[i]'s media name because linksOf adds both
  // in the same order.
  docx::StoryLinks mainLinks = linksOf(d, d.main, media, 1, 4000000, bodyPictures);
  for (std::size_t i = 0; i < mainLinks.pictures.size(); ++i) {
    mainLinks.pictures[i].second = unused(pkg, "orvexImg" + num(static_cast<long>(i + 1)));
    bodyAdded.push_back({mainLinks.pictures[i].second, "image", bodyPictures[i].second});
  }
  mainLinks.sections = true;
  mainLinks.package = &pkg;
  // References are set only when something new must be referred to; otherwise refs stays null in
  // sectionXml and the file's own references are kept. One pair goes per section, then a last pair
  // from the shown parts.
  if (!sections.empty() ||
      std::any_of(shown.begin(), shown.end(), [](const Shown& s) { return s.isNew; })) {
    for (std::size_t i = 0; i < sections.size(); i += 2)
      mainLinks.sectionRefs.emplace_back(sections[i].rel, sections[i + 1].rel);
    std::pair<std::string, std::string> last;
    // A side with no shown part keeps an empty id.
    for (const Shown& s : shown) (s.header ? last.first : last.second) = s.rel;
    mainLinks.sectionRefs.push_back(last);
  }
  std::vector<Part> parts;
  // Parts written here rather than copied: the loop over pkg.parts skips every name in this list.
  std::vector<std::string> rebuilt = {"[Content_Types].xml", pkg.mainPart,
                                      relsPartOf(pkg.mainPart)};
  const std::string mainRels = relsPartOf(pkg.mainPart);
  // The package is captured by reference, so the PackageSource must outlive the returned parts.
  parts.push_back(whole(mainRels, [&pkg, mainRels, bodyAdded] {
    return keptRelationships(keptPart(pkg, mainRels), bodyAdded);
  }));
  // The links are copied into the lambda before mainLinks is moved into the story part below. The
  // count of section ends outside table cells picks the final section's pair, clamped in
  // sectionXml.
  auto closing = [&d, links = mainLinks] {
    std::size_t ended = 0;
    for (const Paragraph& p : d.main.paragraphs()) ended += p.sectionEnd && !p.cell ? 1 : 0;
    return docx::sectionXml(links, ended) + "</w:body></w:document>";
  };
  parts.push_back(story(pkg.mainPart, d.main, base, std::move(mainLinks),
                        rootTag(pkg.mainOpen, "w:document") + "<w:body>", closing));
  // Each shown header or footer starts its drawing ids 100000 above the previous one.
  int drawing = 1000000;
  auto storyPart = [&](const std::string& name, const std::string& open, const Story& st,
                       bool header, const Rels& own, docx::StoryLinks links) {
    const std::string relsName = relsPartOf(name);
    std::vector<std::array<std::string, 3>> added;
    // Ids restart at 1 in each part, since each part has its own relationships; unused still
    // checks them against every kept .rels part.
    for (std::size_t i = 0; i < links.pictures.size(); ++i) {
      links.pictures[i].second = unused(pkg, "orvexImg" + num(static_cast<long>(i + 1)));
      added.push_back({links.pictures[i].second, "image", own[i].second});
    }
    links.package = &pkg;
    // Relationships are written when new pictures exist or the part had them. A kept one is
    // rewritten through keptRelationships and listed as rebuilt, so its original is not copied as
    // well.
    if (!added.empty() || keptPart(pkg, relsName)) {
      parts.push_back(whole(relsName, [&pkg, relsName, added] {
        return keptRelationships(keptPart(pkg, relsName), added);
      }));
      rebuilt.push_back(relsName);
    }
    const char* root = header ? "w:hdr" : "w:ftr";
    parts.push_back(story(name, st, base, std::move(links), rootTag(open, root),
                          [header] { return std::string(header ? "</w:hdr>" : "</w:ftr>"); }));
    rebuilt.push_back(name);
  };
  for (const Shown& s : shown) {
    Rels own;
    docx::StoryLinks links = linksOf(d, *s.story, media, 1, drawing, own);
    drawing += 100000;
    storyPart(s.name, s.open, *s.story, s.header, own, std::move(links));
  }
  // Section parts have no start tag from the file, so rootTag makes a fresh one.
  for (SectionPart& part : sections)
    storyPart(part.name, {}, *part.story, part.header, part.rels, std::move(part.links));
  // Media parts are named apart from the package's own.
  for (const auto& [picture, name] : media.parts)
    parts.push_back(whole(folder + name, [picture] { return picture->bytes; }));
  // Every part not rebuilt goes back unchanged; its bytes are read from the package when the part
  // is written.
  for (const auto& [name, bytes] : pkg.parts) {
    if (std::find(rebuilt.begin(), rebuilt.end(), name) != rebuilt.end()) continue;
    parts.push_back(whole(name, [&bytes] { return bytes; }));
  }
  // First in the archive, once every new part is known.
  const bool pictures = !media.parts.empty();
  parts.insert(parts.begin(), whole("[Content_Types].xml", [&pkg, pictures, overrides] {
                 return keptContentTypes(keptPart(pkg, "[Content_Types].xml"), pictures, overrides);
               }));
  return parts;
}

}  // namespace

std::vector<Part> docxPartWriters(const Document& document) {
  // A document with a source package keeps its other parts; only a new document takes the fixed
  // layout below.
  if (document.package) return keptPartWriters(document);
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
  // Body pictures take ids from rId6, after the five fixed relationships. Header and footer
  // pictures start at rId1 in their own parts, and drawing ids start at 1, 1000000 and 2000000.
  docx::StoryLinks mainLinks = linksOf(d, d.main, media, 6, 1, bodyRels);
  mainLinks.sections = true;
  docx::StoryLinks headerLinks = linksOf(d, d.header, media, 1, 1000000, headerRels);
  docx::StoryLinks footerLinks = linksOf(d, d.footer, media, 1, 2000000, footerRels);
  // Sections with a header and footer of their own (the letters of a merge): parts header2,
  // footer2 ... after the pictures' relationships.
  std::vector<SectionPart> sections = sectionParts(d, media, "", "", 2);
  std::vector<std::string> bodyIds;
  std::vector<std::pair<std::string, std::string>> overrides;
  // Explicit ids are given only with sections: rId1..rIdN for the fixed and picture relationships,
  // then rIdH2, rIdF2 ... for section parts. Without sections relationshipsPart numbers them all
  // itself.
  if (!sections.empty()) {
    for (std::size_t i = 0; i < bodyRels.size(); ++i)
      bodyIds.push_back("rId" + num(static_cast<long>(i + 1)));
    for (std::size_t i = 0; i < sections.size(); i += 2)
      mainLinks.sectionRefs.emplace_back(sections[i].rel, sections[i + 1].rel);
    // The final pair points at header1 and footer1, the fourth and fifth body relationships.
    mainLinks.sectionRefs.emplace_back("rId4", "rId5");
    for (SectionPart& part : sections) {
      bodyRels.emplace_back(part.header ? "header" : "footer", part.name);
      bodyIds.push_back(part.rel);
      overrides.emplace_back("/word/" + part.name, part.header ? "header+xml" : "footer+xml");
    }
  }
  std::vector<Part> parts;
  // Content types come first in the list, as in the kept package.
  parts.push_back(
      whole("[Content_Types].xml", [overrides] { return contentTypesPart(overrides); }));
  parts.push_back(whole("_rels/.rels", [] {
    return relationshipsPart({{"officeDocument", "word/document.xml"}});
  }));
  parts.push_back(whole("word/_rels/document.xml.rels",
                        [bodyRels, bodyIds] { return relationshipsPart(bodyRels, bodyIds); }));
  // A header or footer relationships part is written only when that story has pictures.
  if (!headerRels.empty())
    parts.push_back(whole("word/_rels/header1.xml.rels",
                          [headerRels] { return relationshipsPart(headerRels); }));
  if (!footerRels.empty())
    parts.push_back(whole("word/_rels/footer1.xml.rels",
                          [footerRels] { return relationshipsPart(footerRels); }));
  for (const SectionPart& part : sections)
    if (!part.rels.empty())
      parts.push_back(whole("word/_rels/" + part.name + ".rels",
                            [rels = part.rels] { return relationshipsPart(rels); }));
  // Copied before mainLinks is moved into the body part below; the count of section ends picks the
  // final pair.
  auto closing = [&d, links = mainLinks] {
    std::size_t ended = 0;
    for (const Paragraph& p : d.main.paragraphs()) ended += p.sectionEnd && !p.cell ? 1 : 0;
    return docx::sectionXml(links, ended) + "</w:body></w:document>";
  };
  parts.push_back(story("word/document.xml", d.main, base, std::move(mainLinks),
                        docx::startText("w:document", true) + "<w:body>", closing));
  parts.push_back(whole("word/styles.xml", [base] { return docx::stylesPart(*base); }));
  parts.push_back(whole("word/settings.xml", docx::settingsPart));
  // The document is captured by reference and must outlive the returned parts.
  parts.push_back(whole("word/fontTable.xml", [&d] { return docx::fontTablePart(d); }));
  parts.push_back(story("word/header1.xml", d.header, base, std::move(headerLinks),
                        docx::startText("w:hdr", true), [] { return std::string("</w:hdr>"); }));
  parts.push_back(story("word/footer1.xml", d.footer, base, std::move(footerLinks),
                        docx::startText("w:ftr", true), [] { return std::string("</w:ftr>"); }));
  for (SectionPart& part : sections) {
    const bool header = part.header;
    parts.push_back(story("word/" + part.name, *part.story, base, std::move(part.links),
                          docx::startText(header ? "w:hdr" : "w:ftr", true),
                          [header] { return std::string(header ? "</w:hdr>" : "</w:ftr>"); }));
  }
  for (const auto& [picture, name] : media.parts)
    parts.push_back(whole("word/" + name, [picture] { return picture->bytes; }));
  return parts;
}

// Drains each writer into one string per part, relying on next answering false only after its last
// piece. The whole package is thus held in memory at once.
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
