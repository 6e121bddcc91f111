#include "platform/doc/docx_xml.h"

#include <map>
#include <sstream>

#include "platform/doc/colors.h"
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

namespace {
// The entity a character of element text or an attribute value must be written as; nullptr
// for a character written as it is (control characters are dropped by the callers).
inline const char* xmlEntity(unsigned char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}
}  // namespace

void appendText(std::string& out, std::string_view ansi) {
  std::size_t start = 0;
  bool high = false;
  auto flush = [&](std::size_t end) {
    const std::string_view piece = ansi.substr(start, end - start);
    if (high)
      out += text::toUtf8(piece);
    else
      out += piece;
    high = false;
  };
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    const auto c = static_cast<unsigned char>(ansi[i]);
    const char* entity = xmlEntity(c);
    if (!entity && c >= 32) {
      high = high || c >= 0x80;
      continue;
    }
    flush(i);
    if (entity) out += entity;
    start = i + 1;
  }
  flush(ansi.size());
}

void appendUtf8(std::string& out, std::string_view utf8) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const char* entity = xmlEntity(c);
    if (!entity && c >= 32)
      continue;
    out.append(utf8.substr(start, i - start));
    if (entity) out += entity;
    start = i + 1;
  }
  out.append(utf8.substr(start));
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

std::string startText(std::string_view root, bool relationships) {
  std::string out(kDeclaration);
  out.append("<").append(root).append(" xmlns:w=\"").append(kW).append("\"");
  if (relationships) out.append(" xmlns:r=\"").append(kR).append("\"");
  out += '>';
  return out;
}

void setVal(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).append_attribute("w:val") = value.c_str();
}

std::string num(long v) {
  return text::numberText(static_cast<std::int64_t>(v));
}

CharFormat baseFormat(const Document& d) {
  std::vector<std::pair<const CharFormat*, std::size_t>> counts;
  for (const Story* s : {&d.main, &d.header, &d.footer})
    for (const Paragraph& p : s->paragraphs()) {
      std::size_t i = 0;
      while (i < counts.size() && !(*counts[i].first == p.mark)) ++i;
      if (i == counts.size()) {
        counts.emplace_back(&*p.mark, 1);
        continue;
      }
      ++counts[i].second;
      // Lines come in runs of one format: the formats seen most move to the front.
      if (i > 0 && counts[i].second > counts[i - 1].second) std::swap(counts[i], counts[i - 1]);
    }
  const CharFormat* best = nullptr;
  std::size_t most = 0;
  for (const auto& [format, n] : counts)
    if (n > most) {
      best = format;
      most = n;
    }
  // Only its font and size: a default that turned bold (or the like) on would have to be turned
  // off again in every run without it.
  CharFormat base;
  if (best) {
    base.font = best->font;
    base.halfPoints = best->halfPoints;
  }
  return base;
}

std::string runProperties(const CharFormat& f) {
  std::string out = "<w:rPr><w:rFonts";
  std::string font;
  appendText(font, f.font.str());
  for (const char* a : {" w:ascii=\"", " w:hAnsi=\"", " w:eastAsia=\"", " w:cs=\""})
    out.append(a).append(font).append("\"");
  out += "/>";
  if (f.bold) out += "<w:b/>";
  if (f.italic) out += "<w:i/>";
  if (f.color) out.append("<w:color w:val=\"").append(hexOfColor(*f.color)).append("\"/>");
  const std::string size = num(f.halfPoints);
  out.append("<w:sz w:val=\"").append(size).append("\"/>");
  out.append("<w:szCs w:val=\"").append(size).append("\"/>");
  if (f.underline != 0) {
    const char* name = underlineName(f.underline);
    out.append("<w:u w:val=\"").append(name ? name : "single").append("\"/>");
  }
  out += "</w:rPr>";
  return out;
}

}  // namespace doc::docx
