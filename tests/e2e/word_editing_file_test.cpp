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
#include "platform/text/cp1252.h"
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

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// SaveAs in the other formats is converted by the office suite and read back by it; a page of
// the document printed to a file is that page alone. Without the converter on PATH each is
// refused and nothing is written.
TEST_F(WordEditingFile, OtherFormatsAndPrintingToAFileGoThroughTheOfficeSuite) {
  if (e2e::runCommand("command -v soffice >/dev/null && command -v pdftotext >/dev/null") != 0) {
    if (std::getenv("CI") || std::getenv("ORVEX_OFFICE"))
      FAIL() << "LibreOffice and pdftotext are needed here";
    GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
  }
  e2e::TempFolder folder("wordformats");
  office::MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  w.CREATEDOC();
  w.SENDTEXT("Feed report caf\xE9\rPage one");
  w.NEWPAGE();
  w.SENDTEXT("Page two");
  const struct {
    const char* name;
    std::uint8_t format;
    std::string magic;
  } formats[] = {
      {"report.doc", 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
      {"report.rtf", 6, "{\\rtf"},
      {"report.txt", 2,
       "\xEF\xBB\xBF"
       "Feed report caf\xC3\xA9"},
      {"report.odt", 23, "PK"},
      {"report.pdf", 17, "%PDF"},
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    w.SAVE(f.name, f.format, "\"\"", "\"\"", 0);
    EXPECT_TRUE(slurp(f.name).starts_with(f.magic));
  }
  // PDF is exported: the document keeps the name of the last file it was saved as.
  EXPECT_EQ(text::clip(w.GETPROPERTY("ActiveDocument.Name")), "report.odt");
  std::string out;
  for (const char* saved : {"report.doc", "report.rtf", "report.odt"}) {
    SCOPED_TRACE(saved);
    // --cat prints in the locale's character set: ask for UTF-8 whatever the caller's is.
    ASSERT_EQ(e2e::runCommand("LC_ALL=C.UTF-8 timeout 300 soffice --headless "
                              "-env:UserInstallation=file://" +
                                  folder.path() + "/lo-profile --cat " + saved + " 2>/dev/null",
                              &out),
              0);
    EXPECT_NE(out.find("Feed report caf\xC3\xA9"), std::string::npos) << out;
    EXPECT_NE(out.find("Page two"), std::string::npos) << out;
  }
  ASSERT_EQ(e2e::runCommand("pdftotext report.pdf - 2>&1", &out), 0);
  EXPECT_NE(out.find("Page two"), std::string::npos) << out;

  // Page 2 alone, printed to a file.
  w.PRINTDOC(1, 0, 0, 3, "\"page2.pdf\"", 2, 2, 0, "", 0, 1, 0);  // the caller quotes the name
  ASSERT_EQ(e2e::runCommand("pdfinfo page2.pdf | grep Pages && pdftotext page2.pdf - 2>&1", &out),
            0);
  EXPECT_NE(out.find("Pages:           1"), std::string::npos) << out;
  EXPECT_NE(out.find("Page two"), std::string::npos) << out;
  EXPECT_EQ(out.find("Page one"), std::string::npos) << out;

  // No converter on PATH: refused, nothing written, the document keeps its name.
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", folder.path().c_str(), 1);
  w.SAVE("again.rtf", 6, "\"\"", "\"\"", 0);
  w.PRINTDOC(1, 0, 0, 0, "\"all.pdf\"", 0, 0, 0, "", 0, 1, 0);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists("again.rtf"));
  EXPECT_FALSE(std::filesystem::exists("all.pdf"));
  EXPECT_EQ(text::clip(w.GETPROPERTY("ActiveDocument.Name")), "report.odt");
}

}  // namespace
