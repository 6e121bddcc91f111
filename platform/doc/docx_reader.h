#pragma once
// Reads a .docx file into the document model: the main text, the primary header and footer,
// and the page set-up.
#include <string>
#include <string_view>

#include "platform/doc/model.h"

namespace doc {

// Fills `document` from the bytes of a file. False with the reason in `error` when they are
// no document this server can open (damaged, encrypted, of another format, or protected by a
// password it cannot honour); `document` is then unchanged. Never trusts the file: sizes,
// nesting and references are all checked.
bool readDocx(std::string_view bytes, Document& document, std::string& error);

}  // namespace doc
