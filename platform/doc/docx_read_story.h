#pragma once
// Reads the blocks of a story part (the body, a header or a footer) into the paragraphs,
// tables and bookmarks of the model.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/doc/docx_read_xml.h"
#include "platform/doc/model.h"

namespace doc::docxread {

// The picture a relationship of the story's part names; nullptr when there is none this
// server can keep.
using PictureLookup = std::function<std::shared_ptr<const Picture>(const std::string& relId)>;

class StoryReader {
 public:
  StoryReader(const StyleSheet& styles, PictureLookup pictures)
      : styles_(styles), pictures_(std::move(pictures)) {}
  // The block-level children of `parent` (<w:body>, <w:hdr>, <w:ftr>, a cell ...).
  void blocks(pugi::xml_node parent);
  // Hands the story over; the reader is spent.
  void into(Story& story);

 private:
  // An open complex field: its instruction, and whether its shown result has begun.
  struct Field {
    std::string instruction;
    bool inResult = false;
    bool merge = false;
  };
  void blocks(pugi::xml_node parent, const std::optional<CellRef>& cell, int depth);
  void table(pugi::xml_node tbl, const std::optional<CellRef>& outer, int depth);
  void paragraph(pugi::xml_node p, const std::optional<CellRef>& cell, int depth);
  void inlines(pugi::xml_node parent, const CharFormat& base, int depth);
  void run(pugi::xml_node r, const CharFormat& base);
  void drawing(pugi::xml_node d, const CharFormat& f);
  void add(Run run);
  void text(std::string_view utf8, const CharFormat& f);
  void pageBreak(const CharFormat& f);
  void splitAfterPageBreak();
  void fieldChar(pugi::xml_node fldChar, const CharFormat& f);
  void simpleField(pugi::xml_node fld, const CharFormat& base, int depth);
  void bookmarkStart(pugi::xml_node b);
  void bookmarkEnd(pugi::xml_node b);
  bool hidingText() const;
  void keepSource(pugi::xml_node p, std::size_t first, bool whole, bool breakMoved);
  std::size_t position() const;
  Paragraph& current() { return paras_.back(); }

  const StyleSheet& styles_;
  PictureLookup pictures_;
  std::vector<Paragraph> paras_;
  std::vector<Table> tables_;
  std::vector<Bookmark> bookmarks_;
  std::map<std::string, Bookmark> openBookmarks_;  // by their id in the file
  std::vector<Field> fields_;
  std::size_t before_ = 0;  // characters in the paragraphs before the current one
  bool inParagraph_ = false;
  // A page break was the last thing read: what follows it starts a new paragraph.
  bool splitPending_ = false;
  // The properties of the run being read, as written; runs made from it carry them.
  std::shared_ptr<const RunSource> runSource_;
};

// The element as written (its prefixes those of its part's root).
std::string xmlOf(pugi::xml_node node);
// The start tag of a part's root element as written, namespace declarations and all.
std::string startTagOf(pugi::xml_node root);

// The name a MERGEFIELD instruction gives, or nullopt for any other field.
std::optional<std::string> mergeFieldName(std::string_view instruction);

}  // namespace doc::docxread
