// The document operations beyond the reports' own: what each one sends and what it answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/text/cp1252.h"
#include "tests/office/word_fixture.h"

namespace office {
namespace {

struct Case {
  const char* name;
  std::function<std::string(MSWORDCLASS&)> run;  // the operation's answer as text
  std::vector<std::string> sent;
  std::string answer;
};

std::string num(std::int64_t v) {
  return std::to_string(v);
}

class WordOperationsTest : public WordClassTest {
 protected:
  void check(const Case* begin, const Case* end, const std::string& version = "16.0") {
    for (const Case* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->name);
      MSWORDCLASS w;
      start(w, version);
      EXPECT_EQ(c->run(w), c->answer);
      EXPECT_EQ(calls(), c->sent);
      ole::releaseControls(&window_);
      ole::shutdownServers();
    }
  }
};

const std::string kFailed = "GetPropertyFailed";

TEST_F(WordOperationsTest, DocumentsFilesAndPrinting) {
  const Case cases[] = {
      {"CREATEDOC on a template, quotes doubled",
       [](MSWORDCLASS& w) {
         w.CREATEDOC("a\"b.dot");
         return "";
       },
       {"read Documents.Add(\"a\"\"b.dot\") -> " + kFailed},
       ""},
      {"OPENDOC read-only",
       [](MSWORDCLASS& w) {
         w.OPENDOC("x\"y.docx", 1);
         return "";
       },
       {"read Documents.Open(\"x\"\"y.docx\",0,1) -> " + kFailed},
       ""},
      {"OPENDOC with a password",
       [](MSWORDCLASS& w) {
         w.OPENDOC("x.docx", "p\"w", 0);
         return "";
       },
       {"read Documents.Open(\"x.docx\",0,0,0,\"p\"\"w\") -> " + kFailed},
       ""},
      {"SETACTIVEDOCUMENT",
       [](MSWORDCLASS& w) {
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
         w.SAVE();
         return "";
       },
       {"read Application.ActiveDocument.Save -> " + kFailed},
       ""},
      {"SAVE(name) with empty passwords",
       [](MSWORDCLASS& w) {
         w.SAVE("/nonexistent-folder/a\"b.docx");
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"/nonexistent-folder/a\"\"b.docx\",0,0,\"\",1,"
        "\"\",0,0) -> " +
        kFailed},
       ""},
      {"SAVE(name, password) quotes the password",
       [](MSWORDCLASS& w) {
         w.SAVE("s.docx", "p\"w");
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"s.docx\",0,0,\"p\"\"w\",1,\"\",0,0) -> " +
        kFailed},
       ""},
      {"SAVE with five arguments: the passwords as the caller quoted them",
       [](MSWORDCLASS& w) {
         w.SAVE("s.docx", 12, "\"a\"", "\"b\"", 1);
         return "";
       },
       {"read Application.ActiveDocument.SaveAs(\"s.docx\",12,0,\"a\",1,\"b\",1,0) -> " + kFailed},
       ""},
      {"CLOSEALLDOCS without saving",
       [](MSWORDCLASS& w) {
         w.CLOSEALLDOCS(0);
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Close(0) -> ", "read Documents.Count -> 0"},
       "0"},
      {"CLOSEALLDOCS asking to save keeps a document that has no name",
       [](MSWORDCLASS& w) {
         w.CLOSEALLDOCS();
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Close -> " + kFailed, "read Documents.Count -> 1"},
       "1"},
      {"CLOSEDOC closes the active document",
       [](MSWORDCLASS& w) {
         w.CREATEDOC();
         w.CLOSEDOC(0);
         return num(w.GETDOCUMENTSCOUNT());
       },
       {"read Documents.Add -> Document#2", "read ActiveDocument.Close(0) -> ",
        "read Documents.Count -> 1"},
       "1"},
      {"CLOSEDOC without an argument",
       [](MSWORDCLASS& w) {
         w.CLOSEDOC();
         return "";
       },
       {"read ActiveDocument.Close -> " + kFailed},
       ""},
      {"PRINTDOC with two arguments",
       [](MSWORDCLASS& w) {
         w.PRINTDOC(2, 1);
         return "";
       },
       {"read Application.ActiveDocument.PrintOut(1,0,0,,,,,2,,,0,1,,) -> " + kFailed},
       ""},
      {"PRINTDOC with twelve arguments, texts as given, pages clipped",
       [](MSWORDCLASS& w) {
         w.PRINTDOC(3, 0, 1, 2, "\"o.prn\"", 4, 5, 6, "\"1-2\"  ", 7, 8, 9);
         return "";
       },
       {"read Application.ActiveDocument.PrintOut(0,1,2,\"o.prn\",4,5,6,3,\"1-2\",7,8,9) -> " +
        kFailed},
       ""},
      {"SETDEFAULTPATHS and GETDEFAULTPATHS keep each key",
       [](MSWORDCLASS& w) {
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
  const Case cases[] = {
      {"CURSORUP, selecting 7 sends 1",
       [](MSWORDCLASS& w) { return num(w.CURSORUP(2, 5, 7)); },
       {"read Selection.MoveUp(5,2,1) -> " + kFailed},
       "0"},
      {"CURSORDOWN",
       [](MSWORDCLASS& w) { return num(w.CURSORDOWN(1, 5, 0)); },
       {"read Selection.MoveDown(5,1,0) -> " + kFailed},
       "0"},
      {"CURSORLEFT",
       [](MSWORDCLASS& w) { return num(w.CURSORLEFT(3, 1, 0)); },
       {"read Selection.MoveLeft(1,3,0) -> " + kFailed},
       "0"},
      {"CURSORRIGHT",
       [](MSWORDCLASS& w) { return num(w.CURSORRIGHT(4, 1, 1)); },
       {"read Selection.MoveRight(1,4,1) -> " + kFailed},
       "0"},
      {"GOBOTTOM answers the characters moved",
       [](MSWORDCLASS& w) {
         w.SENDTEXT("ab\rcd");
         w.GOTOP();
         return num(w.GOBOTTOM());
       },
       {"read Selection.TypeText(\"ab\rcd\") -> ", "read Selection.HomeKey(6) -> 5",
        "read Selection.EndKey(6) -> 5"},
       "5"},
      {"CREATETABLE with autofit",
       [](MSWORDCLASS& w) {
         w.CREATETABLE(16, 3, 1);
         return "";
       },
       {"read Application.Selection.MoveUp(5,3,1) -> " + kFailed,
        "read Application.Selection.ConvertToTable(1,,,,16) -> " + kFailed,
        "read Application.Selection.Cells.AutoFit -> " + kFailed,
        "read Application.Selection.MoveDown(5,1) -> " + kFailed},
       ""},
      {"CREATETABLE with autofit 2 does not autofit",
       [](MSWORDCLASS& w) {
         w.CREATETABLE(0, 2, 2);
         return "";
       },
       {"read Application.Selection.MoveUp(5,2,1) -> " + kFailed,
        "read Application.Selection.ConvertToTable(1,,,,0) -> " + kFailed,
        "read Application.Selection.MoveDown(5,1) -> " + kFailed},
       ""},
      {"INSERTIMAGE: the name as the caller quoted it, clipped",
       [](MSWORDCLASS& w) {
         w.INSERTIMAGE("\"/nowhere/p.png\"   ", 0, 1);
         return "";
       },
       {"read Selection.InLineShapes.AddPicture(\"/nowhere/p.png\",0,1) -> " + kFailed},
       ""},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, SearchReplaceAndReadText) {
  const std::vector<std::string> searchSettings = {
      "read Selection.Find.ClearFormatting -> " + kFailed,
      "write Selection.Find.Text := a\"b ",
      "write Selection.Find.Forward := 0",
      "write Selection.Find.Wrap := 1",
      "write Selection.Find.Format := 0",
      "write Selection.Find.MatchCase := 2",
      "write Selection.Find.MatchWholeWord := 3",
      "write Selection.Find.MatchWildcards := 4",
      "write Selection.Find.MatchSoundsLike := 5",
      "write Selection.Find.MatchAllWordForms := 6",
      "read Selection.Find.Execute -> " + kFailed};
  std::vector<std::string> fromTop = {"read Selection.HomeKey(6) -> 0"};
  fromTop.insert(fromTop.end(), searchSettings.begin(), searchSettings.end());
  const Case cases[] = {
      {"SEARCH from the insertion point",
       [](MSWORDCLASS& w) { return num(w.SEARCH("a\"b ", 1, 0, 0, 2, 3, 4, 5, 6)); },
       searchSettings, "0"},
      {"SEARCH from the top",
       [](MSWORDCLASS& w) { return num(w.SEARCH("a\"b ", 1, 0, 9, 2, 3, 4, 5, 6)); }, fromTop, "0"},
      {"REPLACE text form, quotes doubled",
       [](MSWORDCLASS& w) { return num(w.REPLACE("a\"b", "c\"d", 0, 0)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 0",
        "read ActiveDocument.Content.Find.Execute(\"a\"\"b\",0,0,0,0,0,1,1,0,\"c\"\"d\",2) -> " +
            kFailed},
       "0"},
      {"REPLACE text form in the header",
       [](MSWORDCLASS& w) { return num(w.REPLACE("a", "b", 0, 1)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 9",
        "write ActiveWindow.ActivePane.View.SeekView := 0",
        "read ActiveDocument.Content.Find.Execute(\"a\",0,0,0,0,0,1,1,0,\"b\",2) -> " + kFailed},
       "0"},
      {"REPLACE bookmark form in the main text",
       [](MSWORDCLASS& w) { return num(w.REPLACE("m\"k", "x\"y", 1, 0)); },
       {"read Selection.GoTo(,,,\"m\"\"k\") -> " + kFailed,
        "read WordBasic.Insert(\"x\"\"y\") -> " + kFailed,
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0"},
      {"REPLACE bookmark form in the footer",
       [](MSWORDCLASS& w) { return num(w.REPLACE("mk", "x", 1, 2)); },
       {"write ActiveWindow.ActivePane.View.SeekView := 10",
        "read Selection.GoTo(,,,\"mk\") -> " + kFailed,
        "read WordBasic.Insert(\"x\") -> " + kFailed,
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0"},
      {"REPLACE with where 3 does not move",
       [](MSWORDCLASS& w) { return num(w.REPLACE("mk", "x", 1, 3)); },
       {"read Selection.GoTo(,,,\"mk\") -> " + kFailed,
        "read WordBasic.Insert(\"x\") -> " + kFailed,
        "write ActiveWindow.ActivePane.View.SeekView := 0"},
       "0"},
      {"READTEXT of a range",
       [](MSWORDCLASS& w) { return w.READTEXT(1, 5); },
       {"read ActiveDocument.Range(1,5) -> " + kFailed,
        "read GetPropertyFailed.Text -> " + kFailed + " [locked]"},
       kFailed},
      {"READTEXT of the whole document",
       [](MSWORDCLASS& w) { return w.READTEXT(0, 5); },
       {"read ActiveDocument.Range -> " + kFailed,
        "read GetPropertyFailed.Text -> " + kFailed + " [locked]"},
       kFailed},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, MailMerge) {
  const Case cases[] = {
      {"SETMERGETYPE",
       [](MSWORDCLASS& w) {
         w.SETMERGETYPE(0);
         return "";
       },
       {"write ActiveDocument.MailMerge.MainDocumentType := 0"},
       ""},
      {"GETMERGETYPE",
       [](MSWORDCLASS& w) { return num(w.GETMERGETYPE()); },
       {"read ActiveDocument.MailMerge.MainDocumentType -> " + kFailed},
       "0"},
      {"SETMERGESOURCE, version 9 on: the quoted path",
       [](MSWORDCLASS& w) {
         w.SETMERGESOURCE("/data/a\"b.txt  ");
         return "";
       },
       {"read Application.Version -> 16.0",
        "read ActiveDocument.MailMerge.OpenDataSource(\"/data/a\"\"b.txt\") -> " + kFailed},
       ""},
      {"GETMERGESOURCE",
       [](MSWORDCLASS& w) { return std::string(text::clip(w.GETMERGESOURCE())); },
       {"read ActiveDocument.MailMerge.DataSource.Name -> " + kFailed},
       kFailed},
      {"SETMERGERECORDS",
       [](MSWORDCLASS& w) {
         w.SETMERGERECORDS(2, -1);
         return "";
       },
       {"write ActiveDocument.MailMerge.DataSource.FirstRecord := 2",
        "write ActiveDocument.MailMerge.DataSource.LastRecord := -1"},
       ""},
      {"SETMERGEOPTIONS",
       [](MSWORDCLASS& w) {
         w.SETMERGEOPTIONS(0, 1);
         return "";
       },
       {"write ActiveDocument.MailMerge.Destination := 0",
        "write ActiveDocument.MailMerge.SuppressBlankLines := 1"},
       ""},
      {"EXECUTEMERGE refused answers 0",
       [](MSWORDCLASS& w) { return num(w.EXECUTEMERGE(1, 0)); },
       {"write ActiveDocument.MailMerge.SuppressBlankLines := 0",
        "read ActiveDocument.MailMerge.Execute(1) -> " + kFailed},
       "0"},
      {"e-mail subject and address field",
       [](MSWORDCLASS& w) {
         w.SETEMAILSUBJECT("Subj");
         w.SETEMAILADDRESSFIELD("MAIL");
         std::string answer(text::clip(w.GETEMAILSUBJECT()));
         return answer + std::string(text::clip(w.GETEMAILADDRESSFIELD()));
       },
       {"write ActiveDocument.MailMerge.MailSubject := Subj",
        "write ActiveDocument.MailMerge.MailAddressFieldName := MAIL",
        "read ActiveDocument.MailMerge.MailSubject -> " + kFailed,
        "read ActiveDocument.MailMerge.MailAddressFieldName -> " + kFailed},
       kFailed + kFailed},
      {"ADDMERGEFIELD of a text that does not occur, in the insertion point's story",
       [](MSWORDCLASS& w) { return num(w.ADDMERGEFIELD("zz", "F", 0, 1, 0, 0, 0)); },
       {"read Selection.Find.ClearFormatting -> " + kFailed, "write Selection.Find.Text := zz",
        "write Selection.Find.Forward := 1", "write Selection.Find.Wrap := 1",
        "write Selection.Find.Format := 0", "write Selection.Find.MatchCase := 1",
        "write Selection.Find.MatchWholeWord := 0", "write Selection.Find.MatchWildcards := 0",
        "write Selection.Find.MatchSoundsLike := 0", "write Selection.Find.MatchAllWordForms := 0",
        "read Selection.Find.Execute -> " + kFailed},
       "0"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(WordOperationsTest, MergeSourceBelowVersionNineNamesTheTable) {
  const Case cases[] = {
      {"a path with a folder and an extension",
       [](MSWORDCLASS& w) {
         w.SETMERGESOURCE("C:\\data\\cli\"ents.txt");
         return "";
       },
       {"read Application.Version -> 8.0",
        "read ActiveDocument.MailMerge.OpenDataSource(\"C:\\data\\cli\"\"ents.txt\", 0, False, "
        "False, True, False, , , , , , \"\", \"SELECT * FROM cli\"\"ents\", \"\") -> " +
            kFailed},
       ""},
  };
  check(std::begin(cases), std::end(cases), "8.0");
}

}  // namespace
}  // namespace office
