#pragma once
// SaveAs in the formats of the object model other than .docx: written by the office suite's
// headless converter from the document's .docx, then put at the name given in one piece.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/doc/model.h"

namespace doc {

struct SaveFormat {
  // The converter's target ("doc:MS Word 97", "pdf", ...); empty for .docx, written here.
  std::string filter;
  std::string what;  // for messages: "the Word 97 format"
  // PDF is exported: the document keeps its name and stays as saved or unsaved as it was.
  bool exportOnly = false;
};

// The format SaveAs writes for a format number and a file name: the binary document format
// (0) on a ".doc" name is Word 97, on any other name .docx, as the two XML document numbers
// (12, 16) are; 2 plain text (UTF-8), 6 RTF, 17 PDF, 23 OpenDocument text. nullopt with
// `error` for another number, and for .docx content asked for under a ".doc" name.
std::optional<SaveFormat> saveFormatOf(std::int64_t format, const std::filesystem::path& name,
                                       std::string& error);

// Writes the document at `target` in a converted format; the target is replaced in one piece
// and is as it was on failure. False with `error` saying why (no converter among them).
bool saveConverted(const Document& document, const std::filesystem::path& target,
                   const SaveFormat& format, std::string& error);

}  // namespace doc
