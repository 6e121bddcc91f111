// The document operations beyond the reports' own: what each one sends and what it answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/launch/launch.h"
#include "platform/text/cp1252.h"
#include "tests/office/word_fixture.h"
#include "tests/platform/doc/tiny_png.h"

namespace office {
namespace {

// Each case gets a fresh word-processor object. `typed` is entered first and then dropped from the
// transcript, `setUp` runs next, and then `run` runs. Its answer must equal `answer`, and every
// call made after the typing must equal `sent` in order.
struct Case {
  const char* name;
  std::function<std::string(MSWORDCLASS&)> run;  // the operation's answer as text
  // Transcript lines exactly as calls() gives them: "read Path -> result" for a call or property
  // read and "write Path := value" for a property set, with kFailed as the result of a refused
  // call.
  std::vector<std::string> sent;
  std::string answer;
  std::string typed = {};  // typed into the new document before the operation
  // The active document's main text afterwards (see shown()); not checked when empty.
  std::string shows = {};
  std::function<void(doc::Session&)> setUp = {};  // after typing, before the operation
};

// Integer answers are turned into text so that every case can compare its answer as a string; for
// example, an answer of -1 becomes "-1".
std::string num(std::int64_t v) {
  return std::to_string(v);
}

// The main text with "|" for a paragraph mark, "#" for the mark that ends a section, "[" and
// "]" around the selection or "^" at the insertion point, a merge field as its name in
// chevrons and a picture as "@".
std::string shown(const doc::Story& st) {
  // Marks are added before the character at their position, so a mark at position size() cannot
  // appear: the loop stops one short of it.
  std::string out;
  // Both ends are read once before the loop; when they are equal there is no selection and only
  // "^" is written.
  const std::size_t a = st.selectionStart(), b = st.selectionEnd();
  for (std::size_t i = 0; i < st.size(); ++i) {
    if (i == a) out += a == b ? "^" : "[";
    // "]" goes before the first character after the selection. In "one[|two|three]|" the selection
    // runs from 3, the mark after "one", to 13, the story's last paragraph mark, so "]" lands just
    // before that mark.
    if (i == b && a != b) out += "]";
    // locate turns a story position into a paragraph index and an offset within that paragraph.
    const auto [para, offset] = st.locate(i);
    const doc::Paragraph& p = st.paragraphs()[para];
    // An offset equal to the paragraph's length is the paragraph's own mark, not text, so its
    // symbol replaces it and no text is read for it.
    if (offset == p.length()) {
      out += p.sectionEnd ? "#" : "|";
      continue;
    }
    const std::string c = st.text(i, i + 1);
    // A "\x01" character stands for a picture. Any other character is converted to UTF-8 so that
    // expected strings, such as the chevrons around a field name, can be written in UTF-8.
    out += c == "\x01" ? "@" : text::toUtf8(c);
  }
  return out;
}

class WordOperationsTest : public WordClassTest {
 protected:
  // Each case starts its own server with `version`, which is "16.0" unless given. The controls and
  // servers are torn down at the end of every case, so no document, bookmark or setting carries
  // over into the next case.
  void check(const Case* begin, const Case* end, const std::string& version = "16.0") {
    for (const Case* c = begin; c != end; ++c) {
      // The case's name is shown with any failure inside this iteration.
      SCOPED_TRACE(c->name);
      MSWORDCLASS w;
      start(w, version);
      // Nothing is typed for an empty `typed` and the transcript is left alone. When something is
      // typed, control 2's transcript is cleared so that SENDTEXT's own call is not expected in
      // `sent`.
      if (!c->typed.empty()) {
        w.SENDTEXT(c->typed);
        ole::oleControl(&window_, 2).clearTranscript();
      }
      // setUp works on the server's document model directly, so nothing it does appears in the
      // transcript.
      if (c->setUp) c->setUp(server_->session());
      // calls() is read only after `run` returns, so it holds every call the operation made.
      EXPECT_EQ(c->run(w), c->answer);
      EXPECT_EQ(calls(), c->sent);
      if (!c->shows.empty()) {
        // Only the active document's main story is shown; the header and footer are checked
        // separately where a test needs them.
        EXPECT_EQ(shown(server_->session().active->main), c->shows);
      }
      ole::releaseControls(&window_);
      ole::shutdownServers();
    }
  }
};

// The result recorded for a refused call. When a refused result is then used as the object of
// another call, it also shows up as that object's name, as in "read GetPropertyFailed.Text".
const std::string kFailed = "GetPropertyFailed";

// Creating, opening, saving, closing and printing: how each operation lays out and quotes its
// arguments, and what the server answers.
TEST_F(WordOperationsTest, DocumentsFilesAndPrinting) {
  const Case cases[] = {
      {"CREATEDOC on a template, quotes doubled",
       [](MSWORDCLASS& w) {
         // The template name's quote is doubled inside the quoted argument. The call is refused,
         // so the transcript ends with kFailed.
         w.CREATEDOC("a\"b.dot");
         return "";
       },
       {"read Documents.Add(\"a\"\"b.dot\") -> " + kFailed},
       ""},
      {"OPENDOC read-only",
       [](MSWORDCLASS& w) {
         // The second argument, 1, is sent in the third place of Open, with 0 before it.
         w.OPENDOC("x\"y.docx", 1);
         return "";
       },
       {"read Documents.Open(\"x\"\"y.docx\",0,1) -> " + kFailed},
       ""},
      {"OPENDOC with a password",
       [](MSWORDCLASS& w) {
         // With three arguments, the password moves to the fifth place and its quote is doubled,
         // while the second and fourth places get 0.
         w.OPENDOC("x.docx", "p\"w", 0);
         return "";
       },
       {"read Documents.Open(\"x.docx\",0,0,0,\"p\"\"w\") -> " + kFailed},
       ""},
      {"SETACTIVEDOCUMENT",
       [](MSWORDCLASS& w) {
         // The number indexes the Documents collection, and Activate is read with an empty result.
         w.SETACTIVEDOCUMENT(1);
         return "";
       },
       {"read Documents(1).Activate -> "},
       ""},
      {"GETDOCUMENTSCOUNT",
       [](MSWORDCLASS& w) { return num(w.GETDOCUMENTSCOUNT()); },
       {"read Documents.Count -> 1"},
       "1"},
      {"GETDOCUMENTVIEW",
       [](MSWORDCLASS& w) { return num(w.GETDOCUMENTVIEW()); },
       {"read ActiveWindow.ActivePane.View.Type -> 3"},
       "3"},
      {"GETDOCUMENTNAME reads the first document's name",
       [](MSWORDCLASS& w) { return std::string(text::clip(w.GETDOCUMENTNAME())); },
       {"read Documents(1).Name -> Document1"},
       "Document1"},
      {"SAVE without a name is refused",
       [](MSWORDCLASS& w) {
         // Without a name, a plain Save is sent, and the server refuses it for a document that was
         // never named.
         w.SAVE();
         return "";
       },
       {"read Application.ActiveDocument.Save -> " + kFailed},
       ""},
      {"SAVE(name) with empty passwords",
       [](MSWORDCLASS& w) {
         // SaveAs gets 0 for the second and third places, two empty passwords and fixed 1, 0, 0
         // elsewhere. The folder does not exist, so the call is refused.
         w.SAVE("/nonexistent-folder/a\"b.docx");
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"/nonexistent-folder/a\"\"b.docx\",0,0,\"\",1,"
        "\"\",0,0) -> " +
        kFailed},
       ""},
      {"SAVE(name, password) quotes the password",
       [](MSWORDCLASS& w) {
         // The password is quoted with its quote doubled and goes fourth; the second password
         // stays empty.
         w.SAVE("s.docx", "p\"w");
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"s.docx\",0,0,\"p\"\"w\",1,\"\",0,0) -> " +
        kFailed},
       ""},
      {"SAVE with five arguments: the passwords as the caller quoted them",
       [](MSWORDCLASS& w) {
         // With five arguments, 12 is sent second and the last argument, 1, goes seventh. The
         // passwords are sent with the quotes the caller put on them, neither doubled nor added.
         w.SAVE("s.docx", 12, "\"a\"", "\"b\"", 1);
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"s.docx\",12,0,\"a\",1,\"b\",1,0) -> " + kFailed},
       ""},
      {"CLOSEALLDOCS without saving",
       [](MSWORDCLASS& w) {
         // Closing with 0 discards the unnamed document, so the count read afterwards is 0.
         w.CLOSEALLDOCS(0);
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Close(0) -> ", "read Documents.Count -> 0"},
       "0"},
      {"CLOSEALLDOCS asking to save keeps a document that has no name",
       [](MSWORDCLASS& w) {
         // Close with no argument is refused while a document has no name, and that document stays
         // open: the count is 1.
         w.CLOSEALLDOCS();
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Close -> " + kFailed, "read Documents.Count -> 1"},
       "1"},
      {"CLOSEDOC closes the active document",
       [](MSWORDCLASS& w) {
         // The new document answers "Document#2", and CLOSEDOC closes that active one, so one
         // document is left.
         w.CREATEDOC();
         w.CLOSEDOC(0);
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Add -> Document#2", "read ActiveDocument.Close(0) -> ",
        "read Documents.Count -> 1"},
       "1"},
      {"CLOSEDOC without an argument",
       [](MSWORDCLASS& w) {
         // With no argument, Close is sent bare and is refused for the unnamed document.
         w.CLOSEDOC();
         return "";
       },
       {"read ActiveDocument.Close -> " + kFailed},
       ""},
      {"PRINTDOC with two arguments",
       [](MSWORDCLASS& w) {
         // With two arguments, the first, 2, goes to the eighth place and the second, 1, to the
         // twelfth. The first three places get 1, 0, 0, the eleventh gets 0 and the rest stay
         // empty.
         w.PRINTDOC(2, 1);
         return "";
       },
       {"read Application.ActiveDocument.PrintOut(1,0,0,,,,,2,,,0,1,,) -> " + kFailed},
       ""},
      {"PRINTDOC with twelve arguments, texts as given, pages clipped",
       [](MSWORDCLASS& w) {
         // With twelve arguments, the first, 3, moves to the eighth place and the other eleven
         // keep their order around it. The texts go out with the caller's own quotes, and the
         // blanks after "\"1-2\"" are clipped.
         w.PRINTDOC(3, 0, 1, 2, "\"o.prn\"", 4, 5, 6, "\"1-2\"  ", 7, 8, 9);
         return "";
       },
       {"read Application.ActiveDocument.PrintOut(0,1,2,\"o.prn\",4,5,6,3,\"1-2\",7,8,9) -> " +
        kFailed},
       ""},
      {"SETDEFAULTPATHS and GETDEFAULTPATHS keep each key",
       [](MSWORDCLASS& w) {
         // The blanks after "/docs" are clipped before writing. Each key keeps its own value, and
         // key 3, never set, reads back empty.
         w.SETDEFAULTPATHS(0, "/docs  ");
         w.SETDEFAULTPATHS(2, "/tpl");
         std::string answer(text::clip(w.GETDEFAULTPATHS(0)));
         answer += "|" + std::string(text::clip(w.GETDEFAULTPATHS(2)));
         return answer + "|" + std::string(text::clip(w.GETDEFAULTPATHS(3)));
       },
       {"write Options.DefaultFilePath(0) := /docs", "write Options.DefaultFilePath(2) := /tpl",
        "read Options.DefaultFilePath(0) -> /docs", "read Options.DefaultFilePath(2) -> /tpl",
        "read Options.DefaultFilePath(3) -> "},
       "/docs|/tpl|"},
      {"CHECKSPELLING and CHECKGRAMMAR are accepted",
       [](MSWORDCLASS& w) {
         // Both are sent as bare reads and the server accepts them with an empty result.
         w.CHECKSPELLING();
         w.CHECKGRAMMAR();
         return "";
       },
       {"read ActiveDocument.CheckSpelling -> ", "read ActiveDocument.CheckGrammar -> "},
       ""},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, CursorTablesAndPictures) {
  // The directory holds the picture files, which the INSERTIMAGE cases capture by reference.
  const TempDir dir;
  // A well-formed 96 by 48 PNG, written to disk, whose path is then used.
  const std::string png = dir.write("p.png", doc_test::tinyPng(96, 48));
  // The file starts with the PNG signature but is followed by text instead of chunks.
  const std::string bad = dir.write("bad.png", "\x89PNG\r\n\x1A\nnot really");
  // Its header and end chunk, without the image data: its size can be read, nothing else.
  const std::string whole = doc_test::tinyPng(96, 48);
  // 33 bytes are the 8-byte PNG signature plus the 25-byte IHDR chunk, and the last 12 bytes are
  // the IEND chunk.
  const std::string headerOnly =
      dir.write("header.png", whole.substr(0, 33) + whole.substr(whole.size() - 12));
  const Case cases[] = {
      {"CURSORUP, selecting 7 sends 1 and extends two lines up",
       [](MSWORDCLASS& w) { return num(w.CURSORUP(2, 5, 7)); },
       {"read Selection.MoveUp(5,2,1) -> 2"},
       "2",
       "one\rtwo\rthree",
       "one[|two|three]|"},
      {"CURSORDOWN one line, keeping the column",
       [](MSWORDCLASS& w) {
         // GOTOP sends HomeKey(6), which answers the characters moved: "ab\rcd" leaves the point
         // at 5, so the answer is 5.
         w.GOTOP();
         // The count, unit and extend arguments are sent as unit, count, extend, so (1, 1, 0) here
         // keeps that order only by chance.
         w.CURSORRIGHT(1, 1, 0);
         // The column after one character is kept on the next line, which gives "ab|c^d|".
         return num(w.CURSORDOWN(1, 5, 0));
       },
       {"read Selection.HomeKey(6) -> 5", "read Selection.MoveRight(1,1,0) -> 1",
        "read Selection.MoveDown(5,1,0) -> 1"},
       "1",
       "ab\rcd",
       "ab|c^d|"},
      {"CURSORDOWN past the last line moves nothing",
       [](MSWORDCLASS& w) { return num(w.CURSORDOWN(5, 5, 0)); },
       {"read Selection.MoveDown(5,5,0) -> 0"},
       "0",
       "ab",
       "ab^|"},
      {"CURSORLEFT by characters",
       [](MSWORDCLASS& w) { return num(w.CURSORLEFT(3, 1, 0)); },
       {"read Selection.MoveLeft(1,3,0) -> 3"},
       "3",
       "abcdef",
       "abc^def|"},
      {"CURSORRIGHT selecting",
       [](MSWORDCLASS& w) {
         // With the point at 0, selecting four characters to the right gives "[abcd]ef|".
         w.GOTOP();
         return num(w.CURSORRIGHT(4, 1, 1));
       },
       {"read Selection.HomeKey(6) -> 6", "read Selection.MoveRight(1,4,1) -> 4"},
       "4",
       "abcdef",
       "[abcd]ef|"},
      {"CURSORRIGHT by words",
       [](MSWORDCLASS& w) {
         // Unit 2 moves by words: two words from the top passes "one " and "two ", leaving the
         // point before "three".
         w.GOTOP();
         return num(w.CURSORRIGHT(2, 2, 0));
       },
       {"read Selection.HomeKey(6) -> 13", "read Selection.MoveRight(2,2,0) -> 2"},
       "2",
       "one two three",
       "one two ^three|"},
      {"CURSORLEFT by lines is refused",
       [](MSWORDCLASS& w) { return num(w.CURSORLEFT(1, 5, 0)); },
       {"read Selection.MoveLeft(5,1,0) -> " + kFailed},
       "0",
       "ab",
       "ab^|"},
      {"GOBOTTOM answers the characters moved",
       [](MSWORDCLASS& w) {
         // Nothing is typed beforehand here, so the typing is part of the transcript. HomeKey and
         // EndKey each answer 5, the length of "ab\rcd".
         w.SENDTEXT("ab\rcd");
         w.GOTOP();
         return num(w.GOBOTTOM());
       },
       {"read Selection.TypeText(\"ab\rcd\") -> ", "read Selection.HomeKey(6) -> 5",
        "read Selection.EndKey(6) -> 5"},
       "5"},
      {"CREATETABLE with autofit: the two lines above become a table",
       [](MSWORDCLASS& w) {
         // The second argument is the number of lines selected upward. The first argument, 16, is
         // the last ConvertToTable argument, and a third argument of 1 adds AutoFit. The point
         // then moves one line down past the table, so each tab and line end of the two lines
         // shows as a mark.
         w.CREATETABLE(16, 2, 1);
         return "";
       },
       {"read Application.Selection.MoveUp(5,2,1) -> 2",
        "read Application.Selection.ConvertToTable(1,,,,16) -> ",
        "read Application.Selection.Cells.AutoFit -> ",
        "read Application.Selection.MoveDown(5,1) -> 1"},
       "",
       "top\ra\tb\rc\td\r",
       "top|a|b|c|d|^|"},
      {"CREATETABLE with autofit 2 does not autofit",
       [](MSWORDCLASS& w) {
         // One line up; the 0 goes into ConvertToTable as given, and no AutoFit is sent.
         w.CREATETABLE(0, 1, 2);
         return "";
       },
       {"read Application.Selection.MoveUp(5,1,1) -> 1",
        "read Application.Selection.ConvertToTable(1,,,,0) -> ",
        "read Application.Selection.MoveDown(5,1) -> 1"},
       "",
       "x\ty\tz\r",
       "x|y|z|^|"},
      {"CREATETABLE over lines already in a table is refused",
       [](MSWORDCLASS& w) {
         // This makes a table of the line above, as in the cases before.
         w.CREATETABLE(0, 1, 1);
         // This moves back onto the line that is now inside the table.
         w.CURSORUP(1, 5, 0);
         // MoveUp answers 0 and the conversion is refused, yet AutoFit and MoveDown are still
         // sent: the steps go on after the refusal.
         w.CREATETABLE(0, 1, 1);
         return "";
       },
       {"read Application.Selection.MoveUp(5,1,1) -> 1",
        "read Application.Selection.ConvertToTable(1,,,,0) -> ",
        "read Application.Selection.Cells.AutoFit -> ",
        "read Application.Selection.MoveDown(5,1) -> 1", "read Selection.MoveUp(5,1,0) -> 1",
        "read Application.Selection.MoveUp(5,1,1) -> 0",
        "read Application.Selection.ConvertToTable(1,,,,0) -> " + kFailed,
        "read Application.Selection.Cells.AutoFit -> ",
        "read Application.Selection.MoveDown(5,1) -> 1"},
       "",
       "x\ty\r",
       "x|y|^|"},
      {"INSERTIMAGE: the name as the caller quoted it, clipped; a missing file is refused",
       [](MSWORDCLASS& w) {
         // The caller's quotes are kept and the trailing blanks clipped. The file does not exist,
         // so AddPicture is refused and the text is unchanged.
         w.INSERTIMAGE("\"/nowhere/p.png\"   ", 0, 1);
         return "";
       },
       {"read Selection.InLineShapes.AddPicture(\"/nowhere/p.png\",0,1) -> " + kFailed},
       "",
       "ab",
       "ab^|"},
      {"INSERTIMAGE of a PNG at the insertion point",
       [&](MSWORDCLASS& w) {
         // The point moves back one character first, so the picture goes between "a" and "b" and
         // the point ends after it.
         w.CURSORLEFT(1, 1, 0);
         w.INSERTIMAGE("\"" + png + "\"", 0, 1);
         return "";
       },
       {"read Selection.MoveLeft(1,1,0) -> 1",
        "read Selection.InLineShapes.AddPicture(\"" + png + "\",0,1) -> "},
       "",
       "ab",
       "a@^b|"},
      {"INSERTIMAGE of a damaged picture, or linked and not saved, is refused",
       [&](MSWORDCLASS& w) {
         // This file is refused because its body is not a picture.
         w.INSERTIMAGE("\"" + bad + "\"", 0, 1);
         // This file is also refused, because its size can be read but the image data is missing.
         w.INSERTIMAGE("\"" + headerOnly + "\"", 0, 1);
         // The same good picture is refused when sent with arguments 1 and 0 instead of 0 and 1.
         w.INSERTIMAGE("\"" + png + "\"", 1, 0);
         return "";
       },
       {"read Selection.InLineShapes.AddPicture(\"" + bad + "\",0,1) -> " + kFailed,
        "read Selection.InLineShapes.AddPicture(\"" + headerOnly + "\",0,1) -> " + kFailed,
        "read Selection.InLineShapes.AddPicture(\"" + png + "\",1,0) -> " + kFailed},
       "",
       "ab",
       "ab^|"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, SearchReplaceAndReadText) {
  // SEARCH sends its second argument as Wrap, its third as Forward and the last five as the Match
  // settings, each as given. The text is written without doubling its quote, and the blank after
  // it is kept. Execute is refused because the Match values are beyond what the server accepts.
  const std::vector<std::string> refusedSearch = {
      "read Selection.Find.ClearFormatting -> ",   "write Selection.Find.Text := a\"b ",
      "write Selection.Find.Forward := 0",         "write Selection.Find.Wrap := 1",
      "write Selection.Find.Format := 0",          "write Selection.Find.MatchCase := 2",
      "write Selection.Find.MatchWholeWord := 3",  "write Selection.Find.MatchWildcards := 4",
      "write Selection.Find.MatchSoundsLike := 5", "write Selection.Find.MatchAllWordForms := 6",
      "read Selection.Find.Execute -> " + kFailed};
  // A nonzero fourth argument goes to the top first. Nothing is typed in that case, so HomeKey
  // moves 0.
  std::vector<std::string> fromTop = {"read Selection.HomeKey(6) -> 0"};
  fromTop.insert(fromTop.end(), refusedSearch.begin(), refusedSearch.end());
  // The transcript of a plain search, with Forward and Wrap set to 1 and every Match setting 0.
  // `found` is Execute's result: "-1" for a hit and "0" for none.
  auto plainSearch = [](const std::string& text, const char* found) {
    return std::vector<std::string>{"read Selection.Find.ClearFormatting -> ",
                                    "write Selection.Find.Text := " + text,
                                    "write Selection.Find.Forward := 1",
                                    "write Selection.Find.Wrap := 1",
                                    "write Selection.Find.Format := 0",
                                    "write Selection.Find.MatchCase := 0",
                                    "write Selection.Find.MatchWholeWord := 0",
                                    "write Selection.Find.MatchWildcards := 0",
                                    "write Selection.Find.MatchSoundsLike := 0",
                                    "write Selection.Find.MatchAllWordForms := 0",
                                    std::string("read Selection.Find.Execute -> ") + found};
  };
  // "x a\"b y A\"B" is 11 characters and the point is at its end, so going to the top moves 11.
  std::vector<std::string> twice = {"read Selection.HomeKey(6) -> 11"};
  for (const auto& t : plainSearch("a\"b", "-1")) twice.push_back(t);
  for (const auto& t : plainSearch("a\"b", "-1")) twice.push_back(t);
  // This builds a setUp that bookmarks the main story from start to end under the name m"k. For
  // example, 5 to 6 in "Dear X," covers the "X".
  auto markAt = [](std::size_t start, std::size_t end) {
    return [start, end](doc::Session& s) { s.active->main.setBookmark("m\"k", start, end); };
  };
  // REPLACE with a third argument of 0 replaces every hit through one Content.Find.Execute and
  // answers 1 for a -1 result. With 1, it goes to the bookmark and inserts there, answering 0 even
  // when it inserts. A fourth argument of 1 or 2 first sets SeekView 9 or 10, 3 moves nothing, and
  // SeekView 0 is always written last. READTEXT with a first argument of 0 reads the whole
  // document, and any other value reads the given range.
  const Case cases[] = {
      {"SEARCH with matching the word processor cannot do is refused",
       [](MSWORDCLASS& w) { return num(w.SEARCH("a\"b ", 1, 0, 0, 2, 3, 4, 5, 6)); }, refusedSearch,
       "0"},
      {"SEARCH from the top, refused",
       [](MSWORDCLASS& w) { return num(w.SEARCH("a\"b ", 1, 0, 9, 2, 3, 4, 5, 6)); }, fromTop, "0"},
      {"SEARCH wrapping round selects the text found",
       [](MSWORDCLASS& w) { return num(w.SEARCH("a\"b", 1, 1, 0, 0, 0, 0, 0, 0)); },
       plainSearch("a\"b", "-1"), "1", "x a\"b y A\"B", "x [a\"b] y A\"B|"},
      {"SEARCH again finds the next one",
       [](MSWORDCLASS& w) {
         // The first search starts from the top and selects the first "a\"b".
         w.SEARCH("a\"b", 1, 1, 1, 0, 0, 0, 0, 0);
         // The second search goes on from that selection. MatchCase is 0, so "A\"B" is the next
         // hit.
         return num(w.SEARCH("a\"b", 1, 1, 0, 0, 0, 0, 0, 0));
       },
       twice, "1", "x a\"b y A\"B", "x a\"b y [A\"B]|"},
      {"SEARCH of an absent text leaves the selection",
       [](MSWORDCLASS& w) { return num(w.SEARCH("zz", 1, 1, 0, 0, 0, 0, 0, 0)); },
       plainSearch("zz", "0"), "0", "ab", "ab^|"},
      {"REPLACE text form, quotes doubled, every occurrence",
       [](MSWORDCLASS& w) { return num(w.REPLACE("a\"b", "c\"d", 0, 0)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 0",
        "read ActiveDocument.Content.Find.Execute(\"a\"\"b\",0,0,0,0,0,1,1,0,\"c\"\"d\",2) -> -1"},
       "1",
       "a\"b and A\"B.",
       "c\"d and c\"d.^|"},
      {"REPLACE text form from the header replaces in the main text",
       [](MSWORDCLASS& w) { return num(w.REPLACE("a", "bb", 0, 1)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 9",
        "write ActiveWindow.ActivePane.View.SeekView := 0",
        "read ActiveDocument.Content.Find.Execute(\"a\",0,0,0,0,0,1,1,0,\"bb\",2) -> -1"},
       "1",
       "xa",
       "xbb^|"},
      {"REPLACE of an absent text answers 0",
       [](MSWORDCLASS& w) { return num(w.REPLACE("q", "r", 0, 0)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 0",
        "read ActiveDocument.Content.Find.Execute(\"q\",0,0,0,0,0,1,1,0,\"r\",2) -> 0"},
       "0",
       "ab",
       "ab^|"},
      {"REPLACE bookmark form in the main text",
       [](MSWORDCLASS& w) { return num(w.REPLACE("m\"k", "x\"y", 1, 0)); },
       {"read Selection.GoTo(,,,\"m\"\"k\") -> Range#2", "read WordBasic.Insert(\"x\"\"y\") -> ",
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0",
       "Dear X,",
       "Dear x\"y^,|",
       markAt(5, 6)},
      {"REPLACE bookmark form from the footer finds the bookmark in the main text",
       [](MSWORDCLASS& w) { return num(w.REPLACE("M\"K", "x", 1, 2)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 10",
        "read Selection.GoTo(,,,\"M\"\"K\") -> Range#2", "read WordBasic.Insert(\"x\") -> ",
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0",
       "ab",
       "ax^|",
       markAt(1, 2)},
      {"REPLACE with where 3 does not move; an empty bookmark takes the text",
       [](MSWORDCLASS& w) { return num(w.REPLACE("m\"k", "x", 1, 3)); },
       {"read Selection.GoTo(,,,\"m\"\"k\") -> Range#2", "read WordBasic.Insert(\"x\") -> ",
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0",
       "ab",
       "ax^b|",
       markAt(1, 1)},
      {"REPLACE at a bookmark that does not exist types nothing anywhere",
       [](MSWORDCLASS& w) { return num(w.REPLACE("none", "x", 1, 0)); },
       {"read Selection.GoTo(,,,\"none\") -> " + kFailed,
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0",
       "ab",
       "ab^|"},
      {"READTEXT of a range",
       [](MSWORDCLASS& w) { return w.READTEXT(1, 5); },
       {"read ActiveDocument.Range(1,5) -> Range#2", "read Range#2.Text -> ello [locked]"},
       "ello",
       "hello world"},
      {"READTEXT of the whole document",
       [](MSWORDCLASS& w) { return w.READTEXT(0, 5); },
       {"read ActiveDocument.Range -> Range#2", "read Range#2.Text -> hi\rthere\r [locked]"},
       "hi\rthere\r",
       "hi\rthere"},
      {"READTEXT past the end is refused",
       [](MSWORDCLASS& w) { return w.READTEXT(1, 50); },
       {"read ActiveDocument.Range(1,50) -> " + kFailed,
        "read GetPropertyFailed.Text -> " + kFailed + " [locked]"},
       kFailed,
       "hi"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, MailMerge) {
  const TempDir dir;
  // The source is tab-separated with CR LF line ends. Bob's City is empty, and the third name is
  // quoted with its inner quotes doubled, which the merge turns back into Cy "C".
  const std::string source =
      dir.write("cli\"ents.txt", "Name\tCity\r\nAna\tLima\r\nBob\t\r\n\"Cy \"\"C\"\"\"\tOslo\r\n");
  // The path as OpenDataSource receives it, with the quote in the file name doubled.
  const std::string doubled = std::string(dir.path) + "/cli\"\"ents.txt";
  // ADDMERGEFIELD writes its fourth argument as MatchCase and, when its seventh argument is
  // nonzero, goes to the top before each search. Execute's line is added separately, because each
  // round ends differently.
  std::vector<std::string> findName = {"read Selection.HomeKey(6) -> 0",
                                       "read Selection.Find.ClearFormatting -> ",
                                       "write Selection.Find.Text := Name",
                                       "write Selection.Find.Forward := 1",
                                       "write Selection.Find.Wrap := 1",
                                       "write Selection.Find.Format := 0",
                                       "write Selection.Find.MatchCase := 1",
                                       "write Selection.Find.MatchWholeWord := 0",
                                       "write Selection.Find.MatchWildcards := 0",
                                       "write Selection.Find.MatchSoundsLike := 0",
                                       "write Selection.Find.MatchAllWordForms := 0"};
  // The field is named like the text it replaces: the field never matches the search again.
  std::vector<std::string> selfMatching = findName;
  // "Dear Name,\r" is 11 characters and the point is at its end, so the first HomeKey moves 11.
  selfMatching.front() = "read Selection.HomeKey(6) -> 11";
  // After a hit, the start (5, where "Name" begins) and the range are read. Content.Find.Execute
  // is sent, the field is added over that range, and ClearFormatting opens the next round.
  for (const char* t : {"read Selection.Find.Execute -> -1", "read Selection.Start -> 5",
                        "read Selection.Range -> Range#2",
                        "read ActiveDocument.Content.Find.Execute(\"Name\") -> -1",
                        "read ActiveDocument.Fields.Add(Range#2,59,\"Name\") -> ",
                        "read Selection.Find.ClearFormatting -> "})
    selfMatching.push_back(t);
  // The field now counts as one character after "Dear ", so going back to the top from just after
  // it moves 6.
  findName.front() = "read Selection.HomeKey(6) -> 6";
  for (std::size_t i = 0; i < findName.size(); ++i) selfMatching.push_back(findName[i]);
  // The field's text is no longer found, so the loop ends after one replacement and ADDMERGEFIELD
  // answers 0.
  selfMatching.push_back("read Selection.Find.Execute -> 0");
  // The version is read first to choose how OpenDataSource is called. At 16.0 only the quoted path
  // is sent, while 8.0 gets the longer form tested further down.
  const std::vector<std::string> openSource = {
      "read Application.Version -> 16.0",
      "read ActiveDocument.MailMerge.OpenDataSource(\"" + doubled + "\") -> "};
  // `a` is taken by value so that each use returns a new vector and leaves openSource unchanged.
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // This turns the typed words City and Name into merge-field runs: each word is found, selected
  // and replaced by a field carrying that name.
  auto letter = [](doc::Session& s) {
    doc::Story& st = s.active->main;
    doc::Run field;
    field.kind = doc::RunKind::Field;
    for (const char* name : {"City", "Name"}) {
      // The search runs over the whole story and is repeated after each insertion, so the second
      // word's position already takes the first field into account.
      const auto at = st.find(name, {}, 0, 0, st.size());
      st.select(at->first, at->second);
      field.text = name;
      st.insertObject(field);
    }
  };
  const Case cases[] = {
      {"SETMERGETYPE and GETMERGETYPE",
       [](MSWORDCLASS& w) {
         // Before any type is set, MainDocumentType reads -1.
         const std::string before = num(w.GETMERGETYPE());
         w.SETMERGETYPE(3);
         return before + "," + num(w.GETMERGETYPE());
       },
       {"read ActiveDocument.MailMerge.MainDocumentType -> -1",
        "write ActiveDocument.MailMerge.MainDocumentType := 3",
        "read ActiveDocument.MailMerge.MainDocumentType -> 3"},
       "-1,3"},
      {"SETMERGESOURCE, version 9 on: the quoted path; GETMERGESOURCE names it",
       [&](MSWORDCLASS& w) {
         // The trailing blanks are clipped, the path is sent with its quote doubled, and the name
         // read back is the path as given.
         w.SETMERGESOURCE(source + "  ");
         return std::string(text::clip(w.GETMERGESOURCE()));
       },
       then(openSource, {"read ActiveDocument.MailMerge.DataSource.Name -> " + source}), source},
      {"SETMERGESOURCE of a missing file is refused",
       [](MSWORDCLASS& w) {
         // Opening a file that does not exist is refused, and reading the source's name afterwards
         // is refused too, so the answer is kFailed.
         w.SETMERGESOURCE("/data/a\"b.txt  ");
         return std::string(text::clip(w.GETMERGESOURCE()));
       },
       {"read Application.Version -> 16.0",
        "read ActiveDocument.MailMerge.OpenDataSource(\"/data/a\"\"b.txt\") -> " + kFailed,
        "read ActiveDocument.MailMerge.DataSource.Name -> " + kFailed},
       kFailed},
      {"SETMERGERECORDS and SETMERGEOPTIONS, then EXECUTEMERGE: one section per record",
       [&](MSWORDCLASS& w) {
         w.SETMERGESOURCE(source);
         // -1 is written as the last record unchanged.
         w.SETMERGERECORDS(2, -1);
         // The first argument is written as Destination and the second as SuppressBlankLines.
         w.SETMERGEOPTIONS(0, 1);
         // EXECUTEMERGE writes SuppressBlankLines again from its second argument before Execute.
         // It answers 1, and the merged letters open as a second document.
         const std::string answer = num(w.EXECUTEMERGE(1, 1));
         return answer + "," + num(w.GETDOCUMENTSCOUNT());
       },
       then(openSource,
            {"write ActiveDocument.MailMerge.DataSource.FirstRecord := 2",
             "write ActiveDocument.MailMerge.DataSource.LastRecord := -1",
             "write ActiveDocument.MailMerge.Destination := 0",
             "write ActiveDocument.MailMerge.SuppressBlankLines := 1",
             "write ActiveDocument.MailMerge.SuppressBlankLines := 1",
             "read ActiveDocument.MailMerge.Execute(1) -> ", "read Documents.Count -> 2"}),
       "1,2", "Dear Name,\rCity\rBye", "^Dear Bob,|Bye#Dear Cy \"C\",|Oslo|Bye|", letter},
      {"EXECUTEMERGE keeping blank lines",
       [&](MSWORDCLASS& w) {
         // Records 2 to 2 keep Bob alone. With a second argument of 0, his empty City line stays
         // as "||".
         w.SETMERGESOURCE(source);
         w.SETMERGERECORDS(2, 2);
         return num(w.EXECUTEMERGE(0, 0));
       },
       then(openSource, {"write ActiveDocument.MailMerge.DataSource.FirstRecord := 2",
                         "write ActiveDocument.MailMerge.DataSource.LastRecord := 2",
                         "write ActiveDocument.MailMerge.SuppressBlankLines := 0",
                         "read ActiveDocument.MailMerge.Execute(0) -> "}),
       "1", "Dear Name,\rCity\rBye", "^Dear Bob,||Bye|", letter},
      {"EXECUTEMERGE without a data source answers 0",
       [](MSWORDCLASS& w) { return num(w.EXECUTEMERGE(1, 0)); },
       {"write ActiveDocument.MailMerge.SuppressBlankLines := 0",
        "read ActiveDocument.MailMerge.Execute(1) -> " + kFailed},
       "0"},
      {"EXECUTEMERGE to the printer converts the letters and hands them to lp",
       [&](MSWORDCLASS& w) {
         // Stand-ins: the converter's output is written as the real one would write it.
         auto programs = std::make_shared<launch::RecordingLauncher>();
         // For the converter, the document is the last argument and the output folder the one
         // before it. A file named after the document's stem with ".pdf" is written there. Every
         // launch reports that it started and exited with 0.
         programs->setRespond([](const launch::RecordingLauncher::Launch& l) {
           if (l.program.ends_with("soffice")) {
             const std::string& doc = l.args.back();
             const std::string& outdir = l.args[l.args.size() - 2];
             std::ofstream(outdir + "/" + std::filesystem::path(doc).stem().string() + ".pdf")
                 << "%PDF";
           }
           launch::Outcome ran;
           ran.started = true;
           ran.exitStatus = 0;
           return ran;
         });
         // The launcher is installed just for the merge and reset to nullptr right after, so later
         // cases use the default one.
         launch::setLauncher(programs);
         w.SETMERGESOURCE(source);
         // Destination 1 sends the merge to the printer: the converter runs first and lp is handed
         // its output.
         w.SETMERGEOPTIONS(1, 0);
         const std::string answer = num(w.EXECUTEMERGE(1, 0));
         launch::setLauncher(nullptr);
         std::string ran;
         // Only each program and its first argument are recorded, which keeps the expected answer
         // short.
         for (const auto& l : programs->launches()) ran += " " + l.program + " " + l.args[0];
         return answer + ran;
       },
       then(openSource, {"write ActiveDocument.MailMerge.Destination := 1",
                         "write ActiveDocument.MailMerge.SuppressBlankLines := 0",
                         "write ActiveDocument.MailMerge.SuppressBlankLines := 0",
                         "read ActiveDocument.MailMerge.Execute(1) -> "}),
       "1 /stand-in/soffice --headless /stand-in/lp -n"},
      {"e-mail subject and address field",
       [](MSWORDCLASS& w) {
         // Both values are written as given and read back unchanged.
         w.SETEMAILSUBJECT("Subj");
         w.SETEMAILADDRESSFIELD("MAIL");
         std::string answer(text::clip(w.GETEMAILSUBJECT()));
         return answer + std::string(text::clip(w.GETEMAILADDRESSFIELD()));
       },
       {"write ActiveDocument.MailMerge.MailSubject := Subj",
        "write ActiveDocument.MailMerge.MailAddressFieldName := MAIL",
        "read ActiveDocument.MailMerge.MailSubject -> Subj",
        "read ActiveDocument.MailMerge.MailAddressFieldName -> MAIL"},
       "SubjMAIL"},
      {"ADDMERGEFIELD of a text that does not occur, in the insertion point's story",
       [](MSWORDCLASS& w) { return num(w.ADDMERGEFIELD("zz", "F", 0, 1, 0, 0, 0)); },
       {"read Selection.Find.ClearFormatting -> ", "write Selection.Find.Text := zz",
        "write Selection.Find.Forward := 1", "write Selection.Find.Wrap := 1",
        "write Selection.Find.Format := 0", "write Selection.Find.MatchCase := 1",
        "write Selection.Find.MatchWholeWord := 0", "write Selection.Find.MatchWildcards := 0",
        "write Selection.Find.MatchSoundsLike := 0", "write Selection.Find.MatchAllWordForms := 0",
        "read Selection.Find.Execute -> 0"},
       "0",
       "ab",
       "ab^|"},
      {"ADDMERGEFIELD of a field named like its text ends after the one replacement",
       [](MSWORDCLASS& w) { return num(w.ADDMERGEFIELD("Name", "Name", 0, 1, 0, 0, 1)); },
       selfMatching, "0", "Dear Name,\r", "^Dear \xC2\xABName\xC2\xBB,||"},
  };
  check(std::begin(cases), std::end(cases));
}

// With a place given, the header and the footer are searched first, in print layout, then the
// story the insertion point was in.
TEST_F(WordOperationsTest, MergeFieldsInTheHeaderAndFooter) {
  // A fourth argument of 0 writes MatchCase 0 here; `home` is the characters HomeKey answers to
  // have moved.
  auto settings = [](const std::string& home) {
    return std::vector<std::string>{"read Selection.HomeKey(6) -> " + home,
                                    "read Selection.Find.ClearFormatting -> ",
                                    "write Selection.Find.Text := Name",
                                    "write Selection.Find.Forward := 1",
                                    "write Selection.Find.Wrap := 1",
                                    "write Selection.Find.Format := 0",
                                    "write Selection.Find.MatchCase := 0",
                                    "write Selection.Find.MatchWholeWord := 0",
                                    "write Selection.Find.MatchWildcards := 0",
                                    "write Selection.Find.MatchSoundsLike := 0",
                                    "write Selection.Find.MatchAllWordForms := 0"};
  };
  // The current pane (0) and view type (1) are read. Normal view is switched to print layout (3)
  // before SeekView 9 opens the header.
  std::vector<std::string> sent = {"read ActiveWindow.ActivePane.View.SeekView -> 0",
                                   "read ActiveWindow.ActivePane.View.Type -> 1",
                                   "write ActiveWindow.ActivePane.View.Type := 3",
                                   "write ActiveWindow.ActivePane.View.SeekView := 9"};
  auto add = [&](const std::vector<std::string>& more) {
    sent.insert(sent.end(), more.begin(), more.end());
  };
  add(settings("0"));
  // "To Name" has its hit at 3. Content.Find.Execute answers 0 because the main text is "ab", and
  // the field is still added.
  add({"read Selection.Find.Execute -> -1", "read Selection.Start -> 3",
       "read Selection.Range -> Range#2", "read ActiveDocument.Content.Find.Execute(\"Name\") -> 0",
       "read ActiveDocument.Fields.Add(Range#2,59,\"Name\") -> ",
       "read Selection.Find.ClearFormatting -> "});
  // "To " plus the one-character field puts the point at 4.
  add(settings("4"));
  // Once the header has no more hits, the view type is read again and SeekView 10 moves on to the
  // footer.
  add({"read Selection.Find.Execute -> 0", "read ActiveWindow.ActivePane.View.Type -> 3",
       "write ActiveWindow.ActivePane.View.SeekView := 10"});
  add(settings("0"));
  // The footer is empty, so there is no hit, and SeekView 0 returns to the main story.
  add({"read Selection.Find.Execute -> 0", "write ActiveWindow.ActivePane.View.SeekView := 0"});
  add(settings("0"));
  // The insertion point's own story is searched last; GOTOP left its point at 0, and there is no
  // hit there either.
  add({"read Selection.Find.Execute -> 0"});
  MSWORDCLASS w;
  start(w);
  w.SENDTEXT("ab");
  w.GOTOP();
  doc::Document& d = *server_->session().active;
  // The header text is put straight into the document model, so it never reaches the transcript.
  d.header.typeText("To Name", false);
  d.viewType = 1;  // normal view: print layout is switched to
  // The setup's own calls are dropped so that only ADDMERGEFIELD's calls are compared.
  ole::oleControl(&window_, 2).clearTranscript();
  EXPECT_EQ(w.ADDMERGEFIELD("Name", "Name", 1, 0, 0, 0, 1), 0);
  EXPECT_EQ(calls(), sent);
  // The header ends up with the field in place of "Name" and the point at the start.
  EXPECT_EQ(shown(d.header), "^To \xC2\xABName\xC2\xBB|");
  // Print layout is still in force after the call ends.
  EXPECT_EQ(d.viewType, 3);
}

// At version 8.0, OpenDataSource gets the long form: the doubled path, fixed flags, and a SELECT
// on the file's stem with its quote doubled.
TEST_F(WordOperationsTest, MergeSourceBelowVersionNineNamesTheTable) {
  const TempDir dir;
  const std::string source = dir.write("cli\"ents.txt", "A\n1\n");
  const std::string doubled = std::string(dir.path) + "/cli\"\"ents.txt";
  const Case cases[] = {
      {"a path with a folder and an extension",
       [](MSWORDCLASS& w) {
         // The table name drops both the folder and ".txt". The file is not there, so the open is
         // refused.
         w.SETMERGESOURCE("C:\\data\\cli\"ents.txt");
         return "";
       },
       {"read Application.Version -> 8.0",
        "read ActiveDocument.MailMerge.OpenDataSource(\"C:\\data\\cli\"\"ents.txt\", 0, False, "
        "False, True, False, , , , , , \"\", \"SELECT * FROM cli\"\"ents\", \"\") -> " +
            kFailed},
       ""},
      {"a file that is there is opened",
       [&](MSWORDCLASS& w) {
         w.SETMERGESOURCE(source);
         return std::string(text::clip(w.GETMERGESOURCE()));
       },
       {"read Application.Version -> 8.0",
        "read ActiveDocument.MailMerge.OpenDataSource(\"" + doubled +
            "\", 0, False, False, True, False, , , , , , \"\", \"SELECT * FROM cli\"\"ents\", "
            "\"\") -> ",
        "read ActiveDocument.MailMerge.DataSource.Name -> " + source},
       source},
  };
  // Every case here runs against a server that reports version 8.0.
  check(std::begin(cases), std::end(cases), "8.0");
}

TEST_F(WordOperationsTest, ClipboardWildcardsAndApplicationState) {
  // "the ACME firm" is 13 characters, so the fourth argument's go-to-top moves 13. The second
  // argument, 0, turns Wrap off, and the seventh turns wildcards on.
  auto wildcardSearch = [](const std::string& text, const std::string& found) {
    return std::vector<std::string>{"read Selection.HomeKey(6) -> 13",
                                    "read Selection.Find.ClearFormatting -> ",
                                    "write Selection.Find.Text := " + text,
                                    "write Selection.Find.Forward := 1",
                                    "write Selection.Find.Wrap := 0",
                                    "write Selection.Find.Format := 0",
                                    "write Selection.Find.MatchCase := 0",
                                    "write Selection.Find.MatchWholeWord := 0",
                                    "write Selection.Find.MatchWildcards := 1",
                                    "write Selection.Find.MatchSoundsLike := 0",
                                    "write Selection.Find.MatchAllWordForms := 0",
                                    "read Selection.Find.Execute -> " + found};
  };
  const Case cases[] = {
      {"SEARCH with wildcards selects what the pattern matches",
       [](MSWORDCLASS& w) { return num(w.SEARCH("<[A-Z]@>", 0, 1, 1, 0, 0, 1, 0, 0)); },
       wildcardSearch("<[A-Z]@>", "-1"), "1", "the ACME firm", "the [ACME] firm|"},
      {"SEARCH with a pattern that cannot be read is refused",
       [](MSWORDCLASS& w) { return num(w.SEARCH("[A-", 0, 1, 1, 0, 0, 1, 0, 0)); },
       wildcardSearch("[A-", kFailed), "0", "the ACME firm", "^the ACME firm|"},
      {"COPY and PASTE: the selection again at the insertion point",
       [](MSWORDCLASS& w) {
         // CURSORLEFT with extend 1 selects "cde", the last three characters.
         w.CURSORLEFT(3, 1, 1);
         w.COPY();
         // HomeKey moves 2, from the selection's start back to 0.
         w.GOTOP();
         // The copied text goes in at the top and the original stays, which gives "cde^abcde|".
         w.PASTE();
         return "";
       },
       {"read Selection.MoveLeft(1,3,1) -> 3", "read Selection.Copy -> ",
        "read Selection.HomeKey(6) -> 2", "read Selection.Paste -> "},
       "",
       "abcde",
       "cde^abcde|"},
      {"CUT takes the selection away; PASTE puts it back elsewhere",
       [](MSWORDCLASS& w) {
         w.CURSORLEFT(2, 1, 1);
         // The cut leaves "abc" with the point at 3, so the HomeKey that follows moves 3.
         w.CUT();
         w.GOTOP();
         w.PASTE();
         return "";
       },
       {"read Selection.MoveLeft(1,2,1) -> 2", "read Selection.Cut -> ",
        "read Selection.HomeKey(6) -> 3", "read Selection.Paste -> "},
       "",
       "abcde",
       "de^abc|"},
      {"COPY of nothing selected and PASTE of nothing copied are refused",
       [](MSWORDCLASS& w) {
         // With no selection, Copy is refused, and with nothing copied, Paste is refused too; the
         // text stays as typed.
         w.COPY();
         w.PASTE();
         return "";
       },
       {"read Selection.Copy -> " + kFailed, "read Selection.Paste -> " + kFailed},
       "",
       "ab",
       "ab^|"},
      {"Alerts, screen updating and the window state are kept",
       [](MSWORDCLASS& w) {
         w.SETDISPLAYALERTS(0);
         // DisplayAlerts reads back 0 after being set to 0.
         const std::int32_t off = w.GETDISPLAYALERTS();
         w.SETDISPLAYALERTS(1);
         w.SETSCREENUPDATING(0);
         // MAXIMIZE writes WindowState 1 and MINIMIZE writes 2, and each reads back as written.
         w.MAXIMIZE();
         const std::string maximized(text::clip(w.GETPROPERTY("Application.WindowState")));
         w.MINIMIZE();
         // After DisplayAlerts is set to 1 it reads back -1, which is why the expected answer is
         // "0 -1 1 2".
         const std::string on = num(w.GETDISPLAYALERTS());
         return num(off) + " " + on + " " + maximized + " " +
                std::string(text::clip(w.GETPROPERTY("Application.WindowState")));
       },
       {"write DisplayAlerts := 0", "read DisplayAlerts -> 0", "write DisplayAlerts := 1",
        "write ScreenUpdating := 0", "write Application.WindowState := 1",
        "read Application.WindowState -> 1", "write Application.WindowState := 2",
        "read DisplayAlerts -> -1", "read Application.WindowState -> 2"},
       "0 -1 1 2"},
  };
  check(std::begin(cases), std::end(cases));
}

// QUIT lets the server go; the document typed and never saved is written at the end of the
// program, as one left open would be.
TEST_F(WordOperationsTest, QuitKeepsTheDocumentsForTheEnd) {
  MSWORDCLASS w;
  start(w);
  w.SENDTEXT("kept");
  ole::oleControl(&window_, 2).clearTranscript();
  // Quit is read and the control records Deactivate. The transcript is cleared just before this
  // call, so these are its only calls.
  w.QUIT();
  EXPECT_EQ(calls(), (std::vector<std::string>{"read Quit -> ", "Deactivate [locked]"}));
  EXPECT_EQ(w.GETDOCUMENTSCOUNT(), 0);
  // The server's session has no documents left once Quit returns.
  EXPECT_TRUE(server_->session().documents.empty());
  TempDir dir;
  std::ostringstream log;
  // The typed document is still written to the directory as Document1.docx. On failure, the log is
  // printed next to the check.
  ASSERT_TRUE(server_->persistUnsavedIn(dir.path, log));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/Document1.docx")) << log.str();
}

}  // namespace

}  // namespace office
