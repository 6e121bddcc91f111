// The document class edits and merges through the real container and server; the files it
// saves are read back by python-docx and laid out by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "office/msword.h"
#include "tests/e2e/docx_read.h"
#include "tests/e2e/word_class_fixture.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/platform/doc/tiny_png.h"
#include "tests/support/office_tools.h"

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class WordEditingFile : public e2e::WordClassFile {};

TEST_F(WordEditingFile, EditedAndMergedDocumentsReadBackAndLayOut) {
  e2e::TempFolder folder("wordedit");
  const std::string png = folder.path() + "/logo.png";
  writeFile(png, doc_test::tinyPng(120, 60));

  office::MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  w.CREATEDOC();
  w.SENDTEXT("Goods recieved\rItem\tQty\rCorn\t12\rSoy meal\t7\r");
  w.CREATETABLE(16, 3, 1);
  w.SENDTEXT("All recieved in time ");
  EXPECT_EQ(w.REPLACE("recieved", "received", 0, 0), 1);
  w.INSERTIMAGE("\"" + png + "\"", 0, 1);
  w.SAVE("edited.docx");

  // The data source is a document of our own: a table whose first row names the fields.
  w.CREATEDOC();
  w.SENDTEXT("Name\tCity\rAna\tLima\rBob\tOslo\rCy\tRiga\r");
  w.CREATETABLE(0, 4, 1);
  w.SAVE("clients.docx");
  w.CLOSEDOC(0);
  const std::string clients = folder.path() + "/clients.docx";

  w.CREATEDOC();
  w.SENDTEXT("Dear NAME,\rYour order ships to CITY.\rRegards");
  EXPECT_EQ(w.ADDMERGEFIELD("NAME", "Name", 0, 1, 0, 0, 1), 0);
  EXPECT_EQ(w.ADDMERGEFIELD("CITY", "City", 0, 1, 0, 0, 1), 0);
  w.SETMERGESOURCE(clients);
  EXPECT_EQ(w.EXECUTEMERGE(0, 1), 1);
  w.SAVE("merged.docx");
  w.SETACTIVEDOCUMENT(2);
  w.SAVE("letter.docx");

  struct Expected {
    const char* file;
    std::vector<std::string> lines;
  };
  const Expected expected[] = {
      {"edited.docx",
       {"para\tGoods received", "para\tAll received in time ", "cell\t0\t0\t0\tItem",
        "cell\t0\t0\t1\tQty", "cell\t0\t1\t0\tCorn", "cell\t0\t1\t1\t12", "cell\t0\t2\t0\tSoy meal",
        "cell\t0\t2\t1\t7", "header\t", "footer\t",
        "picture\timage/png\t" + std::to_string(doc_test::tinyPng(120, 60).size()) +
            "\t1143000\t571500",
        "sections\t1"}},
      {"merged.docx",
       {"para\tDear Ana,", "para\tYour order ships to Lima.", "para\tRegards", "para\tDear Bob,",
        "para\tYour order ships to Oslo.", "para\tRegards", "para\tDear Cy,",
        "para\tYour order ships to Riga.", "para\tRegards", "header\t", "footer\t", "sections\t3"}},
      {"letter.docx",
       {"para\tDear ,", "para\tYour order ships to .", "para\tRegards", "header\t", "footer\t",
        "field\tMERGEFIELD Name", "field\tMERGEFIELD City", "sections\t1"}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    std::string why;
    const std::vector<std::string> lines = e2e::docxContentLines(folder.path() + "/" + e.file, why);
    if (test_support::isMissingTool(why)) ORVEX_REQUIRE_TOOLS(why);
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_EQ(lines, e.lines);
  }

  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice", "pdftotext"}));
  std::string out;
  ASSERT_EQ(e2e::runCommand("timeout 300 soffice --headless -env:UserInstallation=file://" +
                                folder.path() + "/lo-profile --convert-to pdf --outdir " +
                                folder.path() + " edited.docx merged.docx letter.docx 2>&1",
                            &out),
            0)
      << out;
  const std::vector<std::pair<std::string, std::vector<std::string>>> shown = {
      {"edited.pdf", {"Goods received", "Soy meal", "All received in time"}},
      {"merged.pdf", {"Dear Ana,", "Riga", "Regards"}},
      {"letter.pdf", {"Your order ships to"}}};
  for (const auto& [pdf, texts] : shown) {
    SCOPED_TRACE(pdf);
    ASSERT_EQ(e2e::runCommand("pdftotext -layout '" + folder.path() + "/" + pdf + "' - 2>&1", &out),
              0)
        << out;
    for (const std::string& t : texts)
      EXPECT_NE(out.find(t), std::string::npos) << t << "\n" << out;
  }
  // One section per record: each letter starts a page.
  ASSERT_EQ(e2e::runCommand("pdfinfo '" + folder.path() + "/merged.pdf' | grep Pages", &out), 0);
  EXPECT_NE(out.find("3"), std::string::npos) << out;
}

}  // namespace
