#pragma once
// Printing a document: converted to PDF by the office suite's headless converter, then handed
// to the print spooler's `lp` with the number of copies.
#include <string>

#include "platform/doc/model.h"

namespace doc {

// False with `error` saying why (no converter, no `lp`, a failed conversion or job).
bool printDocument(const Document& document, int copies, std::string& error);

}  // namespace doc
