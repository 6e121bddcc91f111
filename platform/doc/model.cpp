#include "platform/doc/model.h"

#include <array>
#include <mutex>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>

#include "platform/doc/run_split.h"
#include "platform/doc/utf8.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc {

namespace {

// Every font name the program has met, each once. A handful in practice; they are never
// dropped, so that a format may point at its name for as long as the program runs.
const std::string* internFont(std::string_view name) {
  static std::mutex guard;
  static std::set<std::string, std::less<>> names;
  const std::lock_guard<std::mutex> lock(guard);
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  return &*it;
}

// Every character format the program has met, each once (see internFont).
struct FormatOrder {
  bool operator()(const CharFormat& a, const CharFormat& b) const {
    if (!(a.font == b.font)) return a.font.str() < b.font.str();
    return std::tie(a.halfPoints, a.bold, a.italic, a.underline, a.color) <
           std::tie(b.halfPoints, b.bold, b.italic, b.underline, b.color);
  }
};

const CharFormat* internFormat(const CharFormat& format) {
  // Runs come in long stretches of one format: most look-ups are the one before.
  thread_local const CharFormat* last = nullptr;
  if (last && *last == format) return last;
  static std::mutex guard;
  static std::set<CharFormat, FormatOrder> formats;
  const std::lock_guard<std::mutex> lock(guard);
  last = &*formats.insert(format).first;
  return last;
}

}  // namespace

SharedFormat::SharedFormat() {
  static const CharFormat* const plain = internFormat(CharFormat{});
  format_ = plain;
}
SharedFormat::SharedFormat(const CharFormat& format) : format_(internFormat(format)) {}

FontName::FontName() {
  static const std::string* const calibri = internFont("Calibri");
  name_ = calibri;
}
FontName::FontName(const char* name) : name_(internFont(name)) {}
FontName::FontName(const std::string& name) : name_(internFont(name)) {}
FontName::FontName(std::string_view name) : name_(internFont(name)) {}

std::ostream& operator<<(std::ostream& out, const FontName& name) {
  return out << name.str();
}

std::size_t Run::length() const {
  return kind == RunKind::Text ? utf8::chars(text) : 1;
}

std::size_t Paragraph::length() const {
  std::size_t n = 0;
  for (const Run& r : runs) n += r.length();
  return n;
}

std::string Paragraph::text() const {
  std::string out;
  for (const Run& r : runs) {
    switch (r.kind) {
      case RunKind::Text:
        out += text::fromUtf8(r.text);
        break;
      case RunKind::LineBreak:
        out += '\v';
        break;
      case RunKind::PageBreak:
        out += '\f';
        break;
      case RunKind::Picture:
        out += '\x01';
        break;
      case RunKind::Field:
        out += '\x13';
        break;
    }
  }
  return out;
}

std::size_t splitAt(Paragraph& p, std::size_t offset) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < p.runs.size(); ++i) {
    if (pos == offset) return i;
    const std::size_t len = p.runs[i].length();
    if (offset < pos + len) {
      Run tail = p.runs[i];
      const std::size_t cut = utf8::byteOf(p.runs[i].text, offset - pos);
      tail.text = p.runs[i].text.substr(cut);
      p.runs[i].text.resize(cut);
      p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    pos += len;
  }
  return p.runs.size();
}

Story::Story() : paras_(1) {}

void Story::insertRun(Run run) {
  eraseSelection();
  // Finding the position walks the story: typing a long document must not do that per run.
  if (!bookmarks_.empty()) shiftBookmarks(position(), run.length());
  Paragraph& p = paras_[para_];
  const std::size_t at = splitAt(p, offset_);
  const std::size_t len = run.length();
  if (at > 0 && run.kind == RunKind::Text && p.runs[at - 1].kind == RunKind::Text &&
      p.runs[at - 1].format == run.format) {
    p.runs[at - 1].text += run.text;
  } else {
    p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(at), std::move(run));
  }
  offset_ += len;
}

void Story::typeText(std::string_view ansi, bool pageBreaks) {
  std::size_t start = 0;
  auto flush = [&](std::size_t end) {
    if (end > start)
      insertRun(Run{RunKind::Text, format_, text::toUtf8(ansi.substr(start, end - start))});
  };
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    const char c = ansi[i];
    if (c != '\r' && c != '\n' && c != '\v' && c != '\f') continue;
    flush(i);
    start = i + 1;
    if (c == '\r') {
      endParagraph();
      if (i + 1 < ansi.size() && ansi[i + 1] == '\n') start = ++i + 1;
    } else if (c == '\n') {
      endParagraph();
    } else if (c == '\v') {
      insertRun(Run{RunKind::LineBreak, format_, {}});
    } else if (pageBreaks) {
      insertPageBreak();
    }
  }
  flush(ansi.size());
}

void Story::endParagraph() {
  eraseSelection();
  if (!bookmarks_.empty()) shiftBookmarks(position(), 1);
  Paragraph& p = paras_[para_];
  const std::size_t at = splitAt(p, offset_);
  Paragraph next;
  next.alignment = p.alignment;
  next.cell = p.cell;
  // The section ends where the old mark now is.
  next.sectionEnd = p.sectionEnd;
  p.sectionEnd = false;
  next.runs.assign(std::make_move_iterator(p.runs.begin() + static_cast<std::ptrdiff_t>(at)),
                   std::make_move_iterator(p.runs.end()));
  p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(at), p.runs.end());
  // The old mark travels with the text after the insertion point; the paragraph ended here
  // gets a mark in the typing format.
  next.mark = next.runs.empty() ? SharedFormat(format_) : p.mark;
  p.mark = format_;
  paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(para_) + 1, std::move(next));
  ++para_;
  offset_ = 0;
}

void Story::insertPageBreak() {
  insertRun(Run{RunKind::PageBreak, format_, {}});
  endParagraph();
}

std::size_t Story::home() {
  anchor_.reset();
  std::size_t moved = offset_;
  for (std::size_t i = 0; i < para_; ++i) moved += paras_[i].length() + 1;
  para_ = 0;
  offset_ = 0;
  adoptFormatAtCursor();
  return moved;
}

std::size_t Story::position() const {
  std::size_t at = offset_;
  for (std::size_t i = 0; i < para_; ++i) at += paras_[i].length() + 1;
  return at;
}

std::size_t Story::end() {
  anchor_.reset();
  const std::size_t from = position();
  para_ = paras_.size() - 1;
  offset_ = paras_[para_].length();
  adoptFormatAtCursor();
  return position() - from;
}

void Story::adoptFormatAtCursor() {
  const Paragraph& p = paras_[para_];
  if (p.runs.empty()) {
    format_ = p.mark;
    return;
  }
  // Typing continues in the format of the character before the insertion point, or of the
  // first one at the start of a paragraph.
  std::size_t pos = 0;
  for (const Run& r : p.runs) {
    pos += r.length();
    if (offset_ == 0 || pos >= offset_) {
      format_ = r.format;
      return;
    }
  }
  format_ = p.runs.back().format;
}

namespace {

struct Paper {
  int code;
  int width;  // twips, portrait
  int height;
};

constexpr std::array<Paper, 12> kPapers{{
    {0, 14400, 20160},   // 10 x 14 in
    {1, 15840, 24480},   // 11 x 17 in
    {2, 12240, 15840},   // Letter
    {3, 12240, 15840},   // Letter small
    {4, 12240, 20160},   // Legal
    {5, 10440, 15120},   // Executive
    {6, 16838, 23811},   // A3
    {7, 11906, 16838},   // A4
    {8, 11906, 16838},   // A4 small
    {9, 8391, 11906},    // A5
    {10, 14570, 20636},  // B4
    {11, 10318, 14570},  // B5
}};

const Paper& paperOf(int code) {
  for (const Paper& p : kPapers)
    if (p.code == code) return p;
  return kPapers[2];
}

}  // namespace

bool PageSetup::knownPaperSize(int code) {
  for (const Paper& p : kPapers)
    if (p.code == code) return true;
  return false;
}

int PageSetup::widthTwips() const {
  const Paper& p = paperOf(paperSize);
  return orientation == 1 ? p.height : p.width;
}

int PageSetup::heightTwips() const {
  const Paper& p = paperOf(paperSize);
  return orientation == 1 ? p.width : p.height;
}

Story& Document::activeStory() {
  switch (seek) {
    case StoryId::Header:
      return header;
    case StoryId::Footer:
      return footer;
    case StoryId::Main:
      break;
  }
  return main;
}

}  // namespace doc

namespace doc {

std::string Document::name() const {
  if (!path.empty()) return path.filename().string();
  return "Document" + text::numberText(number);
}

}  // namespace doc
