/*
 * Copies a span of a story into paragraph pieces, and replays such pieces into a story at the
 * selection. copySpan cuts runs at the span's ends and keeps each paragraph's alignment and mark
 * format. pasteContent inserts the pieces run by run, closes every piece but the last with a
 * paragraph mark, and then restores the typing format.
 */
#include "platform/doc/clipboard_content.h"

#include <algorithm>

namespace doc {

namespace {

// The runs of [from, to) of a paragraph, text runs cut at the ends.
std::vector<Run> runsBetween(const Paragraph& p, std::size_t from, std::size_t to) {
  // Non-text runs are kept whole when they overlap. For example, with runs "abc", a picture of
  // length 1 and "de", the range 2 to 5 gives "c", the picture and "d".
  std::vector<Run> out;
  std::size_t at = 0;
  for (const Run& r : p.runs) {
    const std::size_t len = r.length();
    const std::size_t lo = std::max(from, at), hi = std::min(to, at + len);
    if (lo < hi) {
      Run piece = r;
      if (r.kind == RunKind::Text) piece.text = r.text.substr(lo - at, hi - lo);
      out.push_back(std::move(piece));
    }
    at += len;
  }
  return out;
}

}  // namespace

ClipContent copySpan(const Story& story, std::size_t start, std::size_t end) {
  ClipContent clip;
  // The story's final mark is never copied, and an empty or reversed span gives no pieces.
  end = std::min(end, story.size() - 1);  // the last mark is never taken
  if (start >= end) return clip;
  const auto [first, firstOffset] = story.locate(start);
  const auto [last, lastOffset] = story.locate(end);
  // One piece is made per paragraph touched. The last piece holds only the text before end in its
  // paragraph and may be empty.
  for (std::size_t i = first; i <= last; ++i) {
    const Paragraph& source = story.paragraphs()[i];
    Paragraph piece;
    piece.alignment = source.alignment;
    piece.mark = source.mark;
    piece.runs =
        runsBetween(source, i == first ? firstOffset : 0, i == last ? lastOffset : source.length());
    clip.pieces.push_back(std::move(piece));
  }
  return clip;
}

void pasteContent(Story& story, const ClipContent& content, bool pageBreaks) {
  if (story.selectionStart() != story.selectionEnd())
    story.erase(story.selectionStart(), story.selectionEnd());
  // The typing format and alignment are saved first, so the text typed after the paste looks as it
  // did before it.
  const CharFormat typing = story.format();
  const int alignment = story.alignment();
  for (std::size_t i = 0; i < content.pieces.size(); ++i) {
    const Paragraph& piece = content.pieces[i];
    const bool lastPiece = i + 1 == content.pieces.size();
    for (std::size_t r = 0; r < piece.runs.size(); ++r) {
      const Run& run = piece.runs[r];
      if (run.kind == RunKind::PageBreak) {
        if (!pageBreaks) continue;
        // A page break ends its paragraph: one copied without the mark after it gets one.
        if (lastPiece && r + 1 == piece.runs.size()) {
          story.changeFormat([&](CharFormat& f) { f = run.format; });
          story.insertPageBreak();
          continue;
        }
      }
      story.insertObject(run);
    }
    // The last piece gets no paragraph mark, so its text joins the paragraph at the insertion
    // point.
    if (lastPiece) break;
    story.setAlignment(piece.alignment);
    story.changeFormat([&](CharFormat& f) { f = piece.mark; });
    story.endParagraph();
    // The new paragraph goes back to the paste point's alignment, while the mark just ended keeps
    // the pasted one.
    story.setAlignment(alignment);
  }
  story.changeFormat([&](CharFormat& f) { f = typing; });
}

}  // namespace doc
