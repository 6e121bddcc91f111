#pragma once
// The XML parts of a .docx package for one document.
#include <string>
#include <utility>
#include <vector>

#include "platform/doc/model.h"

namespace doc {

// Part name inside the package -> UTF-8 XML text, in the order they are stored.
using Parts = std::vector<std::pair<std::string, std::string>>;

Parts docxParts(const Document& document);

}  // namespace doc
