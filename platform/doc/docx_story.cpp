// The paragraphs and runs of a story, shared by the body, the header and the footer.
#include "platform/doc/docx_xml.h"

namespace doc::docx {

namespace {

void writeText(pugi::xml_node run, std::string_view ansi) {
  // A tab is an element of its own between the text pieces.
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = ansi.find('\t', start);
    const std::string_view piece =
        ansi.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (!piece.empty()) {
      pugi::xml_node t = run.append_child("w:t");
      t.append_attribute("xml:space") = "preserve";
      t.append_child(pugi::node_pcdata).set_value(xmlText(piece).c_str());
    }
    if (tab == std::string_view::npos) break;
    run.append_child("w:tab");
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

void writeStory(pugi::xml_node parent, const Story& story) {
  for (const Paragraph& para : story.paragraphs()) {
    pugi::xml_node p = parent.append_child("w:p");
    pugi::xml_node pr = p.append_child("w:pPr");
    if (const char* jc = justification(para.alignment)) setVal(pr, "w:jc", jc);
    writeRunProperties(pr, para.mark);
    for (const Run& run : para.runs) {
      pugi::xml_node r = p.append_child("w:r");
      writeRunProperties(r, run.format);
      switch (run.kind) {
        case RunKind::Text:
          writeText(r, run.text);
          break;
        case RunKind::LineBreak:
          r.append_child("w:br");
          break;
        case RunKind::PageBreak:
          r.append_child("w:br").append_attribute("w:type") = "page";
          break;
        case RunKind::Picture:
        case RunKind::Field:
          break;
      }
    }
  }
}

}  // namespace doc::docx
