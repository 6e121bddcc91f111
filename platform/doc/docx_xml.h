#pragma once
// What the files of the .docx writer share: namespaces, XML text helpers, and one function per
// part. The parts are written as text straight into the archive, a piece at a time, so that a
// long document is never held as a tree or as one big string.
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/doc/model.h"

namespace doc::docx {

inline constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kR =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char* kMainType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";
inline constexpr std::string_view kDeclaration =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Windows-1252 text as UTF-8 XML text, without the bytes XML 1.0 does not allow.
std::string xmlText(std::string_view ansi);
// Appends Windows-1252 text as escaped UTF-8 (fit for element text and attribute values),
// without the bytes XML 1.0 does not allow.
void appendText(std::string& out, std::string_view ansi);
// Appends UTF-8 text escaped, without the bytes XML 1.0 does not allow.
void appendUtf8(std::string& out, std::string_view utf8);
std::string serialize(const pugi::xml_document& xml);
// The XML declaration and the root element with the w: (and r:) namespaces.
pugi::xml_node start(pugi::xml_document& xml, const char* root, bool relationships);
// The same as text: the declaration and the opening tag of the root element.
std::string startText(std::string_view root, bool relationships);
void setVal(pugi::xml_node parent, const char* name, const std::string& value);
std::string num(long v);

// The format every run and paragraph mark starts from (the document defaults): the font and
// size of the most common paragraph mark, so that most marks need no properties of their own.
CharFormat baseFormat(const Document& d);
// "<w:rPr>...</w:rPr>" giving `f` in full (over a default that turns nothing on).
std::string runProperties(const CharFormat& f);

// What a story's paragraphs refer to outside themselves.
struct StoryLinks {
  const Document* document = nullptr;  // its page, for sections that end inside the story
  const Story* story = nullptr;        // its tables' shapes and its bookmarks
  // Each picture of the story and the id of its relationship from the story's part.
  std::vector<std::pair<const Picture*, std::string>> pictures;
  int firstDrawingId = 1;  // drawings are numbered from here, unique in the package
  bool sections = false;   // the body: its paragraphs may end sections
  // The package the document was read from, whose styles the paragraphs refer to.
  const PackageSource* package = nullptr;
  // The relationship ids of each section's header and footer, in order; the last pair serves
  // every section past the list (empty: the document's one header and footer).
  std::vector<std::pair<std::string, std::string>> sectionRefs;
};

// A paragraph of a document read from a file that is as the file held it, with no bookmark
// inside it, is written back whole (its pictures with the relationships it had); `start` is
// its position in the story.
bool writtenWhole(const Paragraph& p, std::size_t start, const Story& story);

// The section properties of section `index` (counted from 0) of the body.
std::string sectionXml(const StoryLinks& links, std::size_t index);

// Writes the paragraphs of a story (the body, a header or a footer), one at a time; the
// paragraphs of table cells are gathered into their tables.
class StoryWriter {
 public:
  explicit StoryWriter(CharFormat base, StoryLinks links = {});
  void paragraph(std::string& out, const Paragraph& para);
  // After the last paragraph: closes a table left open and places the bookmarks left over.
  void finish(std::string& out);

 private:
  // The same few formats recur on every line; their properties are rendered once.
  const std::string& properties(const CharFormat& f);
  void openCells(std::string& out, const std::optional<CellRef>& cell);
  void closeTable(std::string& out);
  void events(std::string& out, std::size_t upTo);
  void run(std::string& out, const Run& r);
  const std::string& propertiesOf(const Run& r);
  void paragraphProperties(std::string& out, const Paragraph& para, bool section);
  CharFormat base_;
  std::vector<std::pair<CharFormat, std::string>> cache_;
  std::size_t nextSlot_ = 0;
  StoryLinks links_;
  // Per table index: the widest content of each column, in characters.
  std::vector<std::vector<std::size_t>> columnChars_;
  std::optional<CellRef> cell_;  // the cell open, if any
  struct Event {
    std::size_t position;
    bool end;
    std::size_t id;
    std::string name;
  };
  std::vector<Event> events_;  // bookmark starts and ends, by position
  std::size_t nextEvent_ = 0;
  std::size_t position_ = 0;  // of the next character written
  int drawing_ = 0;
  std::size_t section_ = 0;  // sections ended so far
};
// The section properties that close the body.
std::string sectionProperties(const Document& d);
std::string sectionProperties(const Document& d, const std::string& headerRel,
                              const std::string& footerRel);
std::string stylesPart(const CharFormat& base);
std::string fontTablePart(const Document& d);
std::string settingsPart();

}  // namespace doc::docx
