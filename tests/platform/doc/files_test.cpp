// Documents as files: SaveAs at a path, Save, several documents, closing, printing, paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/doc/session.h"
#include "tests/platform/doc/driver.h"
#include "tests/platform/launch/stand_ins.h"

namespace {

using doctest::Driver;
using doctest::TempFolder;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

ole::Args saveAsArgs(const std::string& name, std::int64_t format = 0, std::string password = "",
                     std::string writePassword = "", std::int64_t readOnly = 0) {
  return {ole::Value(name), ole::Value(format),        ole::Value(0),        ole::Value(password),
          ole::Value(1),    ole::Value(writePassword), ole::Value(readOnly), ole::Value(0)};
}

TEST(Files, SaveAsWritesAtThePathAndIsNotWrittenAgainUnchanged) {
  TempFolder dir;
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("saved text\r"));
  const fs::path target = dir.path() / "out.docx";
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(target.string())));
  const std::string written = slurp(target);
  EXPECT_EQ(written.substr(0, 2), "PK");
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "out.docx");
  std::ostringstream log;
  ASSERT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  EXPECT_EQ(log.str(), "");
  EXPECT_FALSE(fs::exists(dir.path() / "Document1.docx"));

  // Changed after saving: Save writes it again at its path; changed once more, the program's
  // end keeps the change under a free name and leaves the saved file alone.
  ASSERT_TRUE(w.type("more\r"));
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVE"));
  EXPECT_NE(slurp(target), written);
  const std::string second = slurp(target);
  ASSERT_TRUE(w.type("last\r"));
  ASSERT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  EXPECT_TRUE(fs::exists(dir.path() / "Document1.docx"));
  EXPECT_EQ(slurp(target), second);
}

TEST(Files, SaveAsRefusesWhatItCannotHonourAndLeavesTheFile) {
  TempFolder dir;
  const fs::path target = dir.path() / "keep.docx";
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0640);
  struct Case {
    const char* name;
    ole::Args args;
    const char* reason;
  };
  const Case cases[] = {
      {"another format", saveAsArgs(target.string(), 8), "cannot be written here"},
      {"plain text under a .docx name", saveAsArgs(target.string(), 2), "would hold plain text"},
      {"a password", saveAsArgs(target.string(), 0, "pw"), "password"},
      {"a write password", saveAsArgs(target.string(), 16, "", "pw"), "password"},
      {"read-only recommended", saveAsArgs(target.string(), 12, "", "", 1), "read-only"},
      {"a folder", saveAsArgs(dir.path().string()), "not a regular file"},
      {"a missing folder", saveAsArgs((dir.path() / "no" / "x.docx").string()), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver w;
    ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.SAVEAS", c.args));
    const auto& refusals = w.server().session().refusals;
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find(c.reason), std::string::npos) << refusals[0];
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "keep.docx");
  }
  // A replaced file keeps its mode.
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(target.string(), 16)));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Files, SeveralDocumentsActivateAndClose) {
  TempFolder dir;
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("one"));
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "2");
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document2");
  const ole::Result first = w.get("DOCUMENTS", {ole::Value(1)});
  ASSERT_TRUE(first && first->isObject());
  ASSERT_TRUE(first->object()->invoke("ACTIVATE", {}));
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document1");
  EXPECT_FALSE(w.get("DOCUMENTS", {ole::Value(3)}));
  EXPECT_FALSE(w.get("DOCUMENTS", {ole::Value(0)}));

  // Closing with saving asked for keeps a document that has nowhere to go; without, it goes.
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT.CLOSE"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "2");
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.CLOSE", {ole::Value(0)}));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "1");
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document2");
  // A saved and then changed document is saved again when closed with saving.
  const fs::path target = dir.path() / "two.docx";
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(target.string())));
  const std::string before = slurp(target);
  ASSERT_TRUE(w.type("changed"));
  ASSERT_TRUE(w.get("DOCUMENTS.CLOSE", {ole::Value(-1)}));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "0");
  EXPECT_NE(slurp(target), before);
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT"));
  std::ostringstream log;
  EXPECT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  EXPECT_EQ(log.str(), "");
}

TEST(Files, DefaultPathsAreKeptPerKeyAndProofingChangesNothing) {
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("Teh txet"));
  const ole::ObjectPtr options = w.get("OPTIONS")->object();
  ASSERT_TRUE(options->put("DEFAULTFILEPATH", {ole::Value(0)}, ole::Value("/a")));
  ASSERT_TRUE(options->put("DEFAULTFILEPATH", {ole::Value(7)}, ole::Value("/b")));
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(0)})->v), "/a");
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(7)})->v), "/b");
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(1)})->v), "");
  EXPECT_FALSE(options->invoke("DEFAULTFILEPATH", {}));
  EXPECT_TRUE(w.get("ACTIVEDOCUMENT.CHECKSPELLING"));
  EXPECT_TRUE(w.get("ACTIVEDOCUMENT.CHECKGRAMMAR"));
  EXPECT_EQ(w.document().main.paragraphs().at(0).text(), "Teh txet");
}

// PATH pointed at a folder of stand-in programs for the test's length.
class FakePrograms {
 public:
  explicit FakePrograms(const fs::path& bin)
      : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", bin.c_str(), 1);
  }
  ~FakePrograms() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

void script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

TEST(Files, PrintOutConvertsToPdfAndHandsItToLpWithTheCopies) {
  TempFolder dir;
  const fs::path bin = dir.path() / "bin";
  fs::create_directory(bin);
  // The converter stand-in writes the PDF the real one would, named after the document.
  // Shell built-ins only: PATH holds nothing but the stand-ins.
  script(bin / "soffice",
         "for a; do [ \"$prev\" = --outdir ] && dir=$a; prev=$a; doc=$a; done\n"
         "name=${doc##*/}\n"
         "printf '%%PDF-1.4 from %s\\n' \"$name\" > \"$dir/${name%.docx}.pdf\"\n");
  script(bin / "lp", "echo \"$1 $2\" > \"" + (dir.path() / "lp.args").string() +
                         "\"\nwhile IFS= read -r l; do echo \"$l\"; done < \"$3\" > \"" +
                         (dir.path() / "lp.pdf").string() + "\"\n");
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("print me"));
  ole::Args args(12);
  args[0] = ole::Value(1);
  args[7] = ole::Value(3);
  {
    FakePrograms path(bin);
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
  }
  EXPECT_EQ(slurp(dir.path() / "lp.args"), "-n 3\n");
  EXPECT_EQ(slurp(dir.path() / "lp.pdf"), "%PDF-1.4 from document.docx\n");

  // Without lp, or printing only part of the document, the call is refused and says why.
  fs::remove(bin / "lp");
  {
    FakePrograms path(bin);
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
    args[8] = ole::Value("1-2");
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
  }
  const auto& refusals = w.server().session().refusals;
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0],
            "Cannot print Document1: no printer: the print spooler's lp is not installed");
  EXPECT_EQ(refusals[1],
            "Cannot print Document1: a list of pages is printed only with the range of pages (4)");
}

// The converter stand-in keeps what it was asked to convert to and writes a PDF naming it; lp
// keeps its arguments and the file it was given.
struct PrintStandIns {
  TempFolder dir;
  fs::path bin = dir.path() / "bin";
  PrintStandIns() {
    fs::create_directory(bin);
    script(bin / "soffice",
           "for a; do [ \"$prev\" = --outdir ] && dir=$a; [ \"$prev\" = --convert-to ] && "
           "filter=$a; prev=$a; doc=$a; done\n"
           "name=${doc##*/}\n"
           "printf '%%PDF-1.4 %s\\n' \"$filter\" > \"$dir/${name%.docx}.pdf\"\n");
    script(bin / "lp", "echo \"$*\" >> \"" + (dir.path() / "lp.args").string() +
                           "\"\nfor a; do f=$a; done\nwhile IFS= read -r l; do echo \"$l\"; "
                           "done < \"$f\" >> \"" +
                           (dir.path() / "lp.pdf").string() + "\"\n");
  }
};

// PrintOut(Background, Append, Range, OutputFileName, From, To, Item, Copies, Pages, PageType,
// PrintToFile, Collate)
ole::Args printArgs(std::int64_t range, const std::string& outputFile, std::int64_t from,
                    std::int64_t to, const std::string& pages, std::int64_t toFile,
                    std::int64_t copies = 1, std::int64_t item = 0, std::int64_t pageType = 0) {
  return {ole::Value(0),     ole::Value(0),        ole::Value(range),  ole::Value(outputFile),
          ole::Value(from),  ole::Value(to),       ole::Value(item),   ole::Value(copies),
          ole::Value(pages), ole::Value(pageType), ole::Value(toFile), ole::Value(1)};
}

TEST(Files, PrintOutOfSomePagesToThePrinterOrToAFile) {
  PrintStandIns s;
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("one\fand two\fthree"));
  const fs::path file = s.dir.path() / "printed.pdf";
  {
    FakePrograms path(s.bin);
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", printArgs(3, "", 2, 3, "", 0, 2)));
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", printArgs(4, "", 0, 0, " 1, 3-4 ", 0)));
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", printArgs(0, file.string(), 0, 0, "", 1)));
  }
  const std::string pdf = "%PDF-1.4 pdf:writer_pdf_Export";
  const std::string range = ":{\"PageRange\":{\"type\":\"string\",\"value\":\"";
  EXPECT_EQ(slurp(s.dir.path() / "lp.pdf"),
            pdf + range + "2-3\"}}\n" + pdf + range + "1,3-4\"}}\n");
  const std::string lpArgs = slurp(s.dir.path() / "lp.args");
  EXPECT_TRUE(lpArgs.starts_with("-n 2 /")) << lpArgs;
  EXPECT_NE(lpArgs.find("\n-n 1 /"), std::string::npos) << lpArgs;
  EXPECT_EQ(slurp(file), pdf + "\n");  // printed to the file, not to the printer

  // What cannot be printed as asked is refused and says why; nothing reaches the printer.
  const struct {
    ole::Args args;
    const char* reason;
  } refused[] = {
      {printArgs(1, "", 0, 0, "", 0), "only the selection"},
      {printArgs(2, "", 0, 0, "", 0), "current page"},
      {printArgs(3, "", 3, 2, "", 0), "the pages from and to"},
      {printArgs(4, "", 0, 0, "3-1", 0), "page numbers and ranges"},
      {printArgs(4, "", 0, 0, "1;2", 0), "page numbers and ranges"},
      {printArgs(0, "", 0, 0, "", 0, 1, 2), "only the document's text"},
      {printArgs(0, "", 0, 0, "", 0, 1, 0, 1), "odd or even"},
      {printArgs(0, "", 0, 0, "", 1), "needs the output file's name"},
      {printArgs(0, file.string(), 0, 0, "", 0), "printing to a file is not asked for"},
  };
  {
    FakePrograms path(s.bin);
    for (const auto& c : refused) {
      SCOPED_TRACE(c.reason);
      EXPECT_FALSE(w.get("ACTIVEDOCUMENT.PRINTOUT", c.args));
      const std::string& why = w.server().session().refusals.back();
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
  }
  EXPECT_EQ(slurp(s.dir.path() / "lp.args"), lpArgs);
}

TEST(Files, MergingToThePrinterPrintsTheMergedLettersAndKeepsNoDocument) {
  PrintStandIns s;
  const fs::path data = s.dir.path() / "data.csv";
  std::ofstream(data) << "NAME\nAna\nBob\n";
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("Dear NAME"));
  ASSERT_TRUE(w.call("ACTIVEDOCUMENT.MAILMERGE.OPENDATASOURCE", data.string()));
  ASSERT_TRUE(w.put("ACTIVEDOCUMENT.MAILMERGE.DESTINATION", "1"));
  {
    FakePrograms path(s.bin);
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.MAILMERGE.EXECUTE"));
  }
  EXPECT_TRUE(slurp(s.dir.path() / "lp.args").starts_with("-n 1 /"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "1");
  // Without a printer the merge is refused with the reason.
  fs::remove(s.bin / "lp");
  {
    FakePrograms path(s.bin);
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.MAILMERGE.EXECUTE"));
  }
  EXPECT_EQ(w.server().session().refusals.back(),
            "Cannot merge Document1 to the printer: no printer: the print spooler's lp is not "
            "installed");
}

// The converter's profile is named by a file URL: a temporary folder with a blank in its name,
// or one given relative to the current folder, still names an existing folder.
TEST(Files, PrintOutWorksWhateverTheTemporaryFolderIsCalled) {
  TempFolder dir;
  const fs::path bin = dir.path() / "bin", spaced = dir.path() / "tmp with space";
  fs::create_directories(bin);
  fs::create_directories(spaced);
  fs::create_directories(dir.path() / "cwd" / "rel tmp");
  launchtest::writeStandInOffice(bin);
  launchtest::writeStandInLp(bin, dir.path() / "lp.args", dir.path() / "lp.pdf");
  Driver w;
  ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w.type("print me"));
  ole::Args args(12);
  args[7] = ole::Value(2);
  const launchtest::ScopedCwd cwd(dir.path() / "cwd");
  const launchtest::ScopedEnv path("PATH", bin.string());
  for (const std::string& tmp : {spaced.string(), std::string("rel tmp")}) {
    SCOPED_TRACE("TMPDIR=" + tmp);
    const launchtest::ScopedEnv tmpdir("TMPDIR", tmp);
    fs::remove(dir.path() / "lp.pdf");
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
    EXPECT_EQ(slurp(dir.path() / "lp.args"), "-n 2\n");
    EXPECT_EQ(slurp(dir.path() / "lp.pdf"), "%PDF-1.4 from document.docx\n");
    EXPECT_TRUE(fs::is_empty(fs::absolute(tmp))) << "a work folder was left behind";
  }
  EXPECT_TRUE(w.server().session().refusals.empty()) << w.server().session().refusals.at(0);
}

}  // namespace
