// Bounded random damage to .docx files and to the XML inside them: the reader answers with a
// document or a reason, never a crash or a hang.
#include <gtest/gtest.h>

#include <random>

#include "docx_package_builder.h"
#include "platform/doc/docx_reader.h"
#include "platform/doc/package.h"
#include "report_fixture.h"
#include "tests/support/damage.h"

namespace {

constexpr int kRounds = 1500;

void survives(const std::string& name, const std::string& seed, std::uint32_t rngSeed) {
  SCOPED_TRACE(name);
  std::mt19937 rng(rngSeed);
  for (int i = 0; i < kRounds; ++i) {
    doc::Document d(1);
    std::string error;
    if (!doc::readDocx(test_support::damage(seed, rng), d, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

std::string reportFile() {
  doctest::Driver w;
  doctest::buildReport(w, false);
  std::string error;
  return doc::docxBytes(w.document(), error).value_or("");
}

TEST(DocxReadRandom, DamagedFiles) {
  survives("another word processor's file", doctest::slurpFile(DOC_DATA "/opened.docx"), 1);
  survives("our own file", reportFile(), 2);
}

// Damage inside the main part, wrapped in a sound package, reaches the XML and story readers.
TEST(DocxReadRandom, DamagedDocumentXml) {
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"S\"/><w:jc w:val=\"center\"/></w:pPr><w:bookmarkStart "
      "w:id=\"1\" w:name=\"B\"/><w:r><w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr><w:t>ab</w:t>"
      "<w:br w:type=\"page\"/><w:t>cd</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:fldChar "
      "w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD X </w:instrText></w:r><w:r>"
      "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r><w:r><w:fldChar "
      "w:fldCharType=\"end\"/></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>"
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1000\"/></w:sectPr>";
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"S\"><w:basedOn w:val=\"S\"/><w:rPr><w:i/>"
      "</w:rPr></w:style>";
  const auto parts = doctest::docxPackage(body, styles);
  std::mt19937 rng(3);
  for (int i = 0; i < kRounds; ++i) {
    auto damaged = parts;
    const char* part = i % 3 == 0 ? "word/styles.xml" : "word/document.xml";
    damaged[part] = test_support::damage(damaged[part], rng);
    doc::Document d(1);
    std::string error;
    if (!doc::readDocx(doctest::zipOf(damaged), d, error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
