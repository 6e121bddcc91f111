/*
 * Opens a .docx package and fills the document model. read first refuses compound files, then
 * opens the zip through Package and finds the main part through the root relationships. It refuses
 * protected documents, builds the StyleSheet with the theme's fonts, reads the body and the
 * default header and footer through StoryReader, and takes the page set-up from the last section.
 * Each failure is a thrown Refused with a reason, which readDocx turns into false and a message.
 * `out` is assigned only at the end, so a refusal leaves it untouched. Beside the model, a
 * PackageSource keeps start tags, section properties and every part's bytes.
 */
#include "platform/doc/docx_reader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/doc/docx_read_story.h"
#include "platform/doc/docx_read_xml.h"
#include "platform/doc/picture_file.h"
#include "platform/sheet/read/compound_file.h"
#include "platform/sheet/read/zip_archive.h"

#include <zip.h>

namespace doc {

namespace {

using namespace docxread;

// The one exception read throws for a file it will not open. The reason continues a sentence about
// the file ("it is ...").
struct Refused {
  std::string reason;
};

// Targets are relative to the folder of the part that names them, or absolute from the root.
std::string resolve(const std::string& from, std::string_view target) {
  // Example: from "word/document.xml" with target "../media/a.png", the folder gives [word], ".."
  // pops it, and the result is "media/a.png". "/word/x.xml" gives "word/x.xml". A ".." above the
  // root is dropped, and empty and "." steps are skipped.
  std::vector<std::string> path;
  if (!target.empty() && target.front() == '/') {
    target.remove_prefix(1);
  } else {
    std::string_view folder(from);
    folder = folder.substr(0, folder.rfind('/') == std::string_view::npos ? 0 : folder.rfind('/'));
    while (!folder.empty()) {
      const std::size_t slash = folder.find('/');
      path.emplace_back(folder.substr(0, slash));
      folder = slash == std::string_view::npos ? std::string_view() : folder.substr(slash + 1);
    }
  }
  while (!target.empty()) {
    const std::size_t slash = target.find('/');
    const std::string_view step = target.substr(0, slash);
    if (step == "..") {
      if (!path.empty()) path.pop_back();
    } else if (!step.empty() && step != ".") {
      path.emplace_back(step);
    }
    target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
  }
  std::string out;
  for (const std::string& step : path) out += (out.empty() ? "" : "/") + step;
  return out;
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; the package root "" gives
// "_rels/.rels".
std::string relsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

class Package {
 public:
  explicit Package(std::string_view bytes) : zip_(bytes) {}

  // nullopt when there is no such entry. Zip errors become Refused so that they reach readDocx.
  std::optional<std::string> part(const std::string& name) const {
    try {
      return zip_.read(name);
    } catch (const sheetread::ZipError& e) {
      throw Refused{e.reason};
    }
  }

  // A missing or damaged required part is refused. An optional one gives an empty document, reset
  // after a failed parse so no partial tree is used. Its null document_element makes every later
  // child or attr lookup find nothing.
  pugi::xml_document xml(const std::string& name, bool required) const {
    pugi::xml_document doc;
    const std::optional<std::string> bytes = part(name);
    if (!bytes) {
      if (required) throw Refused{"the part " + name + " is missing"};
      return doc;
    }
    const pugi::xml_parse_result r = doc.load_buffer(bytes->data(), bytes->size(), kParseOptions);
    if (!r) {
      if (required) throw Refused{"the part " + name + " is damaged (" + r.description() + ")"};
      doc.reset();
    }
    return doc;
  }

  // Relationship id -> target part, of the relationships whose type ends in `type` (all when
  // empty).
  std::map<std::string, std::string> relationships(const std::string& from,
                                                   std::string_view type = {}) const {
    // External targets are skipped. Type is matched as a suffix, so "/image" matches any type
    // ending in "/image". A repeated id keeps its first target. The map is ordered by id, so
    // callers that take begin() get the smallest id.
    std::map<std::string, std::string> out;
    const pugi::xml_document rels = xml(relsOf(from), false);
    for (pugi::xml_node r : rels.document_element().children()) {
      const char* id = attr(r, "Id");
      const char* target = attr(r, "Target");
      const char* kind = attr(r, "Type");
      const char* mode = attr(r, "TargetMode");
      if (!id || !target || !kind || (mode && std::string_view(mode) == "External")) continue;
      const std::string_view k(kind);
      if (!type.empty() && (k.size() < type.size() || k.substr(k.size() - type.size()) != type))
        continue;
      out.emplace(id, resolve(from, target));
    }
    return out;
  }

 private:
  sheetread::ZipArchive zip_;
};

// The names of the package's parts: entries that name a folder, or that could name a place
// outside the package, are no parts.
std::vector<std::string> partNames(std::string_view bytes) {
  // Lists names through libzip directly, raw as stored. The buffer source does not own the bytes
  // (freep 0). The source is freed here only when opening failed, since after a successful open
  // the zip owns it. A package libzip cannot open yields no names.
  std::vector<std::string> names;
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &err) : nullptr;
  if (source && !zip) zip_source_free(source);
  zip_error_fini(&err);
  if (!zip) return names;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) continue;
    const std::string_view n(name);
    // Drops names such as "/a", "word/", "a\\b", "../x" or "C:x".
    if (n.empty() || n.front() == '/' || n.back() == '/' || n.find('\\') != n.npos ||
        n.find("..") != n.npos || n.find(':') != n.npos)
      continue;
    names.emplace_back(n);
  }
  // Closes without writing anything back.
  zip_discard(zip);
  return names;
}

// Pictures of the kinds this server writes (PNG, JPEG) are kept; others are left out.
PictureLookup pictureLookup(const Package& pkg, const std::string& part) {
  // The lambda holds pkg by reference, so it must not outlive the Package. The maps are shared, so
  // copies of the function share one cache. The cache is keyed by target part, so two ids naming
  // one image decode it once; a picture that fails to decode is cached as nullptr and not read
  // again.
  auto images =
      std::make_shared<std::map<std::string, std::string>>(pkg.relationships(part, "/image"));
  auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const Picture>>>();
  return [&pkg, images, cache](const std::string& id) -> std::shared_ptr<const Picture> {
    const auto target = images->find(id);
    if (target == images->end()) return nullptr;
    if (const auto seen = cache->find(target->second); seen != cache->end()) return seen->second;
    std::shared_ptr<const Picture> picture;
    if (std::optional<std::string> bytes = pkg.part(target->second)) {
      std::string error;
      if (auto p = pictureOf(std::move(*bytes), error))
        picture = std::make_shared<const Picture>(std::move(*p));
    }
    (*cache)[target->second] = picture;
    return picture;
  };
}

// Only the first theme relationship (smallest id) is read. A missing latin typeface keeps the
// ThemeFonts default for that slot.
ThemeFonts themeFonts(const Package& pkg, const std::string& main) {
  ThemeFonts fonts;
  for (const auto& [id, target] : pkg.relationships(main, "/theme")) {
    const pugi::xml_document theme = pkg.xml(target, false);
    const pugi::xml_node scheme =
        child(child(theme.document_element(), "themeElements"), "fontScheme");
    if (const char* major = attr(child(child(scheme, "majorFont"), "latin"), "typeface"))
      fonts.major = major;
    if (const char* minor = attr(child(child(scheme, "minorFont"), "latin"), "typeface"))
      fonts.minor = minor;
    break;
  }
  return fonts;
}

// A page set-up the model can hold: a paper size it knows (the nearest in area otherwise) and
// margins within the range the page set-up accepts.
PageSetup pageOf(pugi::xml_node sectPr) {
  // The short side is compared with each known paper's width and the long side with its height;
  // the code with the smallest sum of differences wins, and ties keep the lower code. For 12240 by
  // 15840 twips, a size with exactly those sides scores 0. Orientation comes from orient, else
  // from width > height. Without a valid pgSz the paper stays as PageSetup defaults it.
  PageSetup page;
  const pugi::xml_node size = child(sectPr, "pgSz");
  const auto w = number(attr(size, "w")), h = number(attr(size, "h"));
  if (w && h && *w > 0 && *h > 0) {
    const char* orient = attr(size, "orient");
    const bool landscape = orient ? std::string_view(orient) == "landscape" : *w > *h;
    const long shortSide = std::min(*w, *h), longSide = std::max(*w, *h);
    long best = -1;
    for (int code = 0; code < 64; ++code) {
      if (!PageSetup::knownPaperSize(code)) continue;
      PageSetup candidate;
      candidate.paperSize = code;
      const long off = std::labs(candidate.widthTwips() - shortSide) +
                       std::labs(candidate.heightTwips() - longSide);
      if (best < 0 || off < best) {
        best = off;
        page.paperSize = code;
      }
    }
    page.orientation = landscape ? 1 : 0;
  }
  const pugi::xml_node margins = child(sectPr, "pgMar");
  // Twips up to 31680 (1584 pt) are taken by size and stored in points, e.g. top="-1440" gives
  // 72.0. Missing, unparsable or larger values keep the default.
  auto margin = [&](const char* name, double& out) {
    // A negative top or bottom margin is one the text may not push; its size is what counts.
    if (const auto twips = number(attr(margins, name)); twips && std::labs(*twips) <= 1584 * 20)
      out = std::labs(*twips) / 20.0;
  };
  PageSetup withMargins = page;
  margin("top", withMargins.topMargin);
  margin("bottom", withMargins.bottomMargin);
  margin("left", withMargins.leftMargin);
  margin("right", withMargins.rightMargin);
  // All four margins are taken only if left plus right and top plus bottom each leave room on the
  // page; otherwise every margin keeps its default.
  if ((withMargins.leftMargin + withMargins.rightMargin) * 20 < withMargins.widthTwips() &&
      (withMargins.topMargin + withMargins.bottomMargin) * 20 < withMargins.heightTwips())
    page = withMargins;
  return page;
}

// The section whose header and footer the document shows: the last one, else the first that
// has any.
pugi::xml_node headerFooterTarget(pugi::xml_node body, std::string_view kind,
                                  const std::map<std::string, std::string>& rels) {
  // Sections are gathered in document order, from paragraph pPr and from the body's own sectPr,
  // then reversed so the last one is tried first. A reference counts only with type "default" or
  // none, and an id that is a known relationship.
  std::vector<pugi::xml_node> sections;
  for (pugi::xml_node n : body.children()) {
    if (is(n, "p")) {
      if (pugi::xml_node s = child(child(n, "pPr"), "sectPr")) sections.push_back(s);
    } else if (is(n, "sectPr")) {
      sections.push_back(n);
    }
  }
  std::reverse(sections.begin(), sections.end());
  for (pugi::xml_node s : sections)
    for (pugi::xml_node ref : s.children()) {
      if (!is(ref, kind)) continue;
      const char* type = attr(ref, "type");
      const char* id = attr(ref, "id");
      if ((!type || std::string_view(type) == "default") && id && rels.count(id)) return ref;
    }
  return {};
}

// A missing settings part reads as an empty document, so nothing is refused. Refusal comes from a
// write-protection hash, or from documentProtection whose enforcement is "1", "true" or "on".
void refuseProtected(const Package& pkg, const std::string& main) {
  for (const auto& [id, target] : pkg.relationships(main, "/settings")) {
    const pugi::xml_document settings = pkg.xml(target, false);
    const pugi::xml_node root = settings.document_element();
    const pugi::xml_node write = child(root, "writeProtection");
    if (write && (attr(write, "hash") || attr(write, "hashValue")))
      throw Refused{"it is protected by a password to modify it, which cannot be honoured here"};
    const pugi::xml_node edit = child(root, "documentProtection");
    if (edit && attr(edit, "enforcement")) {
      const std::string_view on(attr(edit, "enforcement"));
      if (on == "1" || on == "true" || on == "on")
        throw Refused{"it is protected against changes, which cannot be honoured here"};
    }
  }
}

// A part read back by what stores it as is, beside the parts the model rebuilds.
constexpr std::size_t kMaxKeptBytes = std::size_t{512} << 20;

void read(std::string_view bytes, Document& out) {
  // A compound file holding an EncryptionInfo stream is an encrypted document; any other compound
  // file is the older binary format.
  if (bytes.substr(0, sheetread::cfb::kMagic.size()) == sheetread::cfb::kMagic) {
    if (sheetread::cfb::readStream(bytes, "EncryptionInfo", nullptr))
      throw Refused{"it is encrypted with a password; encrypted documents cannot be opened here"};
    throw Refused{"it is in the older binary format; only .docx documents can be opened here"};
  }
  std::optional<Package> pkg;
  try {
    // Construction throws ZipError for bytes that are not a zip archive.
    pkg.emplace(bytes);
  } catch (const sheetread::ZipError& e) {
    throw Refused{"it is not a .docx document (" + e.reason + ")"};
  }
  const auto roots = pkg->relationships("", "/officeDocument");
  // Without an officeDocument relationship, the usual main part name is assumed.
  const std::string main = roots.empty() ? "word/document.xml" : roots.begin()->second;
  refuseProtected(*pkg, main);
  const pugi::xml_document document = pkg->xml(main, true);
  const pugi::xml_node body = child(document.document_element(), "body");
  if (!body) throw Refused{"the part " + main + " has no body"};

  const auto styleParts = pkg->relationships(main, "/styles");
  std::string stylesXml;
  if (!styleParts.empty())
    if (auto s = pkg->part(styleParts.begin()->second)) stylesXml = std::move(*s);
  const StyleSheet styles(stylesXml, themeFonts(*pkg, main));

  // Everything is built in this separate Document and moved into `out` only after all checks pass.
  Document read(out.number);
  auto kept = std::make_shared<PackageSource>();
  kept->mainPart = main;
  kept->mainOpen = startTagOf(document.document_element());
  StoryReader mainStory(styles, pictureLookup(*pkg, main));
  mainStory.blocks(body);
  mainStory.into(read.main);
  const auto rels = pkg->relationships(main);
  // The same steps serve header and footer; each tuple names where the story, part name, start tag
  // and relationship id go.
  for (const auto& [kind, story, partName, open, relId] :
       {std::tuple{"headerReference", &read.header, &kept->headerPart, &kept->headerOpen,
                   &kept->headerRel},
        std::tuple{"footerReference", &read.footer, &kept->footerPart, &kept->footerOpen,
                   &kept->footerRel}}) {
    const pugi::xml_node ref = headerFooterTarget(body, kind, rels);
    if (!ref) continue;
    // at() cannot miss here: headerFooterTarget only returns references whose id is in rels.
    const std::string name = rels.at(attr(ref, "id"));
    const pugi::xml_document part = pkg->xml(name, false);
    // A part that is missing or damaged leaves that story empty and nothing kept for it.
    if (!part.document_element()) continue;
    StoryReader reader(styles, pictureLookup(*pkg, name));
    reader.blocks(part.document_element());
    reader.into(*story);
    *partName = name;
    *open = startTagOf(part.document_element());
    *relId = attr(ref, "id");
  }
  // Only a body-level sectPr is kept as XML. Without one, the walk back takes the sectPr of the
  // last paragraph that has one, for the page only.
  pugi::xml_node lastSection = child(body, "sectPr");
  if (lastSection) kept->bodySectPr = xmlOf(lastSection);
  for (pugi::xml_node p = body.last_child(); p && !lastSection; p = p.previous_sibling())
    if (is(p, "p")) lastSection = child(child(p, "pPr"), "sectPr");
  read.page = pageOf(lastSection);
  kept->page = read.page;
  // Every part the model does not rebuild goes back as it was.
  std::size_t total = 0;
  // Every listed part is kept, the ones read above included. The running total refuses the file
  // once the kept bytes pass 512 MiB.
  for (const std::string& name : partNames(bytes)) {
    std::optional<std::string> part = pkg->part(name);
    if (!part) continue;
    total += part->size();
    if (total > kMaxKeptBytes) throw Refused{"it is too large to be read"};
    kept->parts.emplace_back(name, std::move(*part));
  }
  out.main = std::move(read.main);
  out.header = std::move(read.header);
  out.footer = std::move(read.footer);
  out.page = read.page;
  out.package = std::move(kept);
}

}  // namespace

// Only Refused and bad_alloc become false; any other exception reaches the caller.
bool readDocx(std::string_view bytes, Document& document, std::string& error) {
  try {
    read(bytes, document);
    return true;
  } catch (const Refused& r) {
    error = r.reason;
  } catch (const std::bad_alloc&) {
    error = "it is too large to be read";
  }
  return false;
}

}  // namespace doc
