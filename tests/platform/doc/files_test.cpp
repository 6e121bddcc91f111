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

// Reads a whole file as bytes; a missing file gives an empty string because the stream simply
// fails.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Builds the eight SaveAs arguments in order; only the name, format, the two passwords and the
// read-only flag vary, and the rest stay fixed at 0 or 1.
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
  // A zip archive begins with the bytes PK, so a package was written.
  EXPECT_EQ(written.substr(0, 2), "PK");
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "out.docx");
  std::ostringstream log;
  // No change since SaveAs, so persisting unsaved documents writes and logs nothing, and no
  // Document1.docx appears.
  ASSERT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  EXPECT_EQ(log.str(), "");
  EXPECT_FALSE(fs::exists(dir.path() / "Document1.docx"));

  // Changed after saving: Save writes it again at its path; changed once more, the program's
  // end keeps the change under a free name and leaves the saved file alone.
  ASSERT_TRUE(w.type("more\r"));
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVE"));
  // Save rewrites the same path, so its bytes now differ from the first save.
  EXPECT_NE(slurp(target), written);
  const std::string second = slurp(target);
  ASSERT_TRUE(w.type("last\r"));
  // The document now has a path and unsaved changes; the change goes to Document1.docx and the
  // target keeps the second save's bytes.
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
  // Each case asks for something the saver refuses; the reason text must appear in the one refusal
  // recorded, and the old file stays as it was.
  const Case cases[] = {
      {"another format", saveAsArgs(target.string(), 2), "only the .docx format"},
      {"a password", saveAsArgs(target.string(), 0, "pw"), "password"},
      {"a write password", saveAsArgs(target.string(), 16, "", "pw"), "password"},
      {"read-only recommended", saveAsArgs(target.string(), 12, "", "", 1), "read-only"},
      {"a folder", saveAsArgs(dir.path().string()), "not a regular file"},
      {"a missing folder", saveAsArgs((dir.path() / "no" / "x.docx").string()), "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Driver per case keeps the refusal list to this one call.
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
  // Format 16 with no passwords is accepted, so the password, not the format, refused the
  // write-password case.
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(target.string(), 16)));
  // The file was made 0640 above; owner read and write plus group read are those bits, so
  // replacing it kept the mode.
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
  // New documents are named Document1, Document2 and so on in creation order, and the newest
  // becomes active.
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document2");
  // DOCUMENTS takes a 1-based index: 1 and 2 exist, while 0 and 3 are refused.
  const ole::Result first = w.get("DOCUMENTS", {ole::Value(1)});
  ASSERT_TRUE(first && first->isObject());
  ASSERT_TRUE(first->object()->invoke("ACTIVATE", {}));
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document1");
  EXPECT_FALSE(w.get("DOCUMENTS", {ole::Value(3)}));
  EXPECT_FALSE(w.get("DOCUMENTS", {ole::Value(0)}));

  // Closing with saving asked for keeps a document that has nowhere to go; without, it goes.
  EXPECT_FALSE(w.get("ACTIVEDOCUMENT.CLOSE"));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "2");
  // Value(0) closes without saving; the remaining document becomes active.
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.CLOSE", {ole::Value(0)}));
  EXPECT_EQ(w.text("DOCUMENTS.COUNT"), "1");
  EXPECT_EQ(w.text("ACTIVEDOCUMENT.NAME"), "Document2");
  // A saved and then changed document is saved again when closed with saving.
  const fs::path target = dir.path() / "two.docx";
  ASSERT_TRUE(w.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(target.string())));
  const std::string before = slurp(target);
  ASSERT_TRUE(w.type("changed"));
  // Closing the collection with saving rewrites two.docx and leaves no documents, so
  // ACTIVEDOCUMENT is refused and persisting finds nothing to write.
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
  // DEFAULTFILEPATH is indexed: each key keeps its own path, an unset key reads as an empty
  // string, and a read with no key is refused.
  ASSERT_TRUE(options->put("DEFAULTFILEPATH", {ole::Value(0)}, ole::Value("/a")));
  ASSERT_TRUE(options->put("DEFAULTFILEPATH", {ole::Value(7)}, ole::Value("/b")));
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(0)})->v), "/a");
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(7)})->v), "/b");
  EXPECT_EQ(std::get<std::string>(options->invoke("DEFAULTFILEPATH", {ole::Value(1)})->v), "");
  EXPECT_FALSE(options->invoke("DEFAULTFILEPATH", {}));
  // Both checks succeed, yet the misspelt text stays exactly as typed.
  EXPECT_TRUE(w.get("ACTIVEDOCUMENT.CHECKSPELLING"));
  EXPECT_TRUE(w.get("ACTIVEDOCUMENT.CHECKGRAMMAR"));
  EXPECT_EQ(w.document().main.paragraphs().at(0).text(), "Teh txet");
}

// PATH pointed at a folder of stand-in programs for the test's length.
class FakePrograms {
 public:
  // PATH is replaced, not extended, so only programs in bin are found by name; the destructor
  // restores the old value, or an empty one if PATH was unset.
  explicit FakePrograms(const fs::path& bin)
      : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", bin.c_str(), 1);
  }
  ~FakePrograms() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// Writes a shell script with a shebang line and makes it executable.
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
  // PrintOut takes twelve arguments; only the first and the eighth are set, and args[7] = 3
  // reaches lp as "-n 3".
  ole::Args args(12);
  args[0] = ole::Value(1);
  args[7] = ole::Value(3);
  {
    // PATH is narrowed only inside this block.
    FakePrograms path(bin);
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
  }
  EXPECT_EQ(slurp(dir.path() / "lp.args"), "-n 3\n");
  // The document is exported as document.docx before conversion, so lp receives the PDF made from
  // that name.
  EXPECT_EQ(slurp(dir.path() / "lp.pdf"), "%PDF-1.4 from document.docx\n");

  // Without lp, or printing only part of the document, the call is refused and says why.
  fs::remove(bin / "lp");
  {
    FakePrograms path(bin);
    // With lp gone the first call is refused; the page range then makes the second call refused as
    // well, so two refusals are recorded in this order.
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
    args[8] = ole::Value("1-2");
    EXPECT_FALSE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
  }
  const auto& refusals = w.server().session().refusals;
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0],
            "Cannot print Document1: no printer: the print spooler's lp is not installed");
  EXPECT_EQ(refusals[1], "Cannot print Document1: only the whole document can be printed here");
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
  // The current folder and PATH hold for the whole loop, while TMPDIR changes per pass: an
  // absolute folder with a blank, then a relative one that resolves under cwd.
  const launchtest::ScopedCwd cwd(dir.path() / "cwd");
  const launchtest::ScopedEnv path("PATH", bin.string());
  for (const std::string& tmp : {spaced.string(), std::string("rel tmp")}) {
    SCOPED_TRACE("TMPDIR=" + tmp);
    const launchtest::ScopedEnv tmpdir("TMPDIR", tmp);
    // Removing lp.pdf first makes each pass check a freshly printed file.
    fs::remove(dir.path() / "lp.pdf");
    EXPECT_TRUE(w.get("ACTIVEDOCUMENT.PRINTOUT", args));
    EXPECT_EQ(slurp(dir.path() / "lp.args"), "-n 2\n");
    EXPECT_EQ(slurp(dir.path() / "lp.pdf"), "%PDF-1.4 from document.docx\n");
    // The temporary folder must be empty again after printing; fs::absolute resolves the relative
    // case against cwd.
    EXPECT_TRUE(fs::is_empty(fs::absolute(tmp))) << "a work folder was left behind";
  }
  // gtest builds the message only when the check fails, so at(0) is reached only for a non-empty
  // list.
  EXPECT_TRUE(w.server().session().refusals.empty()) << w.server().session().refusals.at(0);
}

}  // namespace
