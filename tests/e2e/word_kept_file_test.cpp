// Documents a user made elsewhere come back as they were: opened and saved through the document
// class, a python-docx document and a LibreOffice one keep their styles, lists, borders, merged
// cells, headers and letters outside Windows-1252; a new document takes a template's content;
// merged letters show their own record in their headers. python-docx reads the files back and
// LibreOffice converts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/word_class_fixture.h"
#include "tests/e2e/xlsx_dump.h"

namespace {

namespace fs = std::filesystem;

// Holds letters outside Windows-1252. The first test expects every saved document to keep it as
// one whole dump field, bounded by tabs, and to show it in LibreOffice's text of the saved file.
const std::string kUnicodeLine = "Łódź – “quoted” — Ω ✓ café";

// Reads the whole file as raw bytes, so a file that was never written can be compared byte for
// byte with its earlier copy.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The independent tools: missing ones skip the test, or fail it where they must be there.
bool toolsMissing(std::string& why) {
  // The tools are checked in this order and only the first missing one is named in why:
  // python-docx for the dumps and the making of documents first, then soffice for conversions.
  if (e2e::runCommand("/usr/bin/python3 -c 'import docx' 2>/dev/null") != 0)
    why = "python3-docx for /usr/bin/python3 is not installed";
  else if (e2e::runCommand("command -v soffice >/dev/null") != 0)
    why = "LibreOffice (soffice) is not installed";
  else
    return false;
  // Reached only after one of the checks above has set why.
  return true;
}

// The macro expands in the test body itself because FAIL and GTEST_SKIP return from the function
// they are in. Where CI or ORVEX_OFFICE is set, a missing tool fails the test instead of skipping
// it.
#define REQUIRE_TOOLS()                                                    \
  do {                                                                     \
    std::string why;                                                       \
    if (toolsMissing(why)) {                                               \
      if (std::getenv("CI") || std::getenv("ORVEX_OFFICE")) FAIL() << why; \
      GTEST_SKIP() << why;                                                 \
    }                                                                      \
  } while (false)

// Has the maker script write a document of the given kind at path. A non-zero exit is reported
// together with the script's own output.
void make(const std::string& kind, const std::string& path) {
  std::string out;
  ASSERT_EQ(e2e::runCommand("/usr/bin/python3 '" WORD_KEPT_SCRIPTS "/word_kept_make.py' " + kind +
                                " '" + path + "' 2>&1",
                            &out),
            0)
      << out;
}

// Each output line of the dump script describes one part of the document. The checks use EXPECT,
// so the caller still receives whatever lines came back and can compare them.
std::vector<std::string> dump(const std::string& path) {
  std::string out;
  const int rc = e2e::runCommand(
      "/usr/bin/python3 '" WORD_KEPT_SCRIPTS "/word_kept_dump.py' '" + path + "' 2>&1", &out);
  EXPECT_EQ(rc, 0) << out;
  std::vector<std::string> lines;
  std::istringstream in(out);
  // Splits on newlines. The dump prints a break or tab inside a paragraph as the two characters \n
  // or \t, so each record stays on a single line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_FALSE(lines.empty()) << "python-docx found nothing in " << path;
  return lines;
}

// LibreOffice's conversion of a document: to another .docx, or its text.
std::string convert(const std::string& folder, const std::string& file, const std::string& to,
                    const std::string& outdir) {
  // The command runs in folder so that a relative file name resolves there. The LibreOffice
  // profile lives inside folder, so the user's own profile is neither used nor locked.
  std::string out;
  EXPECT_EQ(
      e2e::runCommand("cd '" + folder + "' && timeout 300 soffice --headless " +
                          "-env:UserInstallation=file://" + folder + "/lo-profile --convert-to '" +
                          to + "' --outdir '" + outdir + "' '" + file + "' 2>&1",
                      &out),
      0)
      << out;
  // Returns soffice's console output, not the converted file, which is written into outdir.
  return out;
}

std::string textOf(const std::string& folder, const std::string& file) {
  // LibreOffice names its output after the input's stem, so hecha.docx becomes txt/hecha.txt. The
  // filter option asks for UTF-8 so the letters outside Windows-1252 survive.
  convert(folder, file, "txt:Text (encoded):UTF8", folder + "/txt");
  return readFile(folder + "/txt/" + fs::path(file).stem().string() + ".txt");
}

class WordKeptFile : public e2e::WordClassFile {};

TEST_F(WordKeptFile, OpenedAndSavedDocumentsComeBackAsTheyWere) {
  REQUIRE_TOOLS();
  e2e::TempFolder folder("wordkept");
  make("letter", folder.path() + "/letter.docx");
  fs::create_directory(folder.path() + "/lo");
  // Writes into lo rather than folder because a .docx converted to .docx under the same name would
  // overwrite letter.docx itself.
  convert(folder.path(), "letter.docx", "docx:MS Word 2007 XML", folder.path() + "/lo");
  // Both documents now sit side by side under different names, so the loop below can treat them
  // the same way.
  fs::copy_file(folder.path() + "/lo/letter.docx", folder.path() + "/libre.docx");

  for (const std::string name : {"letter", "libre"}) {
    SCOPED_TRACE(name);
    // Taken before the edit. It is the baseline the saved file must match everywhere except the
    // edited words.
    const std::vector<std::string> before = dump(folder.path() + "/" + name + ".docx");
    office::MSWORDCLASS w;
    w.INIT(&window_, 2, 1, 1, 1);
    w.OPENDOC(name + ".docx", 0);
    EXPECT_EQ(w.REPLACE("Estimado", "Querido", 0, 0), 1);
    w.SAVE(name + "-saved.docx");
    w.CLOSEDOC(0);
    const std::vector<std::string> after = dump(folder.path() + "/" + name + "-saved.docx");
    // Only the edited paragraph differs, and it keeps its style.
    std::vector<std::string> expected = before;
    // Example: a line holding "Estimado cliente" becomes "Querido cliente". Eight characters, the
    // length of "Estimado", are replaced, and the rest of the line, including its style field, is
    // left unchanged.
    bool edited = false;
    for (std::string& line : expected)
      if (const std::size_t at = line.find("Estimado cliente"); at != std::string::npos) {
        line.replace(at, 8, "Querido");
        edited = true;
      }
    EXPECT_TRUE(edited);
    // Comparing every dump line shows that styles, lists, borders, merged cells and headers all
    // come back unchanged.
    EXPECT_EQ(after, expected);
    bool unicode = false;
    for (const std::string& line : after)
      unicode = unicode || line.find("\t" + kUnicodeLine + "\t") != std::string::npos;
    EXPECT_TRUE(unicode) << "the untouched paragraph keeps its letters";

    // A second, independent reader: LibreOffice must also see the edited words, the untouched line
    // and the heading.
    const std::string text = textOf(folder.path(), name + "-saved.docx");
    for (const std::string& t :
         {kUnicodeLine, std::string("Querido cliente"), std::string("Título ✓")})
      EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  }
}

TEST_F(WordKeptFile, NewDocumentOnATemplate) {
  REQUIRE_TOOLS();
  e2e::TempFolder folder("wordtemplate");
  make("template", folder.path() + "/plantilla.docx");
  const std::string original = readFile(folder.path() + "/plantilla.docx");

  office::MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  w.CREATEDOC();
  w.SENDTEXT("first");
  // A template that cannot be read is refused, and what was meant for it is typed nowhere.
  w.CREATEDOC("missing.docx");
  w.SENDTEXT("meant for the refused one");
  w.SAVE();
  EXPECT_EQ(w.GETDOCUMENTSCOUNT(), 1);
  w.SETACTIVEDOCUMENT(1);
  EXPECT_EQ(text::clip(w.READTEXT(0, 100)), "first\r");

  // Takes the template's content into a new, unsaved document, which is named Document2 rather
  // than after the template.
  w.CREATEDOC("plantilla.docx");
  EXPECT_EQ(w.GETDOCUMENTSCOUNT(), 2);
  EXPECT_EQ(text::clip(w.GETPROPERTY("ActiveDocument.Name")), "Document2");
  w.GOBOTTOM();
  // The leading carriage return starts a new paragraph after the template's last one, so the added
  // text does not join its text.
  w.SENDTEXT("\rTexto agregado");
  w.SAVE();  // a new document has no file yet: the template is never written
  w.SAVE("hecha.docx");
  // The template's bytes must be exactly those read before any document was created from it.
  EXPECT_EQ(readFile(folder.path() + "/plantilla.docx"), original);

  const std::vector<std::string> lines = dump(folder.path() + "/hecha.docx");
  for (const std::string& want :
       {std::string("block\tpara\tHeading 1\t-\t\tCarta modelo\t0"),
        std::string("block\tpara\tNormal\t-\t\tTexto de la plantilla\t0"),
        std::string("header\t0\tMembrete – Łódź"), std::string("footer\t0\tPie de plantilla")})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
  bool typed = false;
  for (const std::string& line : lines) typed = typed || line.find("Texto agregado") != line.npos;
  EXPECT_TRUE(typed);
  EXPECT_NE(textOf(folder.path(), "hecha.docx").find("Carta modelo"), std::string::npos);
}

TEST_F(WordKeptFile, EachMergedLetterShowsItsRecordInItsHeader) {
  REQUIRE_TOOLS();
  e2e::TempFolder folder("wordmergeheaders");
  make("table", folder.path() + "/clientes.docx");

  office::MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  w.CREATEDOC();
  // The header holds the word NOMBRE so that the merge has to replace it in each record's own
  // header.
  w.SETHEADER("Para NOMBRE", 0, "", 0, 0, 0, 0);
  w.SENDTEXT("Estimado NOMBRE:\rNOTA\rSaludos");
  // The two field calls differ only in the third argument, which is 1 for NOMBRE, the word that
  // also appears in the header.
  EXPECT_EQ(w.ADDMERGEFIELD("NOMBRE", "Nombre", 1, 1, 0, 0, 1), 0);
  EXPECT_EQ(w.ADDMERGEFIELD("NOTA", "Nota", 0, 1, 0, 0, 1), 0);
  w.SETMERGESOURCE(folder.path() + "/clientes.docx");
  EXPECT_EQ(w.EXECUTEMERGE(0, 1), 1);
  w.SAVE("cartas.docx");

  const std::vector<std::string> lines = dump(folder.path() + "/cartas.docx");
  std::vector<std::string> headers, notes;
  for (const std::string& line : lines) {
    // rfind at position 0 is a prefix test, so only header lines are gathered. There is one per
    // letter, numbered 0 to 2 in record order.
    if (line.rfind("header\t", 0) == 0) headers.push_back(line);
    if (line.find("Amount") != line.npos || line.find("Sin deuda") != line.npos)
      notes.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"header\t0\tPara Ana", "header\t1\tPara Luis",
                                               "header\t2\tPara Eva"}));
  // A line break and a tab inside a cell of the source stay in the letter.
  ASSERT_EQ(notes.size(), 2u);
  // The note's line break and tab reach the dump as the escaped \n and \t, so they stayed inside
  // the paragraph instead of splitting it.
  EXPECT_NE(notes[0].find("Amount due: 100\\nplus\\ttax"), std::string::npos) << notes[0];

  convert(folder.path(), "cartas.docx", "pdf", folder.path());
  std::string out;
  // A missing pdftotext makes the command fail, so the test fails here rather than being skipped.
  ASSERT_EQ(e2e::runCommand("command -v pdftotext >/dev/null && pdftotext -layout '" +
                                folder.path() + "/cartas.pdf' - 2>&1",
                            &out),
            0)
      << out;
  const std::size_t ana = out.find("Para Ana"), luis = out.find("Para Luis"),
                    eva = out.find("Para Eva");
  ASSERT_NE(ana, std::string::npos) << out;
  ASSERT_NE(luis, std::string::npos) << out;
  ASSERT_NE(eva, std::string::npos) << out;
  // Each header appears on its own letter's pages, and the letters are laid out in record order:
  // Ana, then Luis, then Eva.
  EXPECT_LT(ana, luis);
  EXPECT_LT(luis, eva);
}

}  // namespace
