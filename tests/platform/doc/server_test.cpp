/*
 * Drives the word server through doctest::Driver paths the way automation clients do, checking
 * what is accepted, what is refused and what reads back. It covers application properties with and
 * without documents, Documents.Add and a table of property puts. It also covers colour indexes,
 * headers and footers through SeekView, selection movement, the clipboard, wildcard replace,
 * registration by ProgID and Quit.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "driver.h"
#include "platform/doc/word_server.h"

namespace {

using doctest::Driver;
using ole::Value;

// VERSION answers the same at the top level and under APPLICATION and cannot be written. RUN is
// refused, and with no document nothing can be selected, typed or set up.
TEST(WordServer, ApplicationAnswersWithoutADocument) {
  Driver w;
  EXPECT_EQ(w.text("VERSION"), "16.0");
  EXPECT_EQ(w.text("APPLICATION.VERSION"), "16.0");
  EXPECT_TRUE(w.get("ACTIVATE"));
  EXPECT_TRUE(w.put("VISIBLE", "1"));
  EXPECT_EQ(w.text("VISIBLE"), "True");
  EXPECT_FALSE(w.get("RUN", {Value("Macro1")}));
  EXPECT_FALSE(w.put("VERSION", "9.0"));
  // No document yet: nothing to select, set up or type into.
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT"));
  EXPECT_FALSE(w.get("ACTIVEWINDOW"));
  EXPECT_FALSE(w.type("x"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "0");
}

// Each Add makes the new document active, so typing goes to the newest one. Document numbers start
// at 1 while the driver's indexes start at 0, and Add with a template name is refused.
TEST(WordServer, DocumentsAddCreatesAndActivates) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("first"));
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("second"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "2");
  EXPECT_EQ(w.document(0).main.paragraphs()[0].text(), "first");
  EXPECT_EQ(w.document(1).main.paragraphs()[0].text(), "second");
  EXPECT_EQ(w.document(1).number, 2);
  EXPECT_FALSE(w.get("DOCUMENTS.ADD", {Value("plantilla.dot")}));
}

// readBack is checked even after a refused put, which shows that the value in force stayed as it
// was.
struct PutCase {
  const char* path;
  Value value;
  bool accepted;
  const char* readBack;  // nullptr: not read back
};

// Values that are not text print as "<value>", since only text can be shown as it is.
void PrintTo(const PutCase& c, std::ostream* os) {
  *os << c.path << " := " << (c.value.isText() ? std::get<std::string>(c.value.v) : "<value>");
}

class Puts : public testing::TestWithParam<PutCase> {};

// Each case starts from a fresh document, so a refused put reads back the default.
TEST_P(Puts, AcceptOrRefuseAsTheObjectModelDoes) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  const PutCase& c = GetParam();
  EXPECT_EQ(w.put(c.path, c.value), c.accepted) << c.path;
  if (c.readBack) {
    EXPECT_EQ(w.text(c.path), c.readBack) << c.path;
  }
}

// Margins read back with six decimals, and out-of-range or empty values leave the default 72.
// SEEKVIEW puts of 9 and 10 read back as 1 and 4. BOLD accepts "1" or "True" and reads back -1,
// and COLOR accepts -16777216 but not 16777216.
INSTANTIATE_TEST_SUITE_P(
    WordServer, Puts,
    testing::Values(PutCase{"ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE", "7", true, "7"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE", "99", false, "2"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE", "A4", false, "2"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.ORIENTATION", "1", true, "1"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.ORIENTATION", "2", false, "0"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.TOPMARGIN", "100", true, "100.000000"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.RIGHTMARGIN", "25", true, "25.000000"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.LEFTMARGIN", "-1", false, "72.000000"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.LEFTMARGIN", "600", false, "72.000000"},
                    PutCase{"ACTIVEDOCUMENT.PAGESETUP.BOTTOMMARGIN", Value(), false, "72.000000"},
                    PutCase{"ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "1", true, "1"},
                    PutCase{"ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "0", false, "3"},
                    PutCase{"ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "9", true, "1"},
                    PutCase{"ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "10", true, "4"},
                    PutCase{"ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "5", false, "0"},
                    PutCase{"SELECTION.FONT.NAME", "Courier New", true, "Courier New"},
                    PutCase{"SELECTION.FONT.NAME", "   ", false, "Calibri"},
                    PutCase{"SELECTION.FONT.SIZE", "9", true, "9.000000"},
                    PutCase{"SELECTION.FONT.SIZE", "10.5", true, "10.500000"},
                    PutCase{"SELECTION.FONT.SIZE", "0", false, "11.000000"},
                    PutCase{"SELECTION.FONT.BOLD", "1", true, "-1"},
                    PutCase{"SELECTION.FONT.BOLD", "True", true, "-1"},
                    PutCase{"SELECTION.FONT.ITALIC", Value(true), true, "-1"},
                    PutCase{"SELECTION.FONT.ITALIC", "0", true, "0"},
                    PutCase{"SELECTION.FONT.UNDERLINE", "1", true, "1"},
                    PutCase{"SELECTION.FONT.UNDERLINE", "5", false, "0"},
                    PutCase{"SELECTION.FONT.COLOR", "8388608", true, "8388608"},
                    PutCase{"SELECTION.FONT.COLOR", "-16777216", true, "-16777216"},
                    PutCase{"SELECTION.FONT.COLOR", "16777216", false, "-16777216"},
                    PutCase{"SELECTION.FONT.COLORINDEX", "13", true, "13"},
                    PutCase{"SELECTION.FONT.COLORINDEX", "17", false, "0"},
                    PutCase{"SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "3", true, "3"},
                    PutCase{"SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "5", false, "0"},
                    PutCase{"SELECTION.NOSUCH", "1", false, nullptr}));

// Index 9 and RGB 8388608 are the same colour, as are RGB 255 and index 6. An RGB outside the
// sixteen index colours reads back as index 0.
TEST(WordServer, ColourIndexAndRgbMeanTheSameColour) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.put("SELECTION.FONT.COLORINDEX", "9"));
  EXPECT_EQ(w.text("SELECTION.FONT.COLOR"), "8388608");
  ASSERT_TRUE(w.put("SELECTION.FONT.COLOR", "255"));
  EXPECT_EQ(w.text("SELECTION.FONT.COLORINDEX"), "6");
  ASSERT_TRUE(w.put("SELECTION.FONT.COLOR", "1193046"));  // not one of the sixteen
  EXPECT_EQ(w.text("SELECTION.FONT.COLORINDEX"), "0");
}

// Bold is set before entering the header to show that the header keeps its own format. Its size 16
// is stored as 32 half-points, and centring it leaves the main paragraph left-aligned.
TEST(WordServer, HeaderAndFooterThroughSeekView) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("body "));
  ASSERT_TRUE(w.put("SELECTION.FONT.BOLD", "1"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "9"));
  // The header starts in its own format, not the body's.
  EXPECT_EQ(w.text("SELECTION.FONT.BOLD"), "0");
  ASSERT_TRUE(w.put("SELECTION.FONT.SIZE", "16"));
  ASSERT_TRUE(w.put("SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "1"));
  ASSERT_TRUE(w.type("TITULO"));
  EXPECT_FALSE(w.get("SELECTION.INSERTBREAK", {Value(7)}));  // no pages in a header
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "10"));
  ASSERT_TRUE(w.type("pie"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "0"));
  // Back in the main text where it was left, with its own format.
  EXPECT_EQ(w.text("SELECTION.FONT.BOLD"), "-1");
  // Typed at the kept insertion point, so "body " and "text" join in one paragraph.
  ASSERT_TRUE(w.type("text"));

  const doc::Document& d = w.document();
  EXPECT_EQ(d.main.paragraphs()[0].text(), "body text");
  ASSERT_EQ(d.header.paragraphs().size(), 1u);
  EXPECT_EQ(d.header.paragraphs()[0].text(), "TITULO");
  EXPECT_EQ(d.header.paragraphs()[0].alignment, doc::kCenter);
  EXPECT_EQ(d.header.paragraphs()[0].runs[0].format->halfPoints, 32);
  EXPECT_EQ(d.footer.paragraphs()[0].text(), "pie");
  EXPECT_EQ(d.main.paragraphs()[0].alignment, doc::kLeft);
}

// SEEKVIEW is refused in view type 1 and accepted in type 3. Switching back to type 1 while in the
// header returns typing to the main story and leaves the header empty.
TEST(WordServer, SeekingHeadersNeedsPrintLayout) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "1"));
  EXPECT_FALSE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "9"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "3"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "9"));
  ASSERT_TRUE(w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "1"));  // leaves the header
  ASSERT_TRUE(w.type("main"));
  EXPECT_EQ(w.document().main.paragraphs()[0].text(), "main");
  EXPECT_TRUE(w.document().header.empty());
}

TEST(WordServer, SelectionMethods) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("uno\r"));
  // Break type 7 adds a page-break paragraph, and TYPEPARAGRAPH then splits the empty paragraph
  // after it, giving four paragraphs.
  ASSERT_TRUE(w.get("SELECTION.INSERTBREAK", {Value(7)}));
  EXPECT_FALSE(w.get("SELECTION.INSERTBREAK", {Value(2)}));  // section breaks are not kept
  ASSERT_TRUE(w.get("SELECTION.TYPEPARAGRAPH"));
  ASSERT_TRUE(w.type("dos"));
  // TYPETEXT with no argument is refused.
  EXPECT_FALSE(w.get("SELECTION.TYPETEXT"));
  EXPECT_TRUE(w.call("SELECTION.TYPETEXT", Value(12)));  // a number is typed as its text
  EXPECT_FALSE(w.call("SELECTION.HOMEKEY", Value(3)));   // no sentences here
  // HOMEKEY accepts its unit as text and returns the position it left. "uno" and its mark reach 4,
  // the break and its mark 6, the empty mark 7, and "dos12" 12.
  const ole::Result moved = w.get("SELECTION.HOMEKEY", {Value("6")});
  ASSERT_TRUE(moved);
  // "uno" and its mark, the break and its mark, an empty paragraph's mark, "dos12"
  EXPECT_EQ(std::get<std::int64_t>(moved->v), 12);
  const auto& paras = w.document().main.paragraphs();
  ASSERT_EQ(paras.size(), 4u);
  EXPECT_EQ(paras[1].text(), "\f");
  EXPECT_EQ(paras[3].text(), "dos12");
}

// The lower-case ProgID still finds the server, since the registry folds case. shutdownServers
// drops the running instance so no later test shares it.
TEST(WordServer, RegisteredUnderItsProgId) {
  doc::registerWordServer();
  ole::AutomationServer* server = ole::startServer("word.application");
  ASSERT_NE(server, nullptr);
  const ole::Result version = server->application()->invoke("VERSION", {});
  ASSERT_TRUE(version);
  EXPECT_EQ(std::get<std::string>(version->v), "16.0");
  ole::shutdownServers();
}

// The paragraph texts of the main story, "|" between them, and the insertion point as "^".
std::string mainText(const doc::Document& d) {
  std::string out;
  const doc::Story& st = d.main;
  // text includes every paragraph mark, the last one too, so a position at the end of the last
  // paragraph shows as "^|". A position equal to size would show no caret.
  const std::string all = st.text(0, st.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i == st.position()) out += '^';
    out += all[i] == '\r' ? '|' : all[i];
  }
  return out;
}

TEST(WordServer, CopyCutAndPasteKeepTheFormattedText) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  EXPECT_FALSE(w.get("SELECTION.PASTE"));  // nothing copied yet
  EXPECT_FALSE(w.get("SELECTION.COPY"));   // nothing selected
  ASSERT_TRUE(w.type("plain "));
  ASSERT_TRUE(w.put("SELECTION.FONT.BOLD", "1"));
  ASSERT_TRUE(w.type("bold\v"));
  ASSERT_TRUE(w.put("SELECTION.FONT.BOLD", "0"));
  ASSERT_TRUE(w.put("SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "1"));
  ASSERT_TRUE(w.type("\r"));
  ASSERT_TRUE(w.put("SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "0"));
  ASSERT_TRUE(w.type("end"));
  // Select from "bold" to "en": a bold run, a line break, a centred paragraph's mark, text.
  ASSERT_TRUE(w.get("SELECTION.HOMEKEY", {Value(6)}));
  // MOVERIGHT(1, 6) moves past "plain " without selecting. The third argument 1 extends the
  // selection instead, so 8 characters select "bold", the line break, the mark and "en".
  ASSERT_TRUE(w.get("SELECTION.MOVERIGHT", {Value(1), Value(6)}));
  ASSERT_TRUE(w.get("SELECTION.MOVERIGHT", {Value(1), Value(8), Value(1)}));
  ASSERT_TRUE(w.get("SELECTION.COPY"));
  ASSERT_TRUE(w.get("SELECTION.ENDKEY", {Value(6)}));
  ASSERT_TRUE(w.type("\r"));
  ASSERT_TRUE(w.get("SELECTION.PASTE"));
  ASSERT_TRUE(w.get("SELECTION.PASTE"));  // the clipboard keeps its content
  // Both pastes land at the insertion point, so the second follows the first paste's "en" and
  // gives "enbold\v".
  EXPECT_EQ(mainText(w.document()), "plain bold\v|end|bold\v|enbold\v|en^|");
  const auto& paras = w.document().main.paragraphs();
  ASSERT_EQ(paras.size(), 5u);
  EXPECT_EQ(paras[2].alignment, doc::kCenter);  // the mark copied brings its alignment
  EXPECT_EQ(paras[3].alignment, doc::kCenter);
  EXPECT_EQ(paras[4].alignment, doc::kLeft);  // the paragraph pasted into keeps its own
  ASSERT_FALSE(paras[2].runs.empty());
  EXPECT_TRUE(paras[2].runs[0].format->bold);
  EXPECT_FALSE(paras[3].runs.front().format->bold);  // "en" as it was
  // Typing after the paste takes the format the insertion point had.
  EXPECT_EQ(w.text("SELECTION.FONT.BOLD"), "0");

  // Cut takes the text away; pasting it over a selection replaces that.
  ASSERT_TRUE(w.get("SELECTION.HOMEKEY", {Value(6)}));
  // Selecting "plain " and cutting it leaves the insertion point before "bold". The paste then
  // replaces the four selected characters "bold".
  ASSERT_TRUE(w.get("SELECTION.MOVERIGHT", {Value(1), Value(6), Value(1)}));
  ASSERT_TRUE(w.get("SELECTION.CUT"));
  EXPECT_EQ(mainText(w.document()).substr(0, 6), "^bold\v");
  ASSERT_TRUE(w.get("SELECTION.MOVERIGHT", {Value(1), Value(4), Value(1)}));
  ASSERT_TRUE(w.get("SELECTION.PASTE"));
  EXPECT_EQ(mainText(w.document()).substr(0, 8), "plain ^\v");
}

// With wildcards on, \2 \1 swaps the groups, so "Smith, John" becomes "John Smith". In the
// replacement, ^& stands for the whole match and a doubled backslash for one backslash, giving
// "(555) 555-1234 \".
TEST(WordServer, PatternReplaceUsesItsGroups) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("Dear Smith, John and Doe, Jane.\rcall 555-1234"));
  // Execute(FindText, MatchCase, MatchWholeWord, MatchWildcards, ..., ReplaceWith, Replace)
  auto execute = [&](const char* pattern, const char* with, int replace) {
    const ole::Result r = w.get("ACTIVEDOCUMENT.CONTENT.FIND.EXECUTE",
                                {Value(pattern), Value(0), Value(0), Value(1), Value(0), Value(0),
                                 Value(1), Value(0), Value(0), Value(with), Value(replace)});
    return r ? r->truth() : false;
  };
  EXPECT_TRUE(execute("<([A-Z][a-z]@), ([A-Z][a-z]@)>", "\\2 \\1", 2));
  EXPECT_TRUE(execute("([0-9]{3})-([0-9]{4})", "(\\1) ^& \\\\", 1));
  // No word ends in "ing", so Execute reports false.
  EXPECT_FALSE(execute("<[a-z]@ing>", "x", 2));
  EXPECT_EQ(w.document().main.text(0, w.document().main.size()),
            "Dear John Smith and Jane Doe.\rcall (555) 555-1234 \\\r");
  // A pattern that cannot be read is refused with its reason.
  EXPECT_FALSE(execute("[a", "x", 2));
  EXPECT_NE(w.server().session().refusals.back().find("a '[' is not closed"), std::string::npos);
  // Sounds-like matching stays refused.
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT.CONTENT.FIND.EXECUTE",
                     {Value("Smyth"), Value(0), Value(0), Value(0), Value(1)}));
}

// DISPLAYALERTS reads -1 by default, and a put of 1 is stored as -1. WINDOWSTATE -4137 is refused
// and the earlier 2 stays.
TEST(WordServer, ApplicationStateIsKeptAndQuitKeepsTheDocuments) {
  Driver w;
  EXPECT_EQ(w.text("DISPLAYALERTS"), "-1");
  EXPECT_TRUE(w.put("DISPLAYALERTS", "0"));
  EXPECT_EQ(w.text("DISPLAYALERTS"), "0");
  EXPECT_TRUE(w.put("DISPLAYALERTS", "1"));  // True: every alert
  EXPECT_EQ(w.text("DISPLAYALERTS"), "-1");
  EXPECT_TRUE(w.put("SCREENUPDATING", "0"));
  EXPECT_EQ(w.text("SCREENUPDATING"), "False");
  EXPECT_TRUE(w.put("WINDOWSTATE", "1"));
  EXPECT_EQ(w.text("WINDOWSTATE"), "1");
  EXPECT_TRUE(w.put("WINDOWSTATE", "2"));
  EXPECT_FALSE(w.put("WINDOWSTATE", "-4137"));
  EXPECT_EQ(w.text("WINDOWSTATE"), "2");

  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("kept"));
  EXPECT_FALSE(w.get("QUIT", {Value(0)}));  // dropping the changes is not done
  // Plain QUIT closes every document but keeps the unsaved ones, which persistUnsavedIn still
  // writes afterwards.
  ASSERT_TRUE(w.get("QUIT"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "0");
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT"));
  doctest::TempFolder dir;
  std::ostringstream log;
  ASSERT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Document1.docx")) << log.str();
}

}  // namespace
