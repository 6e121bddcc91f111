#pragma once
// The body paragraphs of a .docx as our own unzip-and-parse finds them, and as Debian's
// python3 with python-docx finds them (with each paragraph's run formats).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct DocParagraph {
  int breaks = 0;    // page breaks
  std::string text;  // Windows-1252
  bool operator==(const DocParagraph&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DocParagraph& p);

std::vector<DocParagraph> ourParagraphs(const std::string& docx);

struct IndependentDoc {
  std::vector<std::vector<std::string>> header, footer;  // text, font, size, bold, italic ...
  std::vector<DocParagraph> paragraphs;
  std::vector<std::string> formats;  // per paragraph: "font|size|bold|underline;..."
};

// nullopt (with `why`) when python-docx cannot be used.
std::optional<IndependentDoc> readDocIndependently(const std::string& docx, std::string& why);

}  // namespace e2e
