#pragma once
// The document model behind the word-processor server: three stories (main text, primary
// header, primary footer), each a list of paragraphs made of formatted runs, and one section
// with its page set-up. Texts are Windows-1252 bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doc {

struct CharFormat {
  std::string font = "Calibri";
  int halfPoints = 22;
  bool bold = false;
  bool italic = false;
  int underline = 0;  // the word processor's underline style number; 0 is none
  // RGB with red in the low byte; nullopt is the automatic colour.
  std::optional<std::uint32_t> color;
  bool operator==(const CharFormat&) const = default;
};

enum class RunKind { Text, LineBreak, PageBreak };

struct Run {
  RunKind kind = RunKind::Text;
  CharFormat format;
  std::string text;  // Text runs only
  std::size_t length() const { return kind == RunKind::Text ? text.size() : 1; }
};

// Paragraph alignment numbers as the automation interface sends them.
enum Alignment : int { kLeft = 0, kCenter = 1, kRight = 2, kJustify = 3, kDistribute = 4 };

struct Paragraph {
  int alignment = kLeft;
  CharFormat mark;  // formatting of the paragraph mark (sets the height of an empty line)
  std::vector<Run> runs;
  std::size_t length() const;
  // The typed text; a line break reads as "\v", a page break as "\f".
  std::string text() const;
};

// One story with its insertion point and the character format that typing will use.
class Story {
 public:
  Story();
  const std::vector<Paragraph>& paragraphs() const { return paras_; }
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

 private:
  void insertRun(Run run);
  void adoptFormatAtCursor();
  std::vector<Paragraph> paras_;
  std::size_t para_ = 0;
  std::size_t offset_ = 0;  // characters into paras_[para_]
  CharFormat format_;
};

struct PageSetup {
  int paperSize = 2;    // Letter: the default of a new document under locale 1033
  int orientation = 0;  // 0 portrait, 1 landscape
  double topMargin = 72, bottomMargin = 72, leftMargin = 72, rightMargin = 72;  // points
  // Width and height in twentieths of a point, as the orientation shows them.
  int widthTwips() const;
  int heightTwips() const;
  static bool knownPaperSize(int code);
};

enum class StoryId { Main, Header, Footer };

struct Document {
  explicit Document(int number) : number(number) {}
  int number;  // DocumentN
  Story main, header, footer;
  PageSetup page;
  int viewType = 3;  // print layout
  StoryId seek = StoryId::Main;
  bool saved = false;
  // Where SaveAs last wrote it (empty until then) and what it held (docxContent), so that a
  // document not changed since is not written again.
  std::filesystem::path path;
  std::string savedContent;
  // The name the application shows: the file name once saved, else DocumentN.
  std::string name() const;
  Story& activeStory();
};

}  // namespace doc
