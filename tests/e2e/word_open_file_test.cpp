// The document class opens a document another word processor made, edits it and saves it
// under a new name through the real container and server; python-docx reads the saved file
// back and LibreOffice lays out both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/docx_read.h"
#include "tests/e2e/word_class_fixture.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/platform/doc/tiny_png.h"
#include "tests/support/office_tools.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so the opened document can be compared byte for byte after
// the session.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class WordOpenFile : public e2e::WordClassFile {};

TEST_F(WordOpenFile, OpenedEditedSavedReadBackAndLaidOut) {
  e2e::TempFolder folder("wordopen");
  // Works on a copy inside the temporary folder, so the data file under WORD_OPEN_DATA is never
  // opened for writing.
  fs::copy_file(WORD_OPEN_DATA "/opened.docx", folder.path() + "/pedido.docx");
  const std::string original = readFile(folder.path() + "/pedido.docx");

  office::MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  // The 1 opens the document read-only, which is why the plain SAVE further down is refused.
  w.OPENDOC("pedido.docx", 1);
  EXPECT_EQ(w.GETDOCUMENTSCOUNT(), 1);
  EXPECT_EQ(text::clip(w.GETDOCUMENTNAME()), "pedido.docx");
  EXPECT_EQ(w.REPLACE("Estimado", "Querido", 0, 0), 1);
  // Two typed lines become a table, and a picture goes below it.
  w.GOBOTTOM();
  // Typed at the end of the document, after a new paragraph. CREATETABLE turns these two lines
  // into a second table, which the dump lists with table index 1.
  w.SENDTEXT("\rItem\tPrice\rCorn\t0.21\r");
  w.CREATETABLE(16, 2, 1);
  const std::string png = folder.path() + "/logo.png";
  std::ofstream(png, std::ios::binary) << doc_test::tinyPng(120, 60);
  w.INSERTIMAGE("\"" + png + "\"", 0, 1);
  w.SAVE();  // opened read-only: refused, the file stays as it was
  w.SAVE("guardado.docx");
  w.CLOSEDOC(0);
  // Closing the only document leaves none open, so the original's bytes can be checked without the
  // session holding it.
  EXPECT_EQ(w.GETDOCUMENTSCOUNT(), 0);
  EXPECT_EQ(readFile(folder.path() + "/pedido.docx"), original);

  std::string why, out;
  const std::vector<std::string> lines =
      e2e::docxContentLines(folder.path() + "/guardado.docx", why);
  if (test_support::isMissingTool(why)) ORVEX_REQUIRE_TOOLS(why);
  ASSERT_TRUE(why.empty()) << why;
  // The dump lists paragraphs, then cells by table, row and column, then headers, footers,
  // pictures, fields and the section count. The existing table keeps index 0, and the new one gets
  // index 1.
  EXPECT_EQ(lines, (std::vector<std::string>{"para\tInforme de ración",
                                             "para\tQuerido : su pedido está listo.",
                                             "para\tTotal: 1.000 Kgs.",
                                             "para\tAntes del salto\\n",  // the page break
                                             "para\tSegunda página\\tcon tabulador",
                                             "para\t",  // below the new table, holding the picture
                                             "cell\t0\t0\t0\tIngrediente",
                                             "cell\t0\t0\t1\tKgs.",
                                             "cell\t0\t1\t0\tMaíz",
                                             "cell\t0\t1\t1\t552.000",
                                             "cell\t0\t2\t0\tSoja",
                                             "cell\t0\t2\t1\t301.000",
                                             "cell\t1\t0\t0\tItem",
                                             "cell\t1\t0\t1\tPrice",
                                             "cell\t1\t1\t0\tCorn",
                                             "cell\t1\t1\t1\t0.21",
                                             "header\tPlanta Río Cuarto",
                                             "footer\tPágina de prueba",
                                             "picture\timage/png\t" +
                                                 std::to_string(doc_test::tinyPng(120, 60).size()) +
                                                 "\t1143000\t571500",
                                             "field\tMERGEFIELD Cliente",
                                             "sections\t1"}));

  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice", "pdftotext"}));
  // Converts both files in one soffice run, so the original and the saved copy are laid out by the
  // same converter.
  ASSERT_EQ(e2e::runCommand("timeout 300 soffice --headless -env:UserInstallation=file://" +
                                folder.path() + "/lo-profile --convert-to pdf --outdir " +
                                folder.path() + " pedido.docx guardado.docx 2>&1",
                            &out),
            0)
      << out;
  // Both PDFs must show the same texts, so the saved copy lays out what the original had.
  for (const char* pdf : {"pedido.pdf", "guardado.pdf"}) {
    SCOPED_TRACE(pdf);
    ASSERT_EQ(e2e::runCommand("pdftotext -layout '" + folder.path() + "/" + pdf + "' - 2>&1", &out),
              0)
        << out;
    for (const char* t :
         {"Informe de ración", "Maíz", "552.000", "Planta Río Cuarto", "Segunda página"})
      EXPECT_NE(out.find(t), std::string::npos) << t << "\n" << out;
  }
  ASSERT_EQ(e2e::runCommand("pdfinfo '" + folder.path() + "/guardado.pdf' | grep Pages", &out), 0);
  EXPECT_NE(out.find("2"), std::string::npos) << "the page break is kept: " << out;

  // Printed: the print spooler (a stand-in `lp` first on PATH) gets a real PDF and the copies.
  const std::string bin = folder.path() + "/bin";
  fs::create_directory(bin);
  std::ofstream(bin + "/lp") << "#!/bin/sh\necho \"$1 $2\" > '" << folder.path()
                             << "/lp.args'\ncp \"$3\" '" << folder.path() << "/lp.pdf'\n";
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  // PATH is saved, or an empty string when it is unset, so it can be restored right after
  // printing.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  w.OPENDOC("guardado.docx", 0);
  w.PRINTDOC(2, 0);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(readFile(folder.path() + "/lp.args"), "-n 2\n");
  EXPECT_EQ(readFile(folder.path() + "/lp.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
