// Searching, replacing, the cursor and reading text back.
#include "office/answer.h"
#include "office/msword.h"
#include "office/msword_internal.h"
#include "platform/ole/container.h"
#include "platform/text/cp1252.h"

namespace office {

using word_detail::kSeekFooter;
using word_detail::kSeekHeader;
using word_detail::kSeekMain;
using word_detail::number;

namespace {

// Values of REPLACE's where argument: 1 for the header, 2 for the footer; any other value leaves
// the seek view as it is.
constexpr std::uint8_t kInHeader = 1;
constexpr std::uint8_t kInFooter = 2;

// Any nonzero state gives "1".
const char* flag(std::uint8_t state) {
  return state ? "1" : "0";
}

}  // namespace

// Unlike fillSearchOptions, every find option comes from the caller, including direction and wrap.
// Returns 1 for any nonzero Execute answer and 0 otherwise.
std::uint8_t MSWORDCLASS::SEARCH(std::string_view searchString, std::uint8_t wrapAction,
                                 std::uint8_t searchForward, std::uint8_t beginAtTop,
                                 std::uint8_t matchCase, std::uint8_t matchWholeWord,
                                 std::uint8_t matchWildcards, std::uint8_t matchSoundsLike,
                                 std::uint8_t matchAllWordForms) {
  if (beginAtTop != 0) SENDCOMMAND("Selection.HomeKey(6)");
  SENDCOMMAND("Selection.Find.ClearFormatting");
  SETPROPERTY("Selection.Find.Text", searchString);
  SETPROPERTY("Selection.Find.Forward", number(searchForward));
  SETPROPERTY("Selection.Find.Wrap", number(wrapAction));
  SETPROPERTY("Selection.Find.Format", "0");
  SETPROPERTY("Selection.Find.MatchCase", number(matchCase));
  SETPROPERTY("Selection.Find.MatchWholeWord", number(matchWholeWord));
  SETPROPERTY("Selection.Find.MatchWildcards", number(matchWildcards));
  SETPROPERTY("Selection.Find.MatchSoundsLike", number(matchSoundsLike));
  SETPROPERTY("Selection.Find.MatchAllWordForms", number(matchAllWordForms));
  return readNumber("Selection.Find.Execute") != 0 ? 1 : 0;
}

std::uint8_t MSWORDCLASS::REPLACE(std::string_view search, std::string_view replace,
                                  std::uint8_t bookmark, std::uint8_t where) {
  // The bookmark branch types in the seek view chosen here; both branches return the pane to the
  // main document afterwards.
  if (where == kInHeader)
    SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(kSeekHeader));
  else if (where == kInFooter)
    SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(kSeekFooter));
  // In this branch, search is a bookmark name and replace is the text typed there. The branch
  // returns 0 whether or not GoTo succeeded.
  if (bookmark != 0) {
    // Typed only where GoTo went: after a refused GoTo the insertion point is wherever it was.
    const std::string reached = GETPROPERTY("Selection.GoTo(,,," + quoted(search) + ")");
    if (text::clip(reached) != ole::kGetFailed)
      SENDCOMMAND("WordBasic.Insert(\"" + QUOTEOT(replace) + "\")");
    SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(kSeekMain));
    return 0;
  }
  SETPROPERTY("ActiveWindow.ActivePane.View.SeekView", number(kSeekMain));
  // Runs Find.Execute over the whole content with case, whole word, wildcards, sounds-like and
  // word forms all off. It searches forward with wrap 1 and no format, then passes the replacement
  // and 2 to replace every hit. Returns 1 for a nonzero answer.
  return readNumber("ActiveDocument.Content.Find.Execute(" + quoted(search) + ",0,0,0,0,0,1,1,0," +
                    quoted(replace) + ",2)") != 0
             ? 1
             : 0;
}

std::int32_t MSWORDCLASS::cursorMove(std::string_view direction, std::int16_t units,
                                     std::int16_t unit, std::uint8_t selecting) {
  // Builds, for example, Selection.MoveUp(unit,units,0|1): the unit comes before the count, then
  // the flag for whether to extend the selection. Returns what the move answers.
  return readNumber("Selection.Move" + std::string(direction) + "(" + number(unit) + "," +
                    number(units) + "," + flag(selecting) + ")");
}

std::int32_t MSWORDCLASS::CURSORUP(std::int16_t units, std::int16_t unit, std::uint8_t selecting) {
  return cursorMove("Up", units, unit, selecting);
}

std::int32_t MSWORDCLASS::CURSORDOWN(std::int16_t units, std::int16_t unit,
                                     std::uint8_t selecting) {
  return cursorMove("Down", units, unit, selecting);
}

std::int32_t MSWORDCLASS::CURSORLEFT(std::int16_t units, std::int16_t unit,
                                     std::uint8_t selecting) {
  return cursorMove("Left", units, unit, selecting);
}

std::int32_t MSWORDCLASS::CURSORRIGHT(std::int16_t units, std::int16_t unit,
                                      std::uint8_t selecting) {
  return cursorMove("Right", units, unit, selecting);
}

std::int32_t MSWORDCLASS::GOBOTTOM() {
  // EndKey(6) moves to the end of the document, and the answer is returned as read.
  return readNumber("Selection.EndKey(" + number(6) + ")");
}

// The second read goes to the control itself, with the thread lock held and no prefix; the
// range's handle is used without the blanks that pad the first answer.
std::string MSWORDCLASS::READTEXT(std::int32_t start, std::int32_t end) {
  // Both bounds must be nonzero for a sub-range, so READTEXT(0, 50) or READTEXT(5, 0) reads the
  // whole document.
  const std::string range =
      start != 0 && end != 0
          ? GETPROPERTY("ActiveDocument.Range(" + number(start) + "," + number(end) + ")")
          : GETPROPERTY("ActiveDocument.Range");
  // .Text is appended to the clipped handle.
  return container().getProperty(std::string(text::clip(range)) + ".Text");
}

}  // namespace office
