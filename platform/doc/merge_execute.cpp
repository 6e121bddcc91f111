#include "platform/doc/merge_execute.h"

#include <algorithm>

#include "platform/text/cp1252.h"

namespace doc {

namespace {

bool onlyFieldsAndBlanks(const Paragraph& p) {
  bool anyField = false;
  for (const Run& r : p.runs) {
    if (r.kind == RunKind::Field) {
      anyField = true;
    } else if (r.kind != RunKind::Text || !text::clip(r.text).empty()) {
      return false;
    }
  }
  return anyField;
}

// The paragraphs of `story` with the record's values in place of its fields; a paragraph that
// held only fields, all of them empty, is left out when blank lines are suppressed.
std::vector<Paragraph> filled(const Story& story, const MergeData& data, std::size_t record,
                              bool suppressBlankLines, std::size_t tableBase) {
  std::vector<Paragraph> out;
  for (const Paragraph& source : story.paragraphs()) {
    Paragraph p = source;
    p.sectionEnd = false;
    if (p.cell) p.cell->table += tableBase;
    bool allEmpty = true;
    std::vector<Run> runs;
    for (Run& r : p.runs) {
      if (r.kind != RunKind::Field) {
        runs.push_back(std::move(r));
        continue;
      }
      // The data is Windows-1252, the model UTF-8.
      const std::string value =
          text::toUtf8(data.value(record, text::fromUtf8(r.text)).value_or(std::string()));
      allEmpty = allEmpty && text::clip(value).empty();
      // A value of several lines keeps them as line breaks inside its paragraph.
      Run piece = r;
      piece.kind = RunKind::Text;
      piece.text.clear();
      for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\r' && c != '\n' && c != '\v' && c != '\f') {
          piece.text += c;
          continue;
        }
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        runs.push_back(piece);
        piece.text.clear();
        Run lineBreak = r;
        lineBreak.kind = RunKind::LineBreak;
        lineBreak.text.clear();
        runs.push_back(std::move(lineBreak));
      }
      runs.push_back(std::move(piece));
    }
    p.runs = std::move(runs);
    std::erase_if(p.runs, [](const Run& r) { return r.kind == RunKind::Text && r.text.empty(); });
    if (suppressBlankLines && !p.cell && onlyFieldsAndBlanks(source) && allEmpty) continue;
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

bool executeMerge(const Document& main, Document& out, std::string& error) {
  const MailMerge& m = main.merge;
  if (m.sourceName.empty()) {
    error = "the document has no data source";
    return false;
  }
  switch (m.destination) {
    case kToNewDocument:
    case kToPrinter:  // the merged document is printed by the caller
      break;
    case kToEmail:
      error = "there is no e-mail service to merge to";
      return false;
    case kToFax:
      error = "there is no fax service to merge to";
      return false;
    default:
      error = "the destination is unknown";
      return false;
  }
  if (m.type != kFormLetters && m.type != kCatalog) {
    error = "only letters and catalogs can be merged here";
    return false;
  }
  const std::int64_t count = static_cast<std::int64_t>(m.data.records.size());
  const std::int64_t first = std::max<std::int64_t>(m.firstRecord, 1);
  const std::int64_t last = m.lastRecord < 1 ? count : std::min(m.lastRecord, count);
  if (first > last) {
    error = "the data source has no records in the range asked for";
    return false;
  }
  std::vector<Paragraph> paragraphs;
  std::vector<Table> tables;
  for (std::int64_t r = first; r <= last; ++r) {
    const auto record = static_cast<std::size_t>(r - 1);
    std::vector<Paragraph> part =
        filled(main.main, m.data, record, m.suppressBlankLines, tables.size());
    tables.insert(tables.end(), main.main.tables().begin(), main.main.tables().end());
    if (part.empty() || part.back().cell) part.emplace_back();  // a section never ends in a table
    if (r < last && m.type == kFormLetters) part.back().sectionEnd = true;
    paragraphs.insert(paragraphs.end(), std::make_move_iterator(part.begin()),
                      std::make_move_iterator(part.end()));
  }
  // Each letter is a section of its own, its header and footer showing its own record; a
  // catalog is one section, headed by the first record's values.
  const auto headerFooter = [&](const Story& s, Story& to, std::int64_t r) {
    to.assign(filled(s, m.data, static_cast<std::size_t>(r - 1), m.suppressBlankLines, 0),
              s.tables());
  };
  out.main.assign(std::move(paragraphs), std::move(tables));
  out.sections.clear();
  const bool letters = m.type == kFormLetters;
  if (letters)
    for (std::int64_t r = first; r < last; ++r) {
      SectionStories& section = out.sections.emplace_back();
      headerFooter(main.header, section.header, r);
      headerFooter(main.footer, section.footer, r);
    }
  headerFooter(main.header, out.header, letters ? last : first);
  headerFooter(main.footer, out.footer, letters ? last : first);
  // A main document read from a file lends the letters its styles and the rest of its package.
  out.package = main.package;
  out.page = main.page;
  return true;
}

}  // namespace doc
