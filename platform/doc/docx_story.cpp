// The paragraphs and runs of a story, shared by the body, the header and the footer.
#include <algorithm>
#include <cmath>

#include "platform/doc/docx_xml.h"
#include "platform/doc/utf8.h"

namespace doc::docx {

namespace {

// The cache holds up to this many run-property strings; once it is full, entries are replaced in
// turn.
constexpr std::size_t kCachedFormats = 16;

// "a\tb" gives <w:t>a</w:t><w:tab/><w:t>b</w:t>; empty pieces are left out, so "\t\t" gives just
// two tabs. xml:space keeps leading and trailing blanks.
void writeText(std::string& out, std::string_view utf8) {
  // A tab is an element of its own between the text pieces.
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = utf8.find('\t', start);
    const std::string_view piece =
        utf8.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (!piece.empty()) {
      out += "<w:t xml:space=\"preserve\">";
      appendUtf8(out, piece);
      out += "</w:t>";
    }
    if (tab == std::string_view::npos) break;
    out += "<w:tab/>";
    start = tab + 1;
  }
}

// Left and unknown alignments give nullptr, which callers read as no <w:jc> (or "left" where one
// is needed).
const char* justification(int alignment) {
  switch (alignment) {
    case kCenter:
      return "center";
    case kRight:
      return "right";
    case kJustify:
      return "both";
    case kDistribute:
      return "distribute";
    default:
      return nullptr;
  }
}

}  // namespace

// columnChars_[table][column] ends up as the longest paragraph length in that column, used for
// autofit widths. Each bookmark then adds a start event and an end event sharing one sequential
// id.
StoryWriter::StoryWriter(CharFormat base, StoryLinks links)
    : base_(std::move(base)), links_(std::move(links)) {
  if (!links_.story) return;
  for (const Paragraph& p : links_.story->paragraphs()) {
    if (!p.cell) continue;
    if (columnChars_.size() <= p.cell->table) columnChars_.resize(p.cell->table + 1);
    std::vector<std::size_t>& widths = columnChars_[p.cell->table];
    if (widths.size() <= p.cell->column) widths.resize(p.cell->column + 1);
    widths[p.cell->column] = std::max(widths[p.cell->column], p.length());
  }
  std::size_t id = 0;
  for (const Bookmark& b : links_.story->bookmarks()) {
    events_.push_back({b.start, false, id, b.name});
    events_.push_back({b.end, true, id, {}});
    ++id;
  }
  // In position order; at one position, ends first, except an empty bookmark's own end.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
    if (a.position != b.position) return a.position < b.position;
    if (a.id == b.id) return !a.end && b.end;
    return a.end && !b.end;
  });
}

// Linear search, by equality, of at most 16 entries. When full, slots are overwritten from 0
// onward. The reference returned may be moved or replaced by the next call, so it is used at once.
const std::string& StoryWriter::properties(const CharFormat& f) {
  for (const auto& [format, xml] : cache_)
    if (format == f) return xml;
  std::pair<CharFormat, std::string> entry{f, runProperties(f)};
  if (cache_.size() < kCachedFormats) return cache_.emplace_back(std::move(entry)).second;
  std::pair<CharFormat, std::string>& slot = cache_[nextSlot_];
  nextSlot_ = (nextSlot_ + 1) % kCachedFormats;
  slot = std::move(entry);
  return slot.second;
}

// Writes each pending event up to upTo. nextEvent_ only moves forward, so each event is written
// once and positions must be passed in rising order.
void StoryWriter::events(std::string& out, std::size_t upTo) {
  for (; nextEvent_ < events_.size() && events_[nextEvent_].position <= upTo; ++nextEvent_) {
    const Event& e = events_[nextEvent_];
    if (e.end) {
      out.append("<w:bookmarkEnd w:id=\"").append(num(static_cast<long>(e.id))).append("\"/>");
    } else {
      out.append("<w:bookmarkStart w:id=\"").append(num(static_cast<long>(e.id)));
      out += "\" w:name=\"";
      appendText(out, e.name);
      out += "\"/>";
    }
  }
}

void StoryWriter::closeTable(std::string& out) {
  if (!cell_) return;
  out += "</w:tc></w:tr></w:tbl>";
  cell_.reset();
}

// The same cell writes nothing. Leaving tables, or moving to another table, closes the open one. A
// new row closes the cell and row; the same row closes just the cell.
void StoryWriter::openCells(std::string& out, const std::optional<CellRef>& cell) {
  if (cell_ && cell && cell_->table == cell->table && cell_->row == cell->row &&
      cell_->column == cell->column)
    return;
  if (cell_ && (!cell || cell_->table != cell->table)) closeTable(out);
  if (!cell) return;
  const std::size_t table = cell->table;
  const std::vector<std::size_t> none;
  const std::vector<std::size_t>& chars = table < columnChars_.size() ? columnChars_[table] : none;
  const bool autoFit = links_.story && table < links_.story->tables().size() &&
                       links_.story->tables()[table].autoFit;
  const bool borders = !links_.story || table >= links_.story->tables().size() ||
                       links_.story->tables()[table].format != 0;
  // Columns share the width between the margins: equally, or by their contents when they fit
  // them (about 120 twips a character, and some room around).
  long textWidth = 9360;
  if (links_.document) {
    const PageSetup& page = links_.document->page;
    textWidth = page.widthTwips() - std::lround((page.leftMargin + page.rightMargin) * 20);
  }
  const std::size_t columns = std::max<std::size_t>(chars.size(), 1);
  std::vector<long> widths(columns, textWidth / static_cast<long>(columns));
  if (autoFit) {
    long total = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      widths[c] = 120 * static_cast<long>(c < chars.size() ? chars[c] : 0) + 360;
      total += widths[c];
    }
    if (total > textWidth)
      for (long& w : widths) w = w * textWidth / total;
  }
  const TableSource* source =
      links_.package && links_.story && table < links_.story->tables().size()
          ? links_.story->tables()[table].source.get()
          : nullptr;
  // A table read from a file takes its tblPr, grid, row heads and cell properties from its source,
  // and the computed widths are not used.
  if (source) {
    // A table read from a file keeps its own properties, rows and cells.
    const TableSource::Row* row =
        cell->row < source->rows.size() ? &source->rows[cell->row] : nullptr;
    if (!cell_) {
      out.append("<w:tbl>").append(source->tblPr).append(source->tblGrid).append("<w:tr>");
      if (row) out += row->head;
    } else if (cell_->row != cell->row) {
      out += "</w:tc></w:tr><w:tr>";
      if (row) out += row->head;
    } else {
      out += "</w:tc>";
    }
    out += "<w:tc>";
    if (row && cell->column < row->cells.size()) out += row->cells[cell->column];
    cell_ = cell;
    return;
  }
  if (!cell_) {
    out += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>";
    if (borders) {
      out += "<w:tblBorders>";
      for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        out.append("<w:").append(side).append(
            " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>");
      out += "</w:tblBorders>";
    }
    out += autoFit ? "<w:tblLayout w:type=\"autofit\"/>" : "<w:tblLayout w:type=\"fixed\"/>";
    out += "<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>";
    for (long w : widths) out.append("<w:gridCol w:w=\"").append(num(w)).append("\"/>");
    out += "</w:tblGrid><w:tr>";
  } else if (cell_->row != cell->row) {
    out += "</w:tc></w:tr><w:tr>";
  } else {
    out += "</w:tc>";
  }
  // A column past the known widths takes the last width.
  const long width = cell->column < widths.size() ? widths[cell->column] : widths.back();
  out.append("<w:tc><w:tcPr><w:tcW w:w=\"").append(num(width)).append("\" w:type=\"dxa\"/>");
  out += "</w:tcPr>";
  cell_ = cell;
}

// Text and breaks are written here. Fields are written by paragraph, so a Field run falls through
// and writes nothing.
void StoryWriter::run(std::string& out, const Run& r) {
  switch (r.kind) {
    case RunKind::Text:
      writeText(out, r.text);
      return;
    case RunKind::LineBreak:
      out += "<w:br/>";
      return;
    case RunKind::PageBreak:
      out += "<w:br w:type=\"page\"/>";
      return;
    case RunKind::Picture:
    case RunKind::Field:
      break;
  }
  if (r.kind != RunKind::Picture) return;
  std::string rel;
  // Matched by pointer identity against the pictures given to the writer. A picture without a
  // relationship writes nothing. Drawing ids count up from firstDrawingId, one for each picture
  // written.
  for (const auto& [picture, id] : links_.pictures)
    if (picture == r.picture.get()) rel = id;
  if (rel.empty()) return;
  const std::string id = num(links_.firstDrawingId + drawing_++);
  const std::string cx = num(static_cast<long>(r.picture->widthEmu));
  const std::string cy = num(static_cast<long>(r.picture->heightEmu));
  out +=
      "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">";
  out.append("<wp:extent cx=\"").append(cx).append("\" cy=\"").append(cy).append("\"/>");
  out.append("<wp:docPr id=\"").append(id).append("\" name=\"Picture ").append(id).append("\"/>");
  out +=
      "<wp:cNvGraphicFramePr><a:graphicFrameLocks "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
      "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:nvPicPr>";
  out.append("<pic:cNvPr id=\"").append(id).append("\" name=\"Picture ").append(id).append("\"/>");
  out += "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>";
  out.append("<a:blip r:embed=\"").append(rel).append("\"/>");
  out +=
      "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
      "<a:off x=\"0\" y=\"0\"/>";
  out.append("<a:ext cx=\"").append(cx).append("\" cy=\"").append(cy).append("\"/>");
  out +=
      "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
      "</a:graphicData></a:graphic></wp:inline></w:drawing>";
}

namespace {

// Pictures are compared by pointer, not by content.
bool sameRun(const Run& a, const Run& b) {
  return a.kind == b.kind && a.format == b.format && a.text == b.text && a.picture == b.picture;
}

// The paragraph is as its file held it.
bool asRead(const Paragraph& p) {
  const ParagraphSource* s = p.source.get();
  if (!s || s->xml.empty() || p.alignment != s->alignment || !(p.mark == s->mark) ||
      p.sectionEnd != s->sectionEnd || p.runs.size() != s->runs.size())
    return false;
  for (std::size_t i = 0; i < p.runs.size(); ++i)
    if (!sameRun(p.runs[i], s->runs[i])) return false;
  return true;
}

}  // namespace

// A bookmark boundary exactly at start is fine, since it is written before the paragraph. One
// after start, up to and including end (the mark), forbids writing the paragraph whole. For start
// 10 and length 5, a boundary at 10 is fine, while one at 12 or 15 is not.
bool writtenWhole(const Paragraph& p, std::size_t start, const Story& story) {
  if (!asRead(p)) return false;
  const std::size_t end = start + p.length();
  for (const Bookmark& b : story.bookmarks())
    if ((b.start > start && b.start <= end) || (b.end > start && b.end <= end)) return false;
  return true;
}

const std::string& StoryWriter::propertiesOf(const Run& r) {
  // Properties read from a file stay while the run keeps the format they gave (in a package
  // of that file, whose styles and prefixes they refer to).
  if (links_.package && r.source && r.format == r.source->format) return r.source->rPr;
  return properties(r.format);
}

void StoryWriter::paragraphProperties(std::string& out, const Paragraph& para, bool section) {
  std::string sect;
  if (section) {
    const ParagraphSource* s = para.source.get();
    // The section XML read from the file is reused only within a package when no section
    // references are given; otherwise sectionXml builds it for the section_-th section.
    sect = links_.package && s && s->sectionEnd && links_.sectionRefs.empty()
               ? s->sectPr
               : sectionXml(links_, section_);
    ++section_;
  }
  // Built in the order pPrHead, jc, pPrTail, mark properties, section, pPrChange. The read jc and
  // mark are kept while unchanged; otherwise the model's own are written.
  if (const ParagraphSource* s = links_.package ? para.source.get() : nullptr) {
    // The properties the model does not interpret are kept; its own are written over them.
    std::string pPr = s->pPrHead;
    if (para.alignment == s->alignment) {
      pPr += s->jc;
    } else {
      const char* jc = justification(para.alignment);
      pPr.append("<w:jc w:val=\"").append(jc ? jc : "left").append("\"/>");
    }
    pPr += s->pPrTail;
    pPr += para.mark == s->mark ? s->markRPr : properties(para.mark);
    pPr += sect;
    pPr += s->pPrChange;
    if (!pPr.empty()) out.append("<w:pPr>").append(pPr).append("</w:pPr>");
    return;
  }
  const char* jc = justification(para.alignment);
  // The mark of most paragraphs is in the document's base format and needs no properties; the
  // styles of a document read from a file are its own, so there every mark says its format.
  const bool ownMark = links_.package || !(para.mark == base_);
  if (jc || ownMark || section) {
    out += "<w:pPr>";
    if (jc) out.append("<w:jc w:val=\"").append(jc).append("\"/>");
    if (ownMark) out += properties(para.mark);
    out += sect;
    out += "</w:pPr>";
  }
}

void StoryWriter::paragraph(std::string& out, const Paragraph& para) {
  openCells(out, para.cell);
  // A section can only end outside tables.
  const bool section = para.sectionEnd && !para.cell && links_.sections && links_.document;
  const std::size_t length = para.length();
  // An unchanged paragraph is written as its stored XML. It still counts its section and its
  // length plus one for the mark.
  if (links_.package && links_.story && writtenWhole(para, position_, *links_.story)) {
    // Bookmarks at its start stand before it; none is inside.
    events(out, position_);
    out += para.source->xml;
    if (section) ++section_;
    position_ += length + 1;
    return;
  }
  out += "<w:p>";
  paragraphProperties(out, para, section);
  events(out, position_);
  for (const Run& r : para.runs) {
    const std::size_t end = position_ + r.length();
    // Example: a text run "Hello" at position 20 with a bookmark event at 22 gives cut 2, so "He"
    // is written, then the event, then "llo" below. byteOf turns character offsets into UTF-8 byte
    // offsets. An event exactly at the run's end is left for the events call after the run.
    std::size_t from = 0;  // characters into a text run, split where a bookmark falls inside it
    while (r.kind == RunKind::Text && nextEvent_ < events_.size() &&
           events_[nextEvent_].position < end) {
      const std::size_t cut = events_[nextEvent_].position - position_;
      if (cut > from) {
        const std::size_t a = utf8::byteOf(r.text, from), b = utf8::byteOf(r.text, cut);
        out += "<w:r>";
        out += propertiesOf(r);
        writeText(out, std::string_view(r.text).substr(a, b - a));
        out += "</w:r>";
      }
      events(out, position_ + cut);
      from = cut;
    }
    // Quotes are removed from the name, which is quoted in the instruction when it holds a space.
    // The shown result is «name».
    if (r.kind == RunKind::Field) {
      std::string name = r.text;
      std::erase(name, '"');
      out += "<w:fldSimple w:instr=\" MERGEFIELD ";
      appendUtf8(out, name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
      out += " \"><w:r>";
      out += propertiesOf(r);
      out += "<w:t xml:space=\"preserve\">";
      appendUtf8(out, "\u00AB" + name + "\u00BB");
      out += "</w:t></w:r></w:fldSimple>";
    } else if (r.kind != RunKind::Text || from < r.length()) {
      out += "<w:r>";
      out += propertiesOf(r);
      if (r.kind == RunKind::Text) {
        writeText(out, std::string_view(r.text).substr(utf8::byteOf(r.text, from)));
      } else {
        run(out, r);
      }
      out += "</w:r>";
    }
    position_ = end;
    events(out, position_);
  }
  out += "</w:p>";
  // Each paragraph takes its length plus one position for the mark, matching the positions
  // bookmarks use.
  ++position_;  // the mark
}

void StoryWriter::finish(std::string& out) {
  closeTable(out);
  // Passing the largest size_t writes every remaining event, including ones past the end of the
  // story.
  events(out, static_cast<std::size_t>(-1));
}

}  // namespace doc::docx
