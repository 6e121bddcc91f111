// Addressing a story by character position: the selection, erasing, searching, bookmarks.
#include <algorithm>

#include "platform/doc/model.h"
#include "platform/doc/run_split.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

// Letters (Windows-1252 ones included) and digits: what a whole word is made of.
bool wordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  if (u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F)
    return true;
  return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

// Removes the characters [from, to) of one paragraph.
void eraseInParagraph(Paragraph& p, std::size_t from, std::size_t to) {
  if (from >= to) return;
  // Splitting at both ends puts run boundaries exactly at `from` and `to`. Splitting at `to` only
  // adds runs at or after `first`, so `first` still points to the first run to remove.
  const std::size_t first = splitAt(p, from);
  const std::size_t last = splitAt(p, to);
  p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(first),
               p.runs.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace

std::size_t Story::size() const {
  std::size_t n = 0;
  // Each paragraph counts its characters plus one for its mark, so a story holding one empty
  // paragraph has size 1. Positions run from 0 to size() - 1, the last one being the final mark.
  for (const Paragraph& p : paras_) n += p.length() + 1;
  return n;
}

std::size_t Story::startOf(std::size_t paragraph) const {
  std::size_t at = 0;
  for (std::size_t i = 0; i < paragraph && i < paras_.size(); ++i) at += paras_[i].length() + 1;
  return at;
}

// A position on a paragraph's mark maps to that paragraph's length, and a position past the story
// maps to the end of the last paragraph. With paragraphs "ab" and "c": 2 gives (0,2), 3 gives
// (1,0), and 4 or more gives (1,1). At least one paragraph must exist.
std::pair<std::size_t, std::size_t> Story::locate(std::size_t position) const {
  std::size_t at = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    const std::size_t len = paras_[i].length();
    if (position <= at + len) return {i, position - at};
    at += len + 1;
  }
  return {paras_.size() - 1, paras_.back().length()};
}

// Text runs count one position per character after conversion from UTF-8. Every other run counts
// one position, and each paragraph mark one more, emitted as '\r'. A field takes one position but
// emits its whole text between two delimiter bytes.
std::string Story::text(std::size_t start, std::size_t end) const {
  std::string out;
  std::size_t at = 0;
  auto inside = [&](std::size_t pos) { return pos >= start && pos < end; };
  for (const Paragraph& p : paras_) {
    for (const Run& r : p.runs) {
      if (r.kind == RunKind::Text) {
        for (char c : text::fromUtf8(r.text)) {
          if (inside(at)) out += c;
          ++at;
        }
        continue;
      }
      if (inside(at)) {
        switch (r.kind) {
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
            out += "\xAB" + text::fromUtf8(r.text) + "\xBB";
            break;
          case RunKind::Text:
            break;
        }
      }
      ++at;
    }
    if (inside(at)) out += '\r';
    ++at;
  }
  return out;
}

std::size_t Story::selectionStart() const {
  return std::min(anchor(), position());
}

std::size_t Story::selectionEnd() const {
  return std::max(anchor(), position());
}

void Story::select(std::size_t anchor, std::size_t active) {
  // The last paragraph mark is never selected.
  const std::size_t last = size() - 1;
  // Both ends are clamped to the last position. The cursor goes to `active`, and an anchor is kept
  // only when the ends differ, so equal ends leave a plain insertion point.
  anchor = std::min(anchor, last);
  active = std::min(active, last);
  const auto [para, offset] = locate(active);
  para_ = para;
  offset_ = offset;
  anchor_ = anchor == active ? std::nullopt : std::optional<std::size_t>(anchor);
  adoptFormatAtCursor();
}

void Story::erase(std::size_t start, std::size_t end) {
  // The final mark can never be erased, and `start` is kept from passing `end`.
  end = std::min(end, size() - 1);
  start = std::min(start, end);
  anchor_.reset();
  if (start < end) {
    const auto [p1, o1] = locate(start);
    const auto [p2, o2] = locate(end);
    if (p1 == p2) {
      eraseInParagraph(paras_[p1], o1, o2);
    } else {
      Paragraph& first = paras_[p1];
      Paragraph& second = paras_[p2];
      eraseInParagraph(first, o1, first.length());
      eraseInParagraph(second, 0, o2);
      // The marks in between go, and with them the first one: the joined paragraph keeps the
      // mark of the second.
      std::vector<Run> joined = std::move(first.runs);
      joined.insert(joined.end(), std::make_move_iterator(second.runs.begin()),
                    std::make_move_iterator(second.runs.end()));
      second.runs = std::move(joined);
      // The paragraphs from p1 up to p2 are removed, leaving the one at p1 with the joined runs.
      paras_.erase(paras_.begin() + static_cast<std::ptrdiff_t>(p1),
                   paras_.begin() + static_cast<std::ptrdiff_t>(p2));
    }
    const std::size_t gone = end - start;
    // Positions before the erased span stay, positions at or past its end move back, and positions
    // inside it collapse to `start`. Erasing [5,8) turns a bookmark 3..10 into 3..7, and 6..7 into
    // 5..5.
    auto map = [&](std::size_t x) { return x <= start ? x : (x >= end ? x - gone : start); };
    for (Bookmark& b : bookmarks_) {
      b.start = map(b.start);
      b.end = map(b.end);
    }
  }
  // The cursor ends at `start` even when nothing was erased, and takes the format found there.
  const auto [para, offset] = locate(start);
  para_ = para;
  offset_ = offset;
  adoptFormatAtCursor();
}

void Story::eraseSelection() {
  // Without an anchor there is only an insertion point, and nothing is erased.
  if (!anchor_) return;
  const std::size_t from = selectionStart(), to = selectionEnd();
  erase(from, to);
}

void Story::shiftBookmarks(std::size_t at, std::size_t inserted) {
  for (Bookmark& b : bookmarks_) {
    // Text typed into an empty bookmark, or at its end, becomes part of it.
    if (at < b.start || (at == b.start && b.start != b.end)) b.start += inserted;
    // Example: with 2 characters typed, a bookmark [4,6) becomes [6,8) if they go at 4, and [4,8)
    // if they go at 6. An empty bookmark [4,4) becomes [4,6).
    if (at <= b.end) b.end += inserted;
  }
}

void Story::insertObject(Run run) {
  insertRun(std::move(run));
}

std::optional<std::pair<std::size_t, std::size_t>> Story::find(std::string_view needle,
                                                               const FindOptions& options,
                                                               std::size_t at, std::size_t from,
                                                               std::size_t to) const {
  std::string hay;
  // The searched text is each paragraph's text followed by '\r'. `to` is clamped to that text,
  // `from` to `to`, and `at` to [from, to]. An empty needle, or one longer than the range, finds
  // nothing.
  for (const Paragraph& p : paras_) hay += p.text() + '\r';
  to = std::min(to, hay.size());
  from = std::min(from, to);
  at = std::clamp(at, from, to);
  if (needle.empty() || needle.size() > to - from) return std::nullopt;
  std::string key(needle);
  if (!options.matchCase) {
    // Without matchCase, both strings are uppercased so they compare without regard to case.
    hay = text::upper(hay);
    key = text::upper(key);
  }
  auto matchesAt = [&](std::size_t i) {
    if (hay.compare(i, key.size(), key) != 0) return false;
    if (!options.wholeWord) return true;
    // The text's start and end count as word boundaries.
    const bool before = i > 0 && wordChar(hay[i - 1]);
    const bool after = i + key.size() < hay.size() && wordChar(hay[i + key.size()]);
    return !before && !after;
  };
  // First hit starting in [lo, hi] and ending by `to`, searching forward or backward.
  auto scan = [&](std::size_t lo, std::size_t endLimit,
                  bool forward) -> std::optional<std::pair<std::size_t, std::size_t>> {
    if (endLimit < lo + key.size()) return std::nullopt;
    const std::size_t hi = endLimit - key.size();
    if (forward) {
      for (std::size_t i = lo; i <= hi; ++i)
        if (matchesAt(i)) return std::pair{i, i + key.size()};
    } else {
      // Counts down from hi to lo, both included, so the hit nearest `endLimit` is found first.
      for (std::size_t i = hi + 1; i-- > lo;)
        if (matchesAt(i)) return std::pair{i, i + key.size()};
    }
    return std::nullopt;
  };
  if (options.forward) {
    if (auto hit = scan(at, to, true)) return hit;
    // Wrapping forward finds hits that start before `at`, the ones the first scan could not reach.
    // With `at` 10 and a 3-character key, starts 0 to 9 are tried.
    if (options.wrap) return scan(from, std::min(to, at + key.size() - 1), true);
    return std::nullopt;
  }
  if (auto hit = scan(from, at, false)) return hit;
  if (options.wrap && at + 1 < to)
    return scan(at + 1 > key.size() ? at + 1 - key.size() : from, to, false);
  return std::nullopt;
}

void Story::setBookmark(std::string name, std::size_t start, std::size_t end) {
  const std::size_t limit = size();
  // Both ends are clamped to the story, with `end` never before `start`. A name that matches
  // regardless of case moves the existing bookmark instead of adding a second one.
  start = std::min(start, limit);
  end = std::clamp(end, start, limit);
  for (Bookmark& b : bookmarks_) {
    if (text::upper(b.name) == text::upper(name)) {
      b.start = start;
      b.end = end;
      return;
    }
  }
  bookmarks_.push_back(Bookmark{std::move(name), start, end});
}

// Names are compared regardless of case, and the first match is answered.
const Bookmark* Story::bookmark(std::string_view name) const {
  const std::string wanted = text::upper(name);
  for (const Bookmark& b : bookmarks_)
    if (text::upper(b.name) == wanted) return &b;
  return nullptr;
}

void Story::assign(std::vector<Paragraph> paragraphs, std::vector<Table> tables,
                   std::vector<Bookmark> bookmarks) {
  paras_.assign(std::make_move_iterator(paragraphs.begin()),
                std::make_move_iterator(paragraphs.end()));
  // The story always keeps at least one paragraph; locate and the size() - 1 clamps rely on this.
  if (paras_.empty()) paras_.emplace_back();
  tables_ = std::move(tables);
  bookmarks_ = std::move(bookmarks);
  para_ = 0;
  offset_ = 0;
  anchor_.reset();
  adoptFormatAtCursor();
}

bool Story::convertToTable(std::size_t first, std::size_t last, char separator, int format) {
  // Nothing changes when the range is out of bounds or any paragraph in it is already in a cell.
  if (first > last || last >= paras_.size()) return false;
  for (std::size_t i = first; i <= last; ++i)
    if (paras_[i].cell) return false;
  const std::size_t table = tables_.size();
  std::vector<std::vector<Paragraph>> rows;
  std::size_t columns = 1;
  for (std::size_t i = first; i <= last; ++i) {
    const Paragraph& source = paras_[i];
    std::vector<Paragraph> cells(1);
    auto fresh = [&] {
      Paragraph p;
      p.alignment = source.alignment;
      p.mark = source.mark;
      return p;
    };
    cells[0] = fresh();
    for (const Run& r : source.runs) {
      if (r.kind != RunKind::Text) {
        cells.back().runs.push_back(r);
        continue;
      }
      // The separator byte is passed through toUtf8 before it is searched for in the run's text.
      const std::string mark = text::toUtf8(std::string_view(&separator, 1));
      std::size_t start = 0;
      for (;;) {
        const std::size_t cut = r.text.find(mark, start);
        Run piece = r;
        piece.text = r.text.substr(start, cut == std::string::npos ? cut : cut - start);
        // Empty pieces are dropped. Each separator starts a new cell paragraph with the source
        // paragraph's alignment and mark, and non-text runs stay in the current cell.
        if (!piece.text.empty()) cells.back().runs.push_back(std::move(piece));
        if (cut == std::string::npos) break;
        cells.push_back(fresh());
        start = cut + mark.size();
      }
    }
    // The table is as wide as its widest row. Lines "a,b,c" and "d" give 3 columns, and the second
    // row gets 2 empty cells.
    columns = std::max(columns, cells.size());
    rows.push_back(std::move(cells));
  }
  // Short rows are filled with empty cells, each adding its own mark.
  std::vector<Paragraph> out;
  // A separator and the cell mark that replaces it each take one position, so existing text keeps
  // its positions. Only padding cells add positions, and each shifts the bookmarks at or after its
  // place by one.
  std::size_t at = startOf(first);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<Paragraph>& cells = rows[r];
    for (const Paragraph& c : cells) at += c.length() + 1;
    while (cells.size() < columns) {
      Paragraph pad;
      pad.mark = cells.back().mark;
      pad.alignment = cells.back().alignment;
      shiftBookmarks(at, 1);
      cells.push_back(std::move(pad));
      ++at;
    }
    for (std::size_t c = 0; c < cells.size(); ++c) {
      cells[c].cell = CellRef{static_cast<std::uint32_t>(table), static_cast<std::uint32_t>(r),
                              static_cast<std::uint32_t>(c)};
      out.push_back(std::move(cells[c]));
    }
  }
  // Checked before the erase, while `last` still indexes the original paragraphs.
  const bool endsStory = last + 1 == paras_.size();
  paras_.erase(paras_.begin() + static_cast<std::ptrdiff_t>(first),
               paras_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  const std::size_t count = out.size();
  paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(first),
                std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
  // A story never ends inside a table: an empty paragraph follows it.
  if (endsStory) {
    Paragraph after;
    after.mark = paras_[first + count - 1].mark;
    paras_.push_back(std::move(after));
  }
  tables_.push_back(Table{format, false});
  // The new table is selected.
  select(startOf(first), startOf(first + count));
  return true;
}

}  // namespace doc
