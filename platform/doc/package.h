#pragma once
// Packs the parts of a document into a .docx file (a zip archive), streaming each part into
// the archive as it is written.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/doc/model.h"
#include "platform/output/output.h"

namespace doc {

// Fills the output service's temporary file with the document's archive; the document must
// stay alive and unchanged until the write is done.
output::Fill docxFill(const Document& document);
// Writes the document at `target` in one piece, replacing a file that is there. False with
// `error` set; the target is then as it was.
bool saveDocx(const std::filesystem::path& target, const Document& document, std::string& error);
// The archive's bytes in memory; nullopt when it could not be built (`error` says why).
std::optional<std::string> docxBytes(const Document& document, std::string& error);
// A digest of what the document's file would hold: equal for documents that would be saved
// alike (the archive's own bytes carry times and differ between any two writes).
std::string docxContent(const Document& document);

}  // namespace doc
