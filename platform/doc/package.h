#pragma once
// Packs the parts of a document into the bytes of a .docx file (a zip archive).
#include <optional>
#include <string>

#include "platform/doc/docx_parts.h"
#include "platform/doc/model.h"

namespace doc {

// nullopt when the archive could not be built; `error` then says why.
std::optional<std::string> zipParts(const Parts& parts, std::string& error);
std::optional<std::string> docxBytes(const Document& document, std::string& error);
// What the document's file would hold, as one text: equal for documents that would be saved
// alike (the archive's own bytes carry times and differ between any two writes).
std::string docxContent(const Document& document);

}  // namespace doc
