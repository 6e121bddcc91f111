// The paragraphs and runs of a story, shared by the body, the header and the footer.
#include "platform/doc/docx_xml.h"

namespace doc::docx {

namespace {

constexpr std::size_t kCachedFormats = 16;

void writeText(std::string& out, std::string_view ansi) {
  // A tab is an element of its own between the text pieces.
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = ansi.find('\t', start);
    const std::string_view piece =
        ansi.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (!piece.empty()) {
      out += "<w:t xml:space=\"preserve\">";
      appendText(out, piece);
      out += "</w:t>";
    }
    if (tab == std::string_view::npos) break;
    out += "<w:tab/>";
    start = tab + 1;
  }
}

const char* justification(int alignment) {
  switch (alignment) {
    case kCenter:
      return "center";
    case kRight:
      return "right";
    case kJustify:
      return "both";
    case kDistribute:
      return "distribute";
    default:
      return nullptr;
  }
}

}  // namespace

const std::string& StoryWriter::properties(const CharFormat& f) {
  for (const auto& [format, xml] : cache_)
    if (format == f) return xml;
  std::pair<CharFormat, std::string> entry{f, runProperties(f)};
  if (cache_.size() < kCachedFormats) return cache_.emplace_back(std::move(entry)).second;
  std::pair<CharFormat, std::string>& slot = cache_[nextSlot_];
  nextSlot_ = (nextSlot_ + 1) % kCachedFormats;
  slot = std::move(entry);
  return slot.second;
}

void StoryWriter::paragraph(std::string& out, const Paragraph& para) {
  out += "<w:p>";
  const char* jc = justification(para.alignment);
  // The mark of most paragraphs is in the document's base format and needs no properties.
  const bool ownMark = !(para.mark == base_);
  if (jc || ownMark) {
    out += "<w:pPr>";
    if (jc) out.append("<w:jc w:val=\"").append(jc).append("\"/>");
    if (ownMark) out += properties(para.mark);
    out += "</w:pPr>";
  }
  for (const Run& run : para.runs) {
    out += "<w:r>";
    out += properties(run.format);
    switch (run.kind) {
      case RunKind::Text:
        writeText(out, run.text);
        break;
      case RunKind::LineBreak:
        out += "<w:br/>";
        break;
      case RunKind::PageBreak:
        out += "<w:br w:type=\"page\"/>";
        break;
      case RunKind::Picture:
      case RunKind::Field:
        break;
    }
    out += "</w:r>";
  }
  out += "</w:p>";
}

}  // namespace doc::docx
