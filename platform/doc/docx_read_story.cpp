/*
 * Reads one WordprocessingML story into the model's paragraphs, tables and bookmarks, turning
 * merge fields into field runs. Control goes down from blocks through paragraph or table, then
 * inlines and run, to add, which appends to the last paragraph in paras_. before_ counts the
 * characters of every finished paragraph, each plus one for its end, so position() gives bookmark
 * offsets. The fields_ stack carries field state across runs, and hidingText decides whether text
 * is dropped. Each paragraph keeps its source XML through keepSource, and into must come last,
 * because it moves the collected vectors into the Story.
 */
#include "platform/doc/docx_read_story.h"

#include <algorithm>
#include <sstream>

#include "platform/doc/utf8.h"
#include "platform/text/cp1252.h"

namespace doc::docxread {

namespace {

// Deeper nesting (tables in tables in content controls ...) is left out rather than followed,
// so that no file can exhaust the stack.
constexpr int kMaxDepth = 24;
// Field begins beyond this many open fields are not pushed, so the stack never grows past 64.
constexpr std::size_t kMaxFields = 64;

// Compares the two strings after text::upper; used for the MERGEFIELD keyword and for bookmark
// names.
bool sameLetters(std::string_view a, std::string_view b) {
  return text::upper(a) == text::upper(b);
}

// Containers whose content counts as if it stood in their place.
bool transparent(pugi::xml_node n) {
  // Both blocks and inlines recurse into these with depth + 1, so their children are read as if
  // they stood in the parent.
  return is(n, "sdtContent") || is(n, "customXml") || is(n, "smartTag") || is(n, "ins") ||
         is(n, "moveTo") || is(n, "hyperlink") || is(n, "dir") || is(n, "bdo");
}

// pPr children written after the alignment's place, before the mark's properties.
bool afterAlignment(pugi::xml_node n) {
  // keepSource puts these in pPrTail and every other pPr child in pPrHead, so the jc kept apart
  // can be written back between the two.
  for (const char* name :
       {"textDirection", "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle"})
    if (is(n, name)) return true;
  return false;
}

}  // namespace

// format_raw adds no indentation or line breaks, so the kept XML is byte for byte what pugixml
// serializes.
std::string xmlOf(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Builds only the opening tag, with the node's attributes and no children. For example, an
// attribute a with value x&y becomes a="x&amp;y".
std::string startTagOf(pugi::xml_node root) {
  std::string out = "<";
  out += root.name();
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    out.append(" ").append(a.name()).append("=\"");
    for (const char* c = a.value(); *c; ++c) {
      switch (*c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '"':
          out += "&quot;";
          break;
        default:
          out += *c;
      }
    }
    out += '"';
  }
  out += '>';
  return out;
}

// For example, " MERGEFIELD  Name \* MERGEFORMAT" yields "Name" and 'MERGEFIELD "First Name"'
// yields "First Name". Any other instruction, or an empty name, yields nullopt.
std::optional<std::string> mergeFieldName(std::string_view instruction) {
  auto skipBlanks = [&] {
    while (!instruction.empty() && (instruction.front() == ' ' || instruction.front() == '\t'))
      instruction.remove_prefix(1);
  };
  skipBlanks();
  constexpr std::string_view kWord = "MERGEFIELD";
  // Requiring at least one character after the keyword keeps front() below valid.
  if (instruction.size() <= kWord.size() ||
      !sameLetters(instruction.substr(0, kWord.size()), kWord))
    return std::nullopt;
  instruction.remove_prefix(kWord.size());
  // Rejects words that only begin with the keyword, such as "MERGEFIELDX".
  if (instruction.front() != ' ' && instruction.front() != '\t' && instruction.front() != '"')
    return std::nullopt;
  skipBlanks();
  std::string_view name;
  if (!instruction.empty() && instruction.front() == '"') {
    instruction.remove_prefix(1);
    // With no closing quote, find returns npos and the rest of the instruction becomes the name.
    name = instruction.substr(0, instruction.find('"'));
  } else {
    name = instruction.substr(0, instruction.find_first_of(" \t"));
  }
  if (name.empty()) return std::nullopt;
  return utf8::wellFormed(name);
}

// The public entry point: it starts at depth 0, outside any cell.
void StoryReader::blocks(pugi::xml_node parent) {
  blocks(parent, std::nullopt, 0);
}

void StoryReader::into(Story& story) {
  // A story never ends inside a table: a paragraph follows it.
  if (paras_.empty() || paras_.back().cell) {
    Paragraph last;
    last.mark = styles_.paragraphFormat({});
    paras_.push_back(std::move(last));
  }
  // A bookmark that never found its end gets zero length at its start.
  for (auto& [id, b] : openBookmarks_) {
    b.end = b.start;
    bookmarks_.push_back(std::move(b));
  }
  // One bookmark per name, as the word processor keeps them.
  std::vector<Bookmark> unique;
  // The first bookmark of each name wins, with names compared ignoring case; bookmarks with empty
  // names are dropped.
  for (Bookmark& b : bookmarks_) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&](const Bookmark& u) { return sameLetters(u.name, b.name); });
    if (!seen && !b.name.empty()) unique.push_back(std::move(b));
  }
  story.assign(std::move(paras_), std::move(tables_), std::move(unique));
}

// At depth beyond kMaxDepth the subtree is skipped entirely.
void StoryReader::blocks(pugi::xml_node parent, const std::optional<CellRef>& cell, int depth) {
  if (depth > kMaxDepth) return;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (is(n, "p"))
      paragraph(n, cell, depth);
    else if (is(n, "tbl"))
      table(n, cell, depth);
    else if (is(n, "bookmarkStart"))
      bookmarkStart(n);
    else if (is(n, "bookmarkEnd"))
      bookmarkEnd(n);
    else if (is(n, "sdt"))
      blocks(child(n, "sdtContent"), cell, depth + 1);
    else if (transparent(n))
      blocks(n, cell, depth + 1);
  }
}

void StoryReader::table(pugi::xml_node tbl, const std::optional<CellRef>& outer, int depth) {
  // Inside a cell, the inner table's cells are read in document order into that same cell, and no
  // table is added.
  if (outer) {
    // The model has no tables inside cells: an inner table's paragraphs join the outer cell.
    for (pugi::xml_node tr : tbl.children())
      if (is(tr, "tr"))
        for (pugi::xml_node tc : tr.children())
          if (is(tc, "tc")) blocks(tc, outer, depth + 1);
    return;
  }
  Table t;
  // autoFit is true only when tblLayout's type is exactly "autofit"; it is false when the element
  // or its attribute is missing.
  const char* layout = attr(child(child(tbl, "tblPr"), "tblLayout"), "type");
  t.autoFit = layout && std::string_view(layout) == "autofit";
  auto source = std::make_shared<TableSource>();
  if (const pugi::xml_node tblPr = child(tbl, "tblPr")) source->tblPr = xmlOf(tblPr);
  if (const pugi::xml_node grid = child(tbl, "tblGrid")) source->tblGrid = xmlOf(grid);
  // The slot is reserved before the cells are read, so each CellRef names this table. Nested
  // tables are flattened, so tables_ does not grow while the cells are read.
  const std::size_t index = tables_.size();
  tables_.push_back(t);
  std::size_t row = 0;
  for (pugi::xml_node tr : tbl.children()) {
    if (!is(tr, "tr")) continue;
    TableSource::Row kept;
    if (const pugi::xml_node ex = child(tr, "tblPrEx")) kept.head += xmlOf(ex);
    if (const pugi::xml_node trPr = child(tr, "trPr")) kept.head += xmlOf(trPr);
    std::size_t column = 0;
    for (pugi::xml_node tc : tr.children()) {
      if (!is(tc, "tc")) continue;
      const pugi::xml_node tcPr = child(tc, "tcPr");
      kept.cells.push_back(tcPr ? xmlOf(tcPr) : std::string());
      const CellRef ref{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(row),
                        static_cast<std::uint32_t>(column)};
      const std::size_t count = paras_.size();
      blocks(tc, ref, depth + 1);
      // A cell that yields no paragraph gets an empty one, so that every cell holds at least one
      // paragraph. The added 1 counts that paragraph's end in before_.
      if (paras_.size() == count) {
        Paragraph empty;
        empty.mark = styles_.paragraphFormat({});
        empty.cell = ref;
        paras_.push_back(std::move(empty));
        before_ += 1;
      }
      ++column;
    }
    // A tr with no tc is neither counted as a row nor kept in the source.
    if (column > 0) {
      ++row;
      source->rows.push_back(std::move(kept));
    }
  }
  // A table with no rows is removed again; no CellRef can point at it, because no cell was read.
  if (row == 0)
    tables_.pop_back();
  else
    tables_[index].source = std::move(source);
}

void StoryReader::paragraph(pugi::xml_node p, const std::optional<CellRef>& cell, int depth) {
  const pugi::xml_node pPr = child(p, "pPr");
  const char* styleId = attr(child(pPr, "pStyle"), "val");
  const std::string style = styleId ? styleId : "";
  // Runs start from the style's format alone, while the paragraph mark also takes the pPr's rPr.
  const CharFormat base = styles_.paragraphFormat(style);
  Paragraph para;
  para.cell = cell;
  CharFormat mark = base;
  styles_.apply(mark, child(pPr, "rPr"));
  para.mark = mark;
  const char* jc = attr(child(pPr, "jc"), "val");
  // A direct jc wins over the alignment the style gives.
  para.alignment = jc ? alignmentOf(jc) : styles_.paragraphAlignment(style);
  para.sectionEnd = static_cast<bool>(child(pPr, "sectPr"));
  bool breakMoved = false;
  // The break moves only when both paragraphs stand outside tables and the previous one does not
  // end a section.
  if (onOff(pPr, "pageBreakBefore").value_or(false) && !paras_.empty() && !cell &&
      !paras_.back().cell && !paras_.back().sectionEnd) {
    breakMoved = true;
    // The model keeps a page break at the end of the paragraph before.
    Paragraph& previous = paras_.back();
    if (previous.runs.empty() || previous.runs.back().kind != RunKind::PageBreak)
      previous.runs.push_back(Run{RunKind::PageBreak, previous.mark, {}});
    // Accounts in before_ for the break added to a paragraph already counted there.
    before_ += 1;
  }
  // A page break inside the paragraph splits it, so it can make several model paragraphs from
  // index first on.
  const std::size_t first = paras_.size();
  const std::size_t openFields = fields_.size();
  paras_.push_back(std::move(para));
  // While this is set, position() adds the current paragraph's length to before_.
  inParagraph_ = true;
  inlines(p, base, depth + 1);
  inParagraph_ = false;
  // A page break at the very end of the paragraph therefore starts no empty paragraph after it.
  splitPending_ = false;
  before_ += current().length() + 1;
  // Whole only when it made one paragraph of the model and no field runs across its ends.
  keepSource(p, first, paras_.size() == first + 1 && openFields == 0 && fields_.empty(),
             breakMoved);
}

// Keeps the original pPr pieces for every model paragraph made from p. The whole paragraph XML and
// its runs are kept only when whole is set and no break was moved.
void StoryReader::keepSource(pugi::xml_node p, std::size_t first, bool whole, bool breakMoved) {
  auto source = std::make_shared<ParagraphSource>();
  for (pugi::xml_node n : child(p, "pPr").children()) {
    if (n.type() != pugi::node_element) continue;
    if (is(n, "jc"))
      source->jc = xmlOf(n);
    else if (is(n, "rPr"))
      source->markRPr = xmlOf(n);
    else if (is(n, "sectPr"))
      source->sectPr = xmlOf(n);
    else if (is(n, "pPrChange"))
      source->pPrChange = xmlOf(n);
    else if (afterAlignment(n))
      source->pPrTail += xmlOf(n);
    else if (!(breakMoved && is(n, "pageBreakBefore")))  // the model holds that break itself
      source->pPrHead += xmlOf(n);
  }
  const Paragraph& last = paras_.back();
  source->alignment = paras_[first].alignment;
  source->mark = paras_[first].mark;
  source->sectionEnd = last.sectionEnd;
  if (whole && !breakMoved) {
    source->runs = last.runs;
    // The model writes the bookmarks itself, where they then are.
    if (descendant(p, "bookmarkStart") || descendant(p, "bookmarkEnd")) {
      pugi::xml_document copy;
      pugi::xml_node kept = copy.append_copy(p);
      std::vector<pugi::xml_node> marks;
      // An iterative pre-order walk, so deep nesting uses no stack. The marks are gathered first
      // and removed afterwards, so that removal cannot disturb the walk.
      for (pugi::xml_node n = kept; n;) {
        if (is(n, "bookmarkStart") || is(n, "bookmarkEnd")) marks.push_back(n);
        if (n.first_child()) {
          n = n.first_child();
          continue;
        }
        while (n && n != kept && !n.next_sibling()) n = n.parent();
        n = n && n != kept ? n.next_sibling() : pugi::xml_node();
      }
      for (pugi::xml_node m : marks) m.parent().remove_child(m);
      source->xml = xmlOf(kept);
    } else {
      source->xml = xmlOf(p);
    }
  }
  // All paragraphs split from the same p share one source.
  for (std::size_t i = first; i < paras_.size(); ++i) paras_[i].source = source;
}

void StoryReader::inlines(pugi::xml_node parent, const CharFormat& base, int depth) {
  if (depth > kMaxDepth) return;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (is(n, "r"))
      run(n, base);
    else if (is(n, "fldSimple"))
      simpleField(n, base, depth);
    else if (is(n, "bookmarkStart"))
      bookmarkStart(n);
    else if (is(n, "bookmarkEnd"))
      bookmarkEnd(n);
    else if (is(n, "sdt"))
      inlines(child(n, "sdtContent"), base, depth + 1);
    else if (transparent(n))
      inlines(n, base, depth + 1);
  }
}

// Text is hidden while any open field is in its instruction or is a merge field in its result.
bool StoryReader::hidingText() const {
  // An instruction is never shown, nor the result of a merge field (the field stands for it).
  return std::any_of(fields_.begin(), fields_.end(),
                     [](const Field& f) { return !f.inResult || f.merge; });
}

void StoryReader::run(pugi::xml_node r, const CharFormat& base) {
  const pugi::xml_node rPr = child(r, "rPr");
  CharFormat f = base;
  // The format is built from the paragraph style's base, then the run's character style, then the
  // run's direct properties.
  if (const char* style = attr(child(rPr, "rStyle"), "val")) styles_.applyCharacterStyle(f, style);
  styles_.apply(f, rPr);
  // While this run is read, add attaches this source to every run whose format equals f.
  runSource_ = std::make_shared<const RunSource>(RunSource{rPr ? xmlOf(rPr) : std::string(), f});
  for (pugi::xml_node n = r.first_child(); n; n = n.next_sibling()) {
    if (is(n, "fldChar")) {
      fieldChar(n, f);
    } else if (is(n, "instrText")) {
      // Instruction text is collected only while the innermost field has not reached its
      // separator.
      if (!fields_.empty() && !fields_.back().inResult)
        fields_.back().instruction += n.text().get();
    } else if (hidingText()) {
      continue;
    } else if (is(n, "t")) {
      text(n.text().get(), f);
    } else if (is(n, "tab") || is(n, "ptab")) {
      text("\t", f);
    } else if (is(n, "noBreakHyphen")) {
      text("-", f);
    } else if (is(n, "br")) {
      const char* type = attr(n, "type");
      if (type && std::string_view(type) == "page")
        pageBreak(f);
      else
        add(Run{RunKind::LineBreak, f, {}});
    } else if (is(n, "drawing")) {
      drawing(n, f);
    } else if (is(n, "cr")) {
      add(Run{RunKind::LineBreak, f, {}});
    }
  }
  runSource_.reset();
}

void StoryReader::drawing(pugi::xml_node d, const CharFormat& f) {
  const char* id = attr(descendant(d, "blip"), "embed");
  if (!id || !pictures_) return;
  const std::shared_ptr<const Picture> found = pictures_(id);
  if (!found) return;
  // Shown at the size the document gives it, which may differ from the picture's own.
  const pugi::xml_node extent = descendant(d, "extent");
  const auto cx = number(attr(extent, "cx")), cy = number(attr(extent, "cy"));
  // 914400 EMU make one inch, so any extent above 20 inches on either side is ignored.
  constexpr long kMaxEmu = 20L * 914400;  // wider or taller than any page
  Run run{RunKind::Picture, f, {}};
  run.picture = found;
  // A copy is made only when the extent is valid and differs; otherwise the run shares the found
  // picture.
  if (cx && cy && *cx > 0 && *cy > 0 && *cx <= kMaxEmu && *cy <= kMaxEmu &&
      (*cx != found->widthEmu || *cy != found->heightEmu)) {
    auto shown = std::make_shared<Picture>(*found);
    shown->widthEmu = *cx;
    shown->heightEmu = *cy;
    run.picture = std::move(shown);
  }
  add(std::move(run));
}

void StoryReader::add(Run run) {
  if (splitPending_) splitAfterPageBreak();
  if (!run.source && runSource_ && run.format == runSource_->format) run.source = runSource_;
  Paragraph& p = current();
  // Adjacent text runs with equal formats merge into one. For example, "ab" followed by "c"
  // becomes "abc".
  if (run.kind == RunKind::Text && !p.runs.empty() && p.runs.back().kind == RunKind::Text &&
      p.runs.back().format == run.format) {
    p.runs.back().text += run.text;
    return;
  }
  p.runs.push_back(std::move(run));
}

void StoryReader::text(std::string_view utf8, const CharFormat& f) {
  // The text passes through utf8::wellFormed before control characters are replaced.
  std::string t = utf8::wellFormed(utf8);
  // Line and paragraph ends are elements of their own in the file; inside a text they are
  // blanks, as the word processor shows them.
  for (char& c : t)
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') c = ' ';
  if (!t.empty()) add(Run{RunKind::Text, f, std::move(t)});
}

void StoryReader::pageBreak(const CharFormat& f) {
  // Inside a cell the break is dropped, with no run added.
  if (current().cell) return;  // no page breaks inside a table cell
  add(Run{RunKind::PageBreak, f, {}});
  // The split waits for the next added run, so a break that ends a paragraph makes no empty
  // paragraph.
  splitPending_ = true;
}

void StoryReader::splitAfterPageBreak() {
  // The model ends the paragraph at a page break: what follows starts a paragraph of its own.
  splitPending_ = false;
  Paragraph next;
  next.alignment = current().alignment;
  next.mark = current().mark;
  next.sectionEnd = current().sectionEnd;
  // The section end moves on to the new last paragraph of the split.
  current().sectionEnd = false;
  // Counts the finished part, plus one for its end, in before_.
  before_ += current().length() + 1;
  paras_.push_back(std::move(next));
}

void StoryReader::fieldChar(pugi::xml_node fldChar, const CharFormat& f) {
  const char* type = attr(fldChar, "fldCharType");
  const std::string_view kind = type ? type : "";
  if (kind == "begin") {
    if (fields_.size() < kMaxFields) fields_.push_back({});
  } else if (kind == "separate") {
    if (fields_.empty() || fields_.back().inResult) return;
    Field& field = fields_.back();
    field.inResult = true;
    const auto name = mergeFieldName(field.instruction);
    field.merge = name.has_value();
    // The field is popped while hidingText runs, so its own merge flag does not hide its own field
    // run; only the fields around it decide.
    fields_.pop_back();
    const bool hidden = hidingText();
    fields_.push_back(field);
    if (name && !hidden) add(Run{RunKind::Field, f, *name});
  } else if (kind == "end") {
    if (fields_.empty()) return;
    const Field field = fields_.back();
    fields_.pop_back();
    // A merge field with no separator gets its run at its end instead.
    if (!field.inResult && !hidingText())
      if (const auto name = mergeFieldName(field.instruction)) add(Run{RunKind::Field, f, *name});
  }
}

void StoryReader::simpleField(pugi::xml_node fld, const CharFormat& base, int depth) {
  // A missing instr attribute is read as an empty instruction, which names no merge field.
  if (const auto name = mergeFieldName(attr(fld, "instr") ? attr(fld, "instr") : "")) {
    if (hidingText()) return;
    CharFormat f = base;
    if (const pugi::xml_node r = child(fld, "r")) styles_.apply(f, child(r, "rPr"));
    add(Run{RunKind::Field, f, *name});
    return;
  }
  // Reached only when instr names no merge field.
  inlines(fld, base, depth + 1);  // any other field shows its result
}

std::size_t StoryReader::position() const {
  // Outside a paragraph, before_ alone is the offset; inside one, the current paragraph's length
  // is added.
  return before_ + (inParagraph_ && !paras_.empty() ? paras_.back().length() : 0);
}

void StoryReader::bookmarkStart(pugi::xml_node b) {
  const char* id = attr(b, "id");
  const char* name = attr(b, "name");
  // Once more than 10000 bookmarks are open, further starts are ignored.
  if (!id || !name || openBookmarks_.size() > 10000) return;
  // The name passes through ansi, and the end stays at the start until bookmarkEnd.
  openBookmarks_[id] = Bookmark{ansi(name), position(), position()};
}

void StoryReader::bookmarkEnd(pugi::xml_node b) {
  const char* id = attr(b, "id");
  if (!id) return;
  const auto found = openBookmarks_.find(id);
  if (found == openBookmarks_.end()) return;
  Bookmark done = std::move(found->second);
  openBookmarks_.erase(found);
  // std::max keeps the end no earlier than the start.
  done.end = std::max(done.start, position());
  bookmarks_.push_back(std::move(done));
}

}  // namespace doc::docxread
