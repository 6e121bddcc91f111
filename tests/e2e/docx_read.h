#pragma once
// What readers find in a document file: our own unzip-and-parse of the body's paragraphs, and
// python-docx under Debian's python3 (page set-up, header, footer, paragraphs with run formats).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct DocParagraph {
  int breaks = 0;    // page breaks in the paragraph
  std::string text;  // Windows-1252
  bool operator==(const DocParagraph&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DocParagraph& p);

// The body's paragraphs from word/document.xml; empty when unreadable.
std::vector<DocParagraph> readDocxOurselves(const std::string& path);
// Their texts only.
std::vector<std::string> paragraphTexts(const std::vector<DocParagraph>& paragraphs);

struct DocxDump {
  std::vector<std::string> page;  // width, height, orientation, margins top bottom left right
  std::vector<std::vector<std::string>> header, footer;  // text (1252), font, size, ...
  std::vector<DocParagraph> paragraphs;
  std::vector<std::string> formats;  // per paragraph: distinct "font|size|bold|underline" by ";"
};

// nullopt when python-docx cannot be used (`why` says so); a failed reading fills `why` and
// gives an empty dump.
std::optional<DocxDump> readDocxWithPythonDocx(const std::string& path, std::string& why);

// The content lines python-docx finds (see word_content_dump.py: paragraphs, table cells, own
// header and footer, pictures, simple fields, section count), UTF-8 as printed. Empty with
// `why` set when it cannot be used ("... not installed") or fails.
std::vector<std::string> docxContentLines(const std::string& path, std::string& why);

}  // namespace e2e
