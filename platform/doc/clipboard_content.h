#pragma once
// The formatted text Selection.Copy and Selection.Cut keep for Selection.Paste. It stays inside
// the server: the desktop's clipboard is never reached.
#include <cstddef>
#include <vector>

#include "platform/doc/model.h"

namespace doc {

// Paragraphs of runs; each but the last ends in its paragraph mark (alignment and mark format
// kept), the last is the text after the last mark copied, if any.
struct ClipContent {
  std::vector<Paragraph> pieces;
};

// The span [start, end) of the story, formats, pictures, fields and breaks included. Table
// cells come as plain paragraphs; bookmarks are not taken.
ClipContent copySpan(const Story& story, std::size_t start, std::size_t end);
// Replaces the selection by the content; the insertion point ends after it. A pasted paragraph
// mark brings its alignment to the paragraph it ends. Page breaks are dropped where
// `pageBreaks` is false (headers and footers).
void pasteContent(Story& story, const ClipContent& content, bool pageBreaks);

}  // namespace doc
