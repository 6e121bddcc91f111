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

}  // namespace doc
