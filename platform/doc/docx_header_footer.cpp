// The header and footer parts.
#include "platform/doc/docx_xml.h"

namespace doc::docx {

std::string headerFooterPart(const Story& story, const char* root) {
  pugi::xml_document xml;
  writeStory(start(xml, root, true), story);
  return serialize(xml);
}

}  // namespace doc::docx
