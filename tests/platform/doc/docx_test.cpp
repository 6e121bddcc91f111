/*
 * Builds one report through the automation driver and checks the document's package parts from
 * several sides. It checks that the expected parts exist and parse, that section, header, footer,
 * font table and style attributes hold the values set up, and that text keeps its characters and
 * blanks. It also checks that paragraph marks keep their format, that colours given by index or by
 * RGB yield the same parts, and that the zip archive stores each part deflated and unchanged.
 * Last, python-docx must read back the same text and formats. The ReportDocx fixture parses every
 * part once in SetUp, so each test queries ready XML documents by part name.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>

#include "driver.h"
#include "platform/doc/docx_parts.h"
#include "platform/doc/package.h"
#include "report_fixture.h"
#include "tests/support/office_tools.h"

namespace {

using doctest::Driver;

// Copies docxParts into a map keyed by part name, so parts can be looked up by name and two
// documents compared with ==; a name produced twice keeps its last XML.
std::map<std::string, std::string> partsOf(const doc::Document& d) {
  std::map<std::string, std::string> out;
  for (auto& [name, xml] : doc::docxParts(d)) out[name] = xml;
  return out;
}

// Each test gets a freshly built report, with colours given by RGB (the false argument), kept both
// as text in parts_ and as parsed XML in xml_.
class ReportDocx : public testing::Test {
 protected:
  void SetUp() override {
    doctest::buildReport(w_, false);
    parts_ = partsOf(w_.document());
    for (const auto& [name, xml] : parts_) {
      // xml_[name] creates the pugixml document in place; a part that fails to parse is a fatal
      // failure in SetUp, which stops the test before its body runs and prints the parser's
      // description.
      const pugi::xml_parse_result r = xml_[name].load_string(xml.c_str());
      ASSERT_TRUE(r) << name << ": " << r.description();
    }
  }
  // Returns the value of the first attribute the XPath selects in the named part; when nothing
  // matches, select_node yields an empty node whose attribute value is "", so a missing attribute
  // compares as an empty string. An unknown part name inserts an empty document into xml_.
  std::string attr(const std::string& part, const char* xpath) {
    return xml_[part].select_node(xpath).attribute().value();
  }
  Driver w_;
  std::map<std::string, std::string> parts_;
  std::map<std::string, pugi::xml_document> xml_;
};

// The loop rules out missing parts and the size check rules out extra ones, so the package holds
// exactly these nine.
TEST_F(ReportDocx, EveryPartIsThereAndWellFormed) {
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                           "word/document.xml", "word/styles.xml", "word/settings.xml",
                           "word/fontTable.xml", "word/header1.xml", "word/footer1.xml"})
    EXPECT_EQ(parts_.count(name), 1u) << name;
  EXPECT_EQ(parts_.size(), 9u);
}

// One expected attribute: the part it lives in, an XPath ending at the attribute, and its exact
// text.
struct AttrCase {
  const char* part;
  const char* xpath;
  const char* value;
};

TEST_F(ReportDocx, SectionHeaderFooterAndStylesCarryTheSetUp) {
  // The rows tie the page size and margins, the header reference, the relationship targets, the
  // header and footer run formats, the font table entries, the Normal style spacing and the body
  // run formats to what the report sets. The header's relationship id is looked up in the rels
  // part, so both ends of the link are checked.
  const AttrCase cases[] = {
      {"word/document.xml", "//w:sectPr/w:pgSz/@w:w", "11906"},
      {"word/document.xml", "//w:sectPr/w:pgSz/@w:h", "16838"},
      {"word/document.xml", "//w:sectPr/w:pgMar/@w:top", "2000"},
      {"word/document.xml", "//w:sectPr/w:pgMar/@w:bottom", "2000"},
      {"word/document.xml", "//w:sectPr/w:pgMar/@w:left", "800"},
      {"word/document.xml", "//w:sectPr/w:pgMar/@w:right", "500"},
      {"word/document.xml", "//w:sectPr/w:headerReference/@r:id", "rId4"},
      {"word/_rels/document.xml.rels", "//*[@Id='rId4']/@Target", "header1.xml"},
      {"word/_rels/document.xml.rels", "//*[@Id='rId5']/@Target", "footer1.xml"},
      {"word/header1.xml", "//w:p/w:pPr/w:jc/@w:val", "center"},
      {"word/header1.xml", "//w:r/w:rPr/w:sz/@w:val", "32"},
      {"word/header1.xml", "//w:r/w:rPr/w:color/@w:val", "000080"},
      {"word/header1.xml", "//w:r/w:rPr/w:rFonts/@w:ascii", "Time New Roman"},
      {"word/footer1.xml", "//w:r/w:rPr/w:sz/@w:val", "18"},
      {"word/footer1.xml", "//w:r/w:rPr/w:color/@w:val", "FF0000"},
      {"word/fontTable.xml", "//w:font[@w:name='Time New Roman']/w:altName/@w:val",
       "Times New Roman"},
      {"word/fontTable.xml", "//w:font[@w:name='Courier New']/w:pitch/@w:val", "fixed"},
      {"word/styles.xml", "//w:style[@w:styleId='Normal']/w:pPr/w:spacing/@w:after", "0"},
      {"word/styles.xml", "//w:style[@w:styleId='Normal']/w:pPr/w:spacing/@w:line", "240"},
      {"word/document.xml", "//w:body/w:p[1]/w:r[1]/w:rPr/w:sz/@w:val", "20"},
      {"word/document.xml", "//w:body/w:p[1]/w:r[1]/w:rPr/w:color/@w:val", "000000"},
      {"word/document.xml", "//w:body/w:p[1]/w:r[1]/w:t/@xml:space", "preserve"},
      {"word/document.xml", "//w:body/w:p[4]/w:r[1]/w:rPr/w:u/@w:val", "single"},
      {"word/document.xml", "//w:br[@w:type='page']/../w:rPr/w:sz/@w:val", "14"},
  };
  // The XPath is streamed with each failure, so a failing row names itself.
  for (const AttrCase& c : cases) EXPECT_EQ(attr(c.part, c.xpath), c.value) << c.xpath;
  // Bold and italic are written as bare w:b and w:i elements, so presence alone is tested; the
  // footer run must carry no w:b.
  EXPECT_TRUE(xml_["word/header1.xml"].select_node("//w:r/w:rPr/w:b"));
  EXPECT_TRUE(xml_["word/header1.xml"].select_node("//w:r/w:rPr/w:i"));
  EXPECT_FALSE(xml_["word/footer1.xml"].select_node("//w:r/w:rPr/w:b"));
  // Counting every page break, rather than selecting one, catches a third break as well as a
  // missing one.
  EXPECT_EQ(xml_["word/document.xml"].select_nodes("//w:br[@w:type='page']").size(), 2u);
}

// pugixml returns decoded text, so &, < and > written as entities must come back as characters,
// and the trailing blanks of paragraph 1 must survive the round trip.
TEST_F(ReportDocx, TextsAreUtf8WithBlanksKeptAndNoControlBytes) {
  pugi::xml_document& d = xml_["word/document.xml"];
  EXPECT_STREQ(d.select_node("//w:body/w:p[1]//w:t").node().text().get(),
               "Complejo: Ñandú & <Cía>          ");
  EXPECT_STREQ(d.select_node("//w:body/w:p[2]//w:t").node().text().get(),
               "Ración:    1 \"Engorde\"");
  EXPECT_STREQ(d.select_node("//w:body/w:p[5]//w:t").node().text().get(), " 50.000 end");
  // Every byte of every part below 32 other than newline fails, so a raw tab or carriage return
  // anywhere fails; UTF-8 multi-byte bytes are 128 or more after the unsigned cast and pass.
  for (const auto& [name, xml] : parts_)
    for (char c : xml) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 && c != '\n') << name;
}

// Marks in the document's common format are left to the defaults; every mark must still come
// out in its own font, size and weight, whichever way it is written.
TEST_F(ReportDocx, EveryParagraphMarkKeepsItsFormat) {
  // The run defaults in styles.xml apply to any paragraph whose w:pPr has no w:rPr of its own.
  const pugi::xml_node defaults =
      xml_["word/styles.xml"].select_node("//w:docDefaults/w:rPrDefault/w:rPr").node();
  ASSERT_TRUE(defaults);
  const auto paragraphs = w_.document().main.paragraphs();
  const pugi::xpath_node_set written = xml_["word/document.xml"].select_nodes("//w:body/w:p");
  // Written paragraphs are matched to model paragraphs by position, so the counts must agree
  // before the loop indexes both.
  ASSERT_EQ(written.size(), paragraphs.size());
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const doc::CharFormat& mark = paragraphs[i].mark;
    // child() on a missing element returns an empty node, so own is empty when either w:pPr or its
    // w:rPr is absent, and the defaults are used.
    pugi::xml_node own = written[i].node().child("w:pPr").child("w:rPr");
    const pugi::xml_node props = own ? own : defaults;
    // as_int gives 0 for a missing w:sz, so any mark with a nonzero size needs w:sz present in
    // whichever properties apply.
    EXPECT_EQ(props.child("w:sz").attribute("w:val").as_int(), mark.halfPoints) << i;
    EXPECT_EQ(std::string(props.child("w:rFonts").attribute("w:ascii").value()), mark.font) << i;
    // Only the presence of w:b and w:u is compared; any nonzero underline kind counts as
    // underlined.
    EXPECT_EQ(bool(props.child("w:b")), mark.bold) << i;
    EXPECT_EQ(bool(props.child("w:u")), mark.underline != 0) << i;
  }
  // Comparing with an empty node asserts that w:b is absent from the defaults, so a paragraph that
  // falls back to them is never bold.
  EXPECT_EQ(defaults.child("w:b"), pugi::xml_node()) << "defaults turn nothing on";
}

// buildReport's second argument switches colours to index form; the two part maps must match name
// by name and byte by byte.
TEST(Docx, ColourIndexesGiveTheSameFileAsRgb) {
  Driver byRgb, byIndex;
  doctest::buildReport(byRgb, false);
  doctest::buildReport(byIndex, true);
  EXPECT_EQ(partsOf(byRgb.document()), partsOf(byIndex.document()));
}

TEST(Docx, ArchiveHoldsEveryPartUnchanged) {
  Driver w;
  doctest::buildReport(w, false);
  // The parts are compressed aside before the archive copies them: in memory for the bytes,
  // in an unnamed file beside the target for a saved file.
  doctest::TempFolder dir;
  std::string error;
  // saveDocx reports failure by returning false and filling error, which is printed with the
  // assertion.
  ASSERT_TRUE(doc::saveDocx(dir.path() / "saved.docx", w.document(), error)) << error;
  std::ifstream in(dir.path() / "saved.docx", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto bytes = doc::docxBytes(w.document(), error);
  ASSERT_TRUE(bytes) << error;
  // After both saves the folder must hold only saved.docx, so the compressed copy made beside the
  // target has been removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing is left beside the saved file";
  const doc::Parts parts = doc::docxParts(w.document());
  // The in-memory bytes and the file read back are checked the same way; SCOPED_TRACE labels which
  // one a failure came from.
  for (const std::string* archive : {&*bytes, &saved}) {
    SCOPED_TRACE(archive == &saved ? "saved file" : "bytes");
    zip_error_t ze;
    zip_error_init(&ze);
    // The last argument 0 tells libzip not to free the buffer, so the string must outlive z.
    zip_source_t* src = zip_source_buffer_create(archive->data(), archive->size(), 0, &ze);
    ASSERT_NE(src, nullptr);
    // ZIP_CHECKCONS makes libzip run extra consistency checks on the archive structure while
    // opening.
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    ASSERT_NE(z, nullptr) << zip_error_strerror(&ze);
    // The same entry count as parts, together with a successful stat for each part name, means no
    // entry is missing or extra.
    EXPECT_EQ(zip_get_num_entries(z, 0), static_cast<zip_int64_t>(parts.size()));
    for (const auto& [name, xml] : parts) {
      zip_stat_t st;
      ASSERT_EQ(zip_stat(z, name.c_str(), 0, &st), 0) << name;
      EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << name;
      EXPECT_EQ(st.size, xml.size()) << name;
      // Reading to the end checks the stored CRC.
      zip_file_t* f = zip_fopen(z, name.c_str(), 0);
      ASSERT_NE(f, nullptr) << name;
      // One byte more than the part is requested, so a part that reads back longer fails the
      // comparison instead of being cut to size.
      std::string back(xml.size() + 1, '\0');
      const zip_int64_t n = zip_fread(f, back.data(), back.size());
      EXPECT_EQ(zip_fclose(f), 0) << name;
      // A negative read result signals an error; it becomes an empty string, which fails the
      // comparison for any non-empty part.
      back.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
      EXPECT_EQ(back, xml) << name;
    }
    // Closing the archive also releases the buffer source it was opened from.
    zip_close(z);
  }
}

// python-docx, an independent reader, opens the file and reports what it finds.
constexpr const char* kReader = R"(
import sys, docx
d = docx.Document(sys.argv[1])
s = d.sections[0]
tw = lambda v: round(v.pt * 20)
print('section', tw(s.page_width), tw(s.page_height), tw(s.top_margin), tw(s.bottom_margin),
      tw(s.left_margin), tw(s.right_margin), int(s.orientation))
def show(kind, paras):
    for p in paras:
        runs = ['%s/%s/%s/%s/%s/%s' % (r.font.name, r.font.size.pt if r.font.size else None,
                int(bool(r.bold)), int(bool(r.italic)), int(bool(r.underline)),
                r.font.color.rgb if r.font.color and r.font.color.type else None)
                for r in p.runs if r.text.strip()]
        print(kind, repr(p.text), p.alignment, ' '.join(runs))
show('header', s.header.paragraphs)
show('footer', s.footer.paragraphs)
show('body', d.paragraphs)
)";

TEST(Docx, IndependentReaderSeesTextFormatsAndSection) {
  ORVEX_REQUIRE_TOOLS(test_support::missingPythonModules({"docx"}));
  doctest::TempFolder dir;
  Driver w;
  doctest::buildReport(w, false);
  std::string error;
  const auto bytes = doc::docxBytes(w.document(), error);
  ASSERT_TRUE(bytes) << error;
  const auto file = dir.path() / "r.docx";
  // Each temporary ofstream is flushed and closed at the end of its full expression, before the
  // script runs.
  std::ofstream(file, std::ios::binary) << *bytes;
  std::ofstream(dir.path() / "read.py") << kReader;
  // PYTHONIOENCODING makes the script print UTF-8 whatever the locale, so the accented letters
  // match the literals; 2>&1 folds Python errors into out, which the pclose check prints.
  const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " +
                          (dir.path() / "read.py").string() + " " + file.string() + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  // Reads until fread returns 0, at the end of output or on an error.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // pclose returns the shell's wait status; 0 means the script ran and exited with code zero.
  ASSERT_EQ(::pclose(p), 0) << out;
  // Each body line holds the paragraph text as a Python repr and the alignment (None when unset).
  // For each run with non-blank text it also holds font/size in
  // points/bold/italic/underline/colour. The two blocks differ only in the ration number and one
  // extra empty paragraph at the end; '\\n' is the two characters a repr prints for a newline.
  const std::string body1 =
      "body 'Complejo: Ñandú & <Cía>          ' None Courier New/10.0/1/0/0/000000\n"
      "body 'Ración:    1 \"Engorde\"' None Courier New/10.0/1/0/0/000000\n"
      "body '' None \n"
      "body '   %      Kgs.   Cod.' None Courier New/7.0/0/0/1/000000\n"
      "body ' 50.000 end' None Courier New/7.0/0/0/0/000000\n"
      "body '\\n' None \n";
  const std::string body2 =
      "body 'Complejo: Ñandú & <Cía>          ' None Courier New/10.0/1/0/0/000000\n"
      "body 'Ración:    2 \"Engorde\"' None Courier New/10.0/1/0/0/000000\n"
      "body '' None \n"
      "body '   %      Kgs.   Cod.' None Courier New/7.0/0/0/1/000000\n"
      "body ' 50.000 end' None Courier New/7.0/0/0/0/000000\n"
      "body '\\n' None \n"
      "body '' None \n";
  // The reader turns lengths back into twips as points times 20, so the section line repeats the
  // numbers checked in document.xml. The header's 32 half-points read as 16.0 points, and the
  // footer's 18 read as 9.0.
  EXPECT_EQ(out,
            "section 11906 16838 2000 2000 800 500 0\n"
            "header 'REPORTE DE SOLUCION' CENTER (1) Time New Roman/16.0/1/1/0/000080\n"
            "footer 'KELT Velmorinda' CENTER (1) Time New Roman/9.0/0/0/0/FF0000\n" +
                body1 + body2);
}

}  // namespace
