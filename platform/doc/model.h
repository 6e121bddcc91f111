#pragma once
// The document model behind the word-processor server: three stories (main text, primary
// header, primary footer), each a list of paragraphs made of formatted runs, tables, inline
// pictures, merge fields and bookmarks; sections share one page set-up. Texts are UTF-8 inside
// the model, so that nothing a user's document holds is narrowed; the members that type text or
// answer it (typeText, text, find) take and give Windows-1252, the automation interface's own.
// What a document read from a file held and the model does not interpret rides along with it
// (the *Source structures), so that saving it writes that back as it was.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/doc/merge_source.h"

namespace doc {

// A font name. The same few names recur on every run of a long document, so each name is held
// once for the whole program and a format carries a pointer to it; equal names share it.
class FontName {
 public:
  FontName();  // "Calibri", the default font of a new document
  FontName(const char* name);
  FontName(const std::string& name);
  FontName(std::string_view name);
  const std::string& str() const { return *name_; }
  operator const std::string&() const { return *name_; }
  bool empty() const { return name_->empty(); }
  bool operator==(const FontName& other) const { return name_ == other.name_; }
  bool operator==(const std::string& other) const { return *name_ == other; }
  bool operator==(const char* other) const { return *name_ == other; }

 private:
  const std::string* name_;
};
std::ostream& operator<<(std::ostream& out, const FontName& name);

struct CharFormat {
  FontName font;
  int halfPoints = 22;
  bool bold = false;
  bool italic = false;
  int underline = 0;  // the word processor's underline style number; 0 is none
  // RGB with red in the low byte; nullopt is the automatic colour.
  std::optional<std::uint32_t> color;
  bool operator==(const CharFormat&) const = default;
};

// A character format as runs and paragraph marks hold it: a pointer to the one copy of that
// format kept for the whole program, since a long document repeats a few formats over many
// runs. Equal formats share their copy.
class SharedFormat {
 public:
  SharedFormat();                          // CharFormat{}
  SharedFormat(const CharFormat& format);  // implicit: a format is held the shared way
  const CharFormat& operator*() const { return *format_; }
  const CharFormat* operator->() const { return format_; }
  operator const CharFormat&() const { return *format_; }
  bool operator==(const SharedFormat& other) const { return format_ == other.format_; }
  bool operator==(const CharFormat& other) const { return *format_ == other; }

 private:
  const CharFormat* format_;
};

// A picture embedded in the document: the file's bytes and its natural size.
struct Picture {
  std::string bytes;
  std::string extension;                     // "png" or "jpeg": the media part's extension
  std::string contentType;                   // "image/png" or "image/jpeg"
  std::int64_t widthEmu = 0, heightEmu = 0;  // English Metric Units, 914400 an inch
};

// What a run held in the file it was read from: its properties as written there, and the format
// the model read from them. While the run keeps that format, the properties are written back.
struct RunSource {
  std::string rPr;  // the <w:rPr> element, empty when the run had none
  SharedFormat format;
};

// A Picture run is one inline picture; a Field run one merge field, `text` its field name.
enum class RunKind : std::uint8_t { Text, LineBreak, PageBreak, Picture, Field };

struct Run {
  RunKind kind = RunKind::Text;
  SharedFormat format;
  std::string text;  // Text runs: the text; Field runs: the merge field's name
  std::shared_ptr<const Picture> picture = nullptr;  // Picture runs only
  std::shared_ptr<const RunSource> source = nullptr;  // read from a file
  // Characters, not bytes: the text is UTF-8.
  std::size_t length() const;
};

// Where a paragraph stands in a table; the paragraphs of one cell follow each other, the cells
// of a table row by row. `table` indexes Story::tables(). Every paragraph has room for one, so
// it is kept small (a document holds far fewer than 2^32 tables, rows or columns).
struct CellRef {
  std::uint32_t table = 0, row = 0, column = 0;
  bool operator==(const CellRef&) const = default;
};

// A table's own properties as its file held them: table, row and cell properties, borders,
// merged cells and all, by the row and column numbers the model gives its cells.
struct TableSource {
  std::string tblPr, tblGrid;  // the elements as written
  struct Row {
    std::string head;                // <w:tblPrEx> and <w:trPr>
    std::vector<std::string> cells;  // each cell's <w:tcPr>
  };
  std::vector<Row> rows;
};

struct Table {
  int format = 0;        // the table format number it was made with
  bool autoFit = false;  // columns take the width of their contents
  std::shared_ptr<const TableSource> source = nullptr;  // read from a file
};

// A named span of a story, in characters from its start.
struct Bookmark {
  std::string name;
  std::size_t start = 0, end = 0;
};

// Paragraph alignment numbers as the automation interface sends them.
enum Alignment : int { kLeft = 0, kCenter = 1, kRight = 2, kJustify = 3, kDistribute = 4 };

// What a paragraph held in the file it was read from. While the paragraph is as it was read, it
// is written back whole (text boxes, footnote references and all that the model leaves out);
// once edited, its properties the model does not interpret are kept around its new content.
struct ParagraphSource {
  std::string xml;  // the whole <w:p> without its bookmarks; empty when it cannot stand whole
  // The <w:pPr> children: those before and after the alignment's place, the alignment, the
  // mark's properties, the section's properties and the change record, each as written.
  std::string pPrHead, pPrTail, jc, markRPr, sectPr, pPrChange;
  // What the model read: the paragraph as it was.
  std::vector<Run> runs;
  int alignment = 0;
  bool sectionEnd = false;
  SharedFormat mark;
};

struct Paragraph {
  int alignment = kLeft;
  SharedFormat mark;  // formatting of the paragraph mark (sets the height of an empty line)
  std::vector<Run> runs;
  std::optional<CellRef> cell;  // in a table cell
  bool sectionEnd = false;      // the last paragraph of a section; the next starts a new page
  std::shared_ptr<const ParagraphSource> source = nullptr;  // read from a file
  std::size_t length() const;
  // The typed text; a line break reads as "\v", a page break as "\f", a picture as "\x01", a
  // merge field as "\x13".
  std::string text() const;
};

// Search options of a find, as the word processor's find dialog names them.
struct FindOptions {
  bool matchCase = false;
  bool wholeWord = false;
  bool forward = true;
  bool wrap = false;  // continue from the other end of the span
};

// A story's paragraphs. A deque, so that a long document grows without moving (or holding twice)
// the paragraphs it already has.
using Paragraphs = std::deque<Paragraph>;

// One story with its insertion point and the character format that typing will use.
class Story {
 public:
  Story();
  const Paragraphs& paragraphs() const { return paras_; }
  const CharFormat& format() const { return format_; }
  // Changes the typing format; an empty paragraph's mark follows it, so that an empty line
  // takes the height of the font chosen for it.
  template <class Fn>
  void changeFormat(Fn&& change) {
    change(format_);
    Paragraph& p = paras_[para_];
    if (p.runs.empty()) p.mark = format_;
  }
  int alignment() const { return paras_[para_].alignment; }
  void setAlignment(int alignment) { paras_[para_].alignment = alignment; }

  // Types text at the insertion point: CR (and LF, or CR LF) ends the paragraph, VT is a line
  // break, FF a page break where `pageBreaks` allows one (dropped elsewhere). Other bytes,
  // control bytes included, are kept as typed.
  void typeText(std::string_view ansi, bool pageBreaks);
  // Ends the paragraph at the insertion point; the new one inherits alignment and format.
  void endParagraph();
  // A page break; it ends its paragraph, so the text after it starts a paragraph of its own.
  void insertPageBreak();
  // To the start of the story; answers how many characters the insertion point moved.
  std::size_t home();
  // To the end of the story, before its last paragraph mark; answers the characters moved.
  std::size_t end();
  // The insertion point in characters from the start (a paragraph mark counts one).
  std::size_t position() const;
  // True when nothing was ever typed (a single empty paragraph).
  bool empty() const { return paras_.size() == 1 && paras_[0].runs.empty(); }

  // ---- Addressing, selection and editing. Positions count characters from the start of the
  // story, each paragraph mark one; size() counts the last mark too.
  std::size_t size() const;
  // Paragraph index and offset into it of a position (clamped to the story).
  std::pair<std::size_t, std::size_t> locate(std::size_t position) const;
  std::size_t startOf(std::size_t paragraph) const;
  // The shown text of a span: paragraph marks as "\r", a merge field as its name in chevrons.
  std::string text(std::size_t start, std::size_t end) const;
  // The span selected; both equal the insertion point when nothing is selected.
  std::size_t selectionStart() const;
  std::size_t selectionEnd() const;
  // Selects from `anchor` to `active` (the end that moves); the insertion point goes to
  // `active`. Positions past the end are clamped.
  void select(std::size_t anchor, std::size_t active);
  void moveTo(std::size_t position) { select(position, position); }
  std::size_t anchor() const { return anchor_ ? *anchor_ : position(); }
  // Removes a span; the insertion point goes to its start. The last paragraph mark stays.
  void erase(std::size_t start, std::size_t end);
  // Replaces what is selected by `run` (a picture or a merge field) and selects nothing.
  void insertObject(Run run);
  // Where the text occurs in [from, to) searching from `at` (ends included when wrapping):
  // the span found, or nullopt. Pictures and fields never match.
  std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view needle,
                                                          const FindOptions& options,
                                                          std::size_t at, std::size_t from,
                                                          std::size_t to) const;

  // ---- Tables. The paragraphs from `first` to `last` become the rows of a new table, cells
  // split at `separator`; false (and nothing changes) when one of them already is in a table.
  bool convertToTable(std::size_t first, std::size_t last, char separator, int format);
  const std::vector<Table>& tables() const { return tables_; }
  void setAutoFit(std::size_t table, bool on) { tables_.at(table).autoFit = on; }

  // ---- Bookmarks: their spans follow the edits around them.
  const std::vector<Bookmark>& bookmarks() const { return bookmarks_; }
  // Adds or moves the bookmark of that name (names compare without regard to case).
  void setBookmark(std::string name, std::size_t start, std::size_t end);
  const Bookmark* bookmark(std::string_view name) const;

  // ---- Whole content, for readers and for merging: the insertion point goes to the start.
  void assign(std::vector<Paragraph> paragraphs, std::vector<Table> tables = {},
              std::vector<Bookmark> bookmarks = {});

 private:
  void insertRun(Run run);
  void adoptFormatAtCursor();
  void eraseSelection();
  void shiftBookmarks(std::size_t at, std::size_t inserted);
  Paragraphs paras_;
  std::size_t para_ = 0;
  std::size_t offset_ = 0;             // characters into paras_[para_]
  std::optional<std::size_t> anchor_;  // the other end of the selection, when there is one
  CharFormat format_;
  std::vector<Table> tables_;
  std::vector<Bookmark> bookmarks_;
};

struct PageSetup {
  int paperSize = 2;    // Letter: the default of a new document under locale 1033
  int orientation = 0;  // 0 portrait, 1 landscape
  double topMargin = 72, bottomMargin = 72, leftMargin = 72, rightMargin = 72;  // points
  // Width and height in twentieths of a point, as the orientation shows them.
  int widthTwips() const;
  int heightTwips() const;
  static bool knownPaperSize(int code);
  bool operator==(const PageSetup&) const = default;
};

enum class StoryId { Main, Header, Footer };

// The package a document was read from: its parts as they were, and where the model's stories
// came from, so that saving rebuilds only those and keeps every other part as it was.
struct PackageSource {
  std::vector<std::pair<std::string, std::string>> parts;  // name -> bytes, in stored order
  std::string mainPart;                                    // the main document part
  std::string headerPart, footerPart;  // the parts of the header and footer shown (empty: none)
  std::string headerRel, footerRel;    // their relationship ids from the main part
  std::string mainOpen, headerOpen, footerOpen;  // their root elements' start tags as written
  std::string bodySectPr;                        // the body's closing section properties as written
  PageSetup page;                                // the page set-up read from them
};

// A section's own header and footer.
struct SectionStories {
  Story header, footer;
};

struct Document {
  explicit Document(int number) : number(number) {}
  int number;  // DocumentN
  Story main, header, footer;
  // The header and footer of each section but the last, when sections have their own (a mail
  // merge gives each letter its own); the last section, or all when this is empty, shows
  // `header` and `footer`.
  std::vector<SectionStories> sections;
  PageSetup page;
  int viewType = 3;  // print layout
  StoryId seek = StoryId::Main;
  bool saved = false;
  // Where SaveAs last wrote it (empty until then) and what it held (docxContent), so that a
  // document not changed since is not written again.
  std::filesystem::path path;
  std::string savedContent;
  // The format number SaveAs last wrote it in, which Save writes again (0 under a name that
  // does not end in .doc is .docx).
  std::int64_t fileFormat = 0;
  // Opened read-only: Save refuses to write over its file; SaveAs to a new name clears it.
  bool readOnly = false;
  MailMerge merge;
  std::shared_ptr<const PackageSource> package;  // read from a file, or made on a template
  // The name the application shows: the file name once saved, else DocumentN.
  std::string name() const;
  Story& activeStory();
};

}  // namespace doc
