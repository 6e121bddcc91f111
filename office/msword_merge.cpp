// Mail merge: the data source, the records, the merge itself and merge fields.
#include <set>

#include "office/answer.h"
#include "office/msword.h"
#include "office/msword_internal.h"
#include "platform/text/cp1252.h"

namespace office {

using word_detail::kSeekFooter;
using word_detail::kSeekHeader;
using word_detail::number;

namespace {

// Versions up to and including this one get the long OpenDataSource form with an explicit SQL
// query; later versions get only the path.
constexpr std::int16_t kLongSourceVersion = 8;
// Field type passed to Fields.Add for each merge field that replaceAll inserts.
constexpr int kMergeField = 59;
// How many leading characters of the Selection.Range answer are kept as the range handed to
// Fields.Add.
constexpr std::size_t kRangeWidth = 19;
// Find.Execute answers -1 (true) on a hit, and replaceAll loops only while it gets this value.
constexpr std::int32_t kFound = -1;
// However the document answers, one call never adds more fields than this.
constexpr int kMaxReplacements = 10000;
// View.Type values; activateHeaderOrFooter switches normal and outline views to print view before
// seeking a header or footer.
constexpr int kNormalView = 1;
constexpr int kOutlineView = 2;
constexpr int kPrintView = 3;

// The name part of a path, without its folder and its extension, whichever separator it uses.
std::string_view fileStem(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\:");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return path;
}

}  // namespace

// Carries ADDMERGEFIELD's search settings through every replaceAll pass and fillSearchOptions
// call.
struct MSWORDCLASS::MergeFieldSearch {
  std::string_view search;
  std::string_view field;
  std::uint8_t matchCase;
  std::uint8_t matchWholeWord;
  std::uint8_t matchWildcards;
  std::uint8_t startFromBeginning;
};

void MSWORDCLASS::SETMERGETYPE(std::uint8_t mergeType) {
  SETPROPERTY("ActiveDocument.MailMerge.MainDocumentType", number(mergeType));
}

std::int32_t MSWORDCLASS::GETMERGETYPE() {
  return readNumber("ActiveDocument.MailMerge.MainDocumentType");
}

void MSWORDCLASS::SETMERGESOURCE(std::string_view sourceFile) {
  const std::string_view path = text::clip(sourceFile);
  const std::string_view name = fileStem(path);
  // For an old version, the path "C:\data\people.csv" opens with the query "SELECT * FROM people";
  // the other positional values are fixed.
  if (GETVERSION() <= kLongSourceVersion) {
    SENDCOMMAND("ActiveDocument.MailMerge.OpenDataSource(" + quoted(path) +
                ", 0, False, False, True, False, , , , , , \"\", " +
                quoted("SELECT * FROM " + std::string(name)) + ", \"\")");
  } else {
    SENDCOMMAND("ActiveDocument.MailMerge.OpenDataSource(" + quoted(path) + ")");
  }
}

std::string MSWORDCLASS::GETMERGESOURCE() {
  return GETPROPERTY("ActiveDocument.MailMerge.DataSource.Name");
}

void MSWORDCLASS::SETMERGERECORDS(std::int32_t from, std::int32_t to) {
  SETPROPERTY("ActiveDocument.MailMerge.DataSource.FirstRecord", number(from));
  SETPROPERTY("ActiveDocument.MailMerge.DataSource.LastRecord", number(to));
}

void MSWORDCLASS::SETMERGEOPTIONS(std::uint8_t destination, std::uint8_t supressBlankLines) {
  SETPROPERTY("ActiveDocument.MailMerge.Destination", number(destination));
  SETPROPERTY("ActiveDocument.MailMerge.SuppressBlankLines", number(supressBlankLines));
}

// The command is sent as every command is; its answer tells a refused merge from one that ran.
std::uint8_t MSWORDCLASS::EXECUTEMERGE(std::uint8_t showErrors, std::uint8_t supressBlankLines) {
  // Written again just before the run, so the value given here overrides whatever SETMERGEOPTIONS
  // set earlier.
  SETPROPERTY("ActiveDocument.MailMerge.SuppressBlankLines", number(supressBlankLines));
  const std::string answer =
      GETPROPERTY("ActiveDocument.MailMerge.Execute(" + number(showErrors) + ")");
  const std::string_view clipped = text::clip(answer);
  // Returns 0 when the read failed or answered "0", and 1 for any other answer.
  return clipped == ole::kGetFailed || clipped == "0" ? 0 : 1;
}

void MSWORDCLASS::SETEMAILSUBJECT(std::string_view mailSubject) {
  SETPROPERTY("ActiveDocument.MailMerge.MailSubject", mailSubject);
}

std::string MSWORDCLASS::GETEMAILSUBJECT() {
  return GETPROPERTY("ActiveDocument.MailMerge.MailSubject");
}

void MSWORDCLASS::SETEMAILADDRESSFIELD(std::string_view addressField) {
  SETPROPERTY("ActiveDocument.MailMerge.MailAddressFieldName", addressField);
}

std::string MSWORDCLASS::GETEMAILADDRESSFIELD() {
  return GETPROPERTY("ActiveDocument.MailMerge.MailAddressFieldName");
}

std::uint8_t MSWORDCLASS::ADDMERGEFIELD(std::string_view search, std::string_view field,
                                        std::uint8_t where, std::uint8_t matchCase,
                                        std::uint8_t matchWholeWord, std::uint8_t matchWildcards,
                                        std::uint8_t startFromBeginning) {
  const MergeFieldSearch s{search,         field,          matchCase,
                           matchWholeWord, matchWildcards, startFromBeginning};
  std::int32_t last = 0;
  if (where != 0) {
    // Saved so the pane returns to the seek view it had before the header and footer passes.
    const std::int32_t originalView = readNumber("ActiveWindow.ActivePane.View.SeekView");
    activateHeaderOrFooter(kSeekHeader);
    last = replaceAll(s);
    activateHeaderOrFooter(kSeekFooter);
    last = replaceAll(s);
    SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(originalView & 0xFF));
  }
  last = replaceAll(s);
  return static_cast<std::uint8_t>(last & 0xFF);
}

void MSWORDCLASS::activateHeaderOrFooter(int seekView) {
  // Only the low byte of the view type is compared.
  const std::int32_t viewType = readNumber("ActiveWindow.ActivePane.View.Type") & 0xFF;
  if (viewType == kNormalView || viewType == kOutlineView)
    SETPROPERTY("ActiveWindow.ActivePane.View.Type", number(kPrintView));
  // The view switch comes first, so whenever the pane was in normal or outline view the seek is
  // done in print view.
  SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(seekView));
}

void MSWORDCLASS::fillSearchOptions(const MergeFieldSearch& s) {
  // HomeKey(6) moves to the start of the document. Because replaceAll calls this before every
  // search, each search then begins at the top again.
  if (s.startFromBeginning != 0) SENDCOMMAND("Selection.HomeKey(6)");
  SENDCOMMAND("Selection.Find.ClearFormatting");
  SETPROPERTY("Selection.Find.Text", s.search);
  // Searches forward with wrap on and formatting ignored. Sounds-like and all-word-forms are
  // always off here, unlike in SEARCH.
  SETPROPERTY("Selection.Find.Forward", "1");
  SETPROPERTY("Selection.Find.Wrap", "1");
  SETPROPERTY("Selection.Find.Format", "0");
  SETPROPERTY("Selection.Find.MatchCase", number(s.matchCase));
  SETPROPERTY("Selection.Find.MatchWholeWord", number(s.matchWholeWord));
  SETPROPERTY("Selection.Find.MatchWildcards", number(s.matchWildcards));
  SETPROPERTY("Selection.Find.MatchSoundsLike", "0");
  SETPROPERTY("Selection.Find.MatchAllWordForms", "0");
}

// With wrapping on, a field whose shown text holds the search text would be found again after
// every replacement. Where each hit starts ends the loop: a start already replaced, or one at
// or past the first hit once the search has wrapped round; a fixed number of replacements at
// most.
std::int32_t MSWORDCLASS::replaceAll(const MergeFieldSearch& s) {
  fillSearchOptions(s);
  // The first search; the loop keeps going only while each answer is kFound.
  std::int32_t last = readNumber("Selection.Find.Execute");
  std::set<std::int32_t> replaced;
  std::int32_t first = 0;
  std::int32_t previous = 0;
  bool wrapped = false;
  for (int count = 0; last == kFound && count < kMaxReplacements; ++count) {
    const std::int32_t start = readNumber("Selection.Start");
    if (count == 0) first = start;
    // Example: hits start at 10, then 40, then 5. Since 5 <= 40 the search has wrapped, but 5 is
    // below the first hit at 10 so it is still replaced; a later hit at 12 >= 10 ends the loop.
    if (count > 0 && start <= previous) wrapped = true;
    if (replaced.count(start) != 0 || (wrapped && start >= first)) break;
    replaced.insert(start);
    previous = start;
    // Only the first kRangeWidth characters of the answer are kept, and they are clipped before
    // use.
    std::string range = GETPROPERTY("Selection.Range").substr(0, kRangeWidth);
    SENDCOMMAND("ActiveDocument.Content.Find.Execute(" + quoted(s.search) + ")");
    // The merge field goes over the saved range, and its name is clipped and quoted.
    SENDCOMMAND("ActiveDocument.Fields.Add(" + std::string(text::clip(range)) + "," +
                number(kMergeField) + "," + quoted(text::clip(s.field)) + ")");
    SENDCOMMAND("Selection.Find.ClearFormatting");
    // Options are filled again, so with startFromBeginning set the next search starts from the top
    // of the document.
    fillSearchOptions(s);
    last = readNumber("Selection.Find.Execute");
  }
  // Returns kFound when a repeat, a wrap or the cap ended the loop; otherwise it returns the
  // answer of the search that found nothing.
  return last;
}

}  // namespace office
