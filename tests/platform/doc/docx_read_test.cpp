// The .docx reader: a document made by another word processor, our own files read back, the
// parts of the format taken one by one, and files it must refuse.
#include <gtest/gtest.h>

#include <fstream>

#include <zip.h>

#include "biff_builder.h"
#include "docx_package_builder.h"
#include "platform/doc/docx_reader.h"
#include "platform/doc/merge_source.h"
#include "platform/doc/package.h"
#include "platform/doc/picture_file.h"
#include "platform/text/cp1252.h"
#include "report_fixture.h"
#include "tests/platform/doc/driver.h"
#include "tiny_png.h"

namespace {

using doctest::docxPackage;
using doctest::zipOf;

// What a paragraph shows, with fields as {name}, and where it stands.
std::string shown(const doc::Paragraph& p) {
  std::string out;
  for (const doc::Run& r : p.runs) switch (r.kind) {
      case doc::RunKind::Text:
        out += r.text;  // the model holds UTF-8
        break;
      case doc::RunKind::LineBreak:
        out += "\\v";
        break;
      case doc::RunKind::PageBreak:
        out += "\\f";
        break;
      case doc::RunKind::Field:
        out += "{" + r.text + "}";
        break;
      case doc::RunKind::Picture:
        out += "[picture]";
        break;
    }
  if (p.cell) {
    out += " [" + std::to_string(p.cell->table) + "," + std::to_string(p.cell->row) + "," +
           std::to_string(p.cell->column) + "]";
  }
  return out;
}

std::string look(const doc::CharFormat& f) {
  return f.font.str() + "/" + std::to_string(f.halfPoints) + (f.bold ? "/b" : "") +
         (f.italic ? "/i" : "") + (f.underline ? "/u" + std::to_string(f.underline) : "");
}

std::vector<std::string> texts(const doc::Story& s) {
  std::vector<std::string> out;
  for (const doc::Paragraph& p : s.paragraphs()) out.push_back(shown(p));
  return out;
}

doc::Document read(const std::string& bytes) {
  doc::Document d(1);
  std::string error;
  EXPECT_TRUE(doc::readDocx(bytes, d, error)) << error;
  return d;
}

TEST(DocxRead, DocumentMadeByAnotherWordProcessor) {
  const doc::Document d = read(doctest::slurpFile(DOC_DATA "/opened.docx"));
  EXPECT_EQ(texts(d.main), (std::vector<std::string>{
                               "Informe de ración",
                               "Estimado {Cliente}: su pedido está listo.",
                               "Total: 1.000 Kgs.",
                               "Ingrediente [0,0,0]",
                               "Kgs. [0,0,1]",
                               "Maíz [0,1,0]",
                               "552.000 [0,1,1]",
                               "Soja [0,2,0]",
                               "301.000 [0,2,1]",
                               "Antes del salto\\f",
                               "Segunda página\tcon tabulador",
                           }));
  const auto& paras = d.main.paragraphs();
  EXPECT_EQ(look(paras[0].runs[0].format), "Courier New/28/b");
  EXPECT_EQ(paras[0].alignment, doc::kCenter);
  EXPECT_EQ(look(paras[1].runs[0].format), "Cambria/22") << "the theme's font, the default size";
  EXPECT_EQ(look(paras[2].runs[0].format), "Cambria/22/i");
  EXPECT_EQ(paras[10].alignment, doc::kRight);
  ASSERT_EQ(d.main.tables().size(), 1u);
  ASSERT_EQ(d.main.bookmarks().size(), 1u);
  const doc::Bookmark& total = d.main.bookmarks()[0];
  EXPECT_EQ(total.name, "Total");
  EXPECT_EQ(d.main.text(total.start, total.end), "Total: 1.000 Kgs.");

  EXPECT_EQ(texts(d.header), std::vector<std::string>{"Planta Río Cuarto"});
  EXPECT_EQ(d.header.paragraphs()[0].alignment, doc::kCenter);
  EXPECT_EQ(texts(d.footer), std::vector<std::string>{"Página de prueba"});
  EXPECT_EQ(d.page.paperSize, 7);  // A4
  EXPECT_EQ(d.page.orientation, 0);
  EXPECT_EQ(d.page.topMargin, 50);
  EXPECT_EQ(d.page.bottomMargin, 40);
  EXPECT_EQ(d.page.leftMargin, 60);
  EXPECT_EQ(d.page.rightMargin, 30);
}

// Everything our writer puts in a file comes back as it was, paragraph by paragraph.
TEST(DocxRead, OurOwnFilesReadBackAsWritten) {
  doctest::Driver w;
  doctest::buildReport(w, false);
  const doc::Document& written = w.document();
  std::string error;
  const auto bytes = doc::docxBytes(written, error);
  ASSERT_TRUE(bytes) << error;
  const doc::Document back = read(*bytes);
  for (const auto& [from, to] :
       {std::pair{&written.main, &back.main}, std::pair{&written.header, &back.header},
        std::pair{&written.footer, &back.footer}}) {
    ASSERT_EQ(to->paragraphs().size(), from->paragraphs().size());
    for (std::size_t i = 0; i < from->paragraphs().size(); ++i) {
      const doc::Paragraph& a = from->paragraphs()[i];
      const doc::Paragraph& b = to->paragraphs()[i];
      std::string typed = a.text();  // stray control bytes never reach the file
      std::erase_if(typed,
                    [](char c) { return c > 0 && c < 32 && c != '\t' && c != '\v' && c != '\f'; });
      EXPECT_EQ(b.text(), typed) << i;
      EXPECT_EQ(b.alignment, a.alignment) << i;
      EXPECT_EQ(b.mark, a.mark) << i;
      ASSERT_EQ(b.runs.size(), a.runs.size()) << i;
      for (std::size_t r = 0; r < a.runs.size(); ++r) EXPECT_EQ(b.runs[r].format, a.runs[r].format);
    }
  }
  EXPECT_EQ(back.page.paperSize, written.page.paperSize);
  EXPECT_EQ(back.page.leftMargin, written.page.leftMargin);
  EXPECT_EQ(back.page.topMargin, written.page.topMargin);
}

// Tables, merge fields, bookmarks, pictures and section ends our writer puts in a file.
TEST(DocxRead, ObjectsReadBackAsWritten) {
  doc::Document d(1);
  doc::Story& s = d.main;
  s.typeText("Dear Name,\rItem\tQty\rCorn\t12\r", true);
  ASSERT_TRUE(s.convertToTable(1, 2, '\t', 16));
  s.setBookmark("greeting", 0, 4);
  s.select(5, 9);
  doc::Run field;
  field.kind = doc::RunKind::Field;
  field.text = "First Name";
  s.insertObject(field);
  s.end();
  std::string error;
  auto picture = doc::pictureOf(doc_test::tinyPng(10, 20), error);
  ASSERT_TRUE(picture) << error;
  doc::Run pictureRun;
  pictureRun.kind = doc::RunKind::Picture;
  pictureRun.picture = std::make_shared<const doc::Picture>(std::move(*picture));
  s.insertObject(pictureRun);
  d.header.insertObject(pictureRun);
  std::vector<doc::Paragraph> paragraphs(s.paragraphs().begin(), s.paragraphs().end());
  paragraphs.front().sectionEnd = true;
  s.assign(paragraphs, s.tables(), s.bookmarks());

  const auto bytes = doc::docxBytes(d, error);
  ASSERT_TRUE(bytes) << error;
  const doc::Document back = read(*bytes);
  EXPECT_EQ(texts(back.main), texts(d.main));
  EXPECT_EQ(texts(back.main),
            (std::vector<std::string>{"Dear {First Name},", "Item [0,0,0]", "Qty [0,0,1]",
                                      "Corn [0,1,0]", "12 [0,1,1]", "[picture]"}));
  EXPECT_TRUE(back.main.paragraphs()[0].sectionEnd);
  ASSERT_NE(back.main.bookmark("greeting"), nullptr);
  EXPECT_EQ(
      back.main.text(back.main.bookmark("greeting")->start, back.main.bookmark("greeting")->end),
      "Dear");
  const doc::Picture& shown = *back.main.paragraphs().back().runs[0].picture;
  EXPECT_EQ(shown.bytes, pictureRun.picture->bytes);
  EXPECT_EQ(shown.widthEmu, pictureRun.picture->widthEmu);
  EXPECT_EQ(shown.heightEmu, pictureRun.picture->heightEmu);
  EXPECT_EQ(texts(back.header), std::vector<std::string>{"[picture]"});
}

// A document as a mail-merge data source: its first table, the first row naming the fields.
TEST(DocxRead, FirstTableOfADocumentIsAMergeDataSource) {
  doctest::TempFolder folder;
  doc::Document d(1);
  d.main.typeText("Clients\rName\tCity\rAna\tLima\rBob\tOslo\rafter\r", true);
  ASSERT_TRUE(d.main.convertToTable(1, 3, '\t', 0));
  std::string error;
  const auto bytes = doc::docxBytes(d, error);
  ASSERT_TRUE(bytes) << error;
  const std::string path = (folder.path() / "clients.docx").string();
  std::ofstream(path, std::ios::binary) << *bytes;
  const auto data = doc::readMergeData(path, error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->fields, (std::vector<std::string>{"Name", "City"}));
  EXPECT_EQ(data->records,
            (std::vector<std::vector<std::string>>{{"Ana", "Lima"}, {"Bob", "Oslo"}}));

  doc::Document plain(1);
  plain.main.typeText("no table", true);
  std::ofstream(path, std::ios::binary) << *doc::docxBytes(plain, error);
  EXPECT_FALSE(doc::readMergeData(path, error));
  EXPECT_NE(error.find("has no table"), std::string::npos) << error;
}

struct BodyCase {
  const char* what;
  std::string body;
  std::string styles;
  std::vector<std::string> paragraphs;
  std::string firstFormat = {};  // of the first run of the first paragraph; empty: not checked
  int firstAlignment = 0;
};

TEST(DocxRead, EachPartOfTheFormat) {
  const std::string defaults =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\"/><w:sz w:val=\"20\"/>"
      "</w:rPr></w:rPrDefault></w:docDefaults>";
  const BodyCase cases[] = {
      {"styles based on styles",
       "<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>",
       defaults + "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:jc w:val=\"center\"/>"
                  "</w:pPr><w:rPr><w:b/></w:rPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:basedOn w:val=\"Base\"/>"
                  "<w:rPr><w:sz w:val=\"30\"/></w:rPr></w:style>",
       {"x"},
       "Arial/30/b",
       doc::kCenter},
      {"styles based on each other in a loop",
       "<w:p><w:pPr><w:pStyle w:val=\"A\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>",
       "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/></w:style>"
       "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/></w:style>",
       {"x"},
       "Times New Roman/20"},
      {"direct formatting over a character style",
       "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/><w:u w:val=\"double\"/><w:i/>"
       "<w:color w:val=\"FF0000\"/></w:rPr><w:t>x</w:t></w:r></w:p>",
       defaults + "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/></w:rPr>"
                  "</w:style>",
       {"x"},
       "Arial/20/b/i/u3"},
      {"revisions, links and content controls",
       "<w:p><w:ins><w:r><w:t>in</w:t></w:r></w:ins><w:del><w:r><w:delText>gone</w:delText>"
       "</w:r></w:del><w:hyperlink><w:r><w:t>link</w:t></w:r></w:hyperlink><w:sdt><w:sdtContent>"
       "<w:r><w:t>ctl</w:t></w:r></w:sdtContent></w:sdt></w:p>",
       "",
       {"inlinkctl"}},
      {"a field other than a merge field shows its result",
       "<w:p><w:r><w:t>p</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
       "<w:instrText> PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
       "</w:r><w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       "",
       {"p7"}},
      {"merge fields, simple and complex, with a quoted name and without a result",
       "<w:p><w:fldSimple w:instr=\" MERGEFIELD  Cliente \\* MERGEFORMAT \"><w:r><w:t>«Cliente»"
       "</w:t></w:r></w:fldSimple><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
       "<w:instrText>MERGEFIELD \"Nombre Completo\"</w:instrText></w:r><w:r>"
       "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       "",
       {"{Cliente}{Nombre Completo}"}},
      {"a page break ends its paragraph",
       "<w:p><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t></w:r></w:p>"
       "<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>c</w:t></w:r></w:p>",
       "",
       {"a\\f", "b\\f", "c"}},
      {"blanks, line breaks and tabs",
       "<w:p><w:r><w:t xml:space=\"preserve\">  a </w:t><w:br/><w:t>b</w:t><w:tab/>"
       "<w:t>c</w:t><w:cr/></w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">   </w:t></w:r></w:p>",
       "",
       {"  a \\vb\tc\\v", "   "}},
      {"a table inside a cell joins it; an empty cell is one empty paragraph",
       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r>"
       "<w:t>y</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc><w:tc/></w:tr></w:tbl>",
       "",
       {"x [0,0,0]", "y [0,0,0]", " [0,0,1]", ""}},
      {"alignments",
       "<w:p><w:pPr><w:jc w:val=\"both\"/></w:pPr></w:p><w:p><w:pPr><w:jc w:val=\"end\"/>"
       "</w:pPr></w:p><w:p><w:pPr><w:jc w:val=\"distribute\"/></w:pPr></w:p>",
       "",
       {"", "", ""},
       "",
       doc::kJustify},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const doc::Document d = read(zipOf(docxPackage(c.body, c.styles)));
    EXPECT_EQ(texts(d.main), c.paragraphs);
    if (!c.firstFormat.empty() && !d.main.paragraphs()[0].runs.empty()) {
      EXPECT_EQ(look(d.main.paragraphs()[0].runs[0].format), c.firstFormat);
    }
    EXPECT_EQ(d.main.paragraphs()[0].alignment, c.firstAlignment);
  }
}

TEST(DocxRead, BookmarksFollowTheTextTheyMark) {
  const doc::Document d = read(zipOf(docxPackage(
      "<w:p><w:r><w:t>ab</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Mid\"/><w:r><w:t>cd"
      "</w:t></w:r></w:p><w:bookmarkStart w:id=\"2\" w:name=\"Open\"/><w:p><w:r><w:t>ef</w:t>"
      "</w:r><w:bookmarkEnd w:id=\"1\"/></w:p><w:bookmarkEnd w:id=\"9\"/>")));
  ASSERT_EQ(d.main.bookmarks().size(), 2u);
  const doc::Bookmark* mid = d.main.bookmark("MID");
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(d.main.text(mid->start, mid->end), "cd\ref");
  const doc::Bookmark* open = d.main.bookmark("Open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->start, open->end) << "a bookmark never closed marks a point";
}

// The model holds what the file holds; positions count characters, and only the answers are
// narrowed to Windows-1252.
TEST(DocxRead, LettersOutsideWindows1252AreKeptAndCountedAsCharacters) {
  const std::string line = "Łódź – “quoted” — Ω ✓ café";
  doc::Document d =
      read(zipOf(docxPackage("<w:p><w:r><w:t>" + line +
                             "</w:t></w:r></w:p><w:p><w:r><w:t>Ω edit me</w:t></w:r></w:p>"
                             "<w:p><w:r><w:t>bad \xC3 byte</w:t></w:r></w:p>")));
  doc::Story& st = d.main;
  EXPECT_EQ(st.paragraphs()[0].runs[0].text, line);
  EXPECT_EQ(st.paragraphs()[0].length(), 26u);
  EXPECT_EQ(st.text(0, 4),
            "?\xF3"
            "d?");
  const auto hit = st.find(text::ansi("café"), {}, 0, 0, st.size());
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, (std::pair<std::size_t, std::size_t>{22, 26}));
  // An edit in the next paragraph, by character positions across the letters before it.
  const auto edit = st.find("edit", {}, 0, 0, st.size());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->first, 29u);
  st.select(edit->first, edit->second);
  st.typeText(text::ansi("cambió"), true);
  EXPECT_EQ(st.paragraphs()[1].text(), text::ansi("? cambió me"));
  EXPECT_EQ(st.text(st.startOf(2), st.size() - 1), "bad ? byte")
      << "a broken byte is one character";

  std::string error;
  const auto bytes = doc::docxBytes(d, error);
  ASSERT_TRUE(bytes) << error;
  const doc::Document back = read(*bytes);
  EXPECT_EQ(texts(back.main), (std::vector<std::string>{line, "Ω cambió me", "bad \uFFFD byte"}));
}

// One part of a package, read with libzip.
std::string partOf(const std::string& bytes, const std::string& name) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &ze);
  std::string out;
  if (zip_file_t* f = z ? zip_fopen(z, name.c_str(), 0) : nullptr) {
    char buffer[4096];
    for (zip_int64_t got; (got = zip_fread(f, buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(got));
    zip_fclose(f);
  }
  if (z) zip_discard(z);
  zip_error_fini(&ze);
  return out;
}

// What the model does not interpret goes back as it was: parts it does not rebuild byte for
// byte, an untouched paragraph whole, and an edited one with its own properties kept.
TEST(DocxRead, WhatTheModelDoesNotEditIsSavedAsItWas) {
  const std::string untouched =
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"3\"/></w:numPr></w:pPr><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>"
      "Ω</w:t><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r></w:p>";
  auto parts =
      docxPackage(untouched +
                  "<w:p><w:pPr><w:pStyle w:val=\"Quote\"/><w:spacing w:after=\"7\"/>"
                  "<w:jc w:val=\"center\"/></w:pPr><w:r><w:t>edit</w:t></w:r></w:p>"
                  "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tr><w:tc>"
                  "<w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>");
  parts["customXml/item1.xml"] = "<kept>\x01 as it was</kept>";
  parts["word/styles.xml"] += "<!-- never rebuilt -->";
  doc::Document d = read(zipOf(parts));
  d.main.select(d.main.startOf(1), d.main.startOf(1) + 4);
  d.main.typeText("changed", true);
  std::string error;
  const auto bytes = doc::docxBytes(d, error);
  ASSERT_TRUE(bytes) << error;
  for (const char* kept : {"customXml/item1.xml", "word/styles.xml"})
    EXPECT_EQ(partOf(*bytes, kept), parts[kept]) << kept;
  const std::string body = partOf(*bytes, "word/document.xml");
  EXPECT_NE(body.find(untouched), std::string::npos) << body;
  EXPECT_NE(body.find("<w:pPr><w:pStyle w:val=\"Quote\"/><w:spacing w:after=\"7\"/>"
                      "<w:jc w:val=\"center\"/>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<w:tblStyle w:val=\"TableGrid\"/>"), std::string::npos) << body;
  EXPECT_NE(body.find("<w:gridSpan w:val=\"2\"/>"), std::string::npos) << body;
  EXPECT_EQ(texts(read(*bytes).main), (std::vector<std::string>{"Ω", "changed", " [0,0,0]", ""}));
}

TEST(DocxRead, RefusedWithAReasonAndTheDocumentLeftAlone) {
  using sheetread::testing::compoundFile;
  auto parts = [](auto change) {
    auto p = docxPackage("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
    change(p);
    return zipOf(p);
  };
  using Parts = std::map<std::string, std::string>;
  const std::pair<std::string, const char*> cases[] = {
      {compoundFile({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}).bytes, "encrypted"},
      {compoundFile({{"WordDocument", "x"}}).bytes, "older binary format"},
      {"plain text, not a package", "not a .docx document"},
      {parts([](Parts& p) { p.erase("word/document.xml"); }), "missing"},
      {parts([](Parts& p) { p["word/document.xml"] = "<w:document><w:body>"; }), "damaged"},
      {parts([](Parts& p) {
         p["word/document.xml"] = std::string("<w:document ") + doctest::kWordNs + "/>";
       }),
       "no body"},
      {parts([](Parts& p) {
         p["word/settings.xml"] = std::string("<w:settings ") + doctest::kWordNs +
                                  "><w:writeProtection w:hashValue=\"abc\"/></w:settings>";
       }),
       "password to modify"},
      {parts([](Parts& p) {
         p["word/settings.xml"] = std::string("<w:settings ") + doctest::kWordNs +
                                  "><w:documentProtection w:edit=\"readOnly\" "
                                  "w:enforcement=\"1\"/></w:settings>";
       }),
       "protected against changes"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(reason);
    doc::Document d(1);
    d.main.typeText("kept", false);
    std::string error;
    EXPECT_FALSE(doc::readDocx(bytes, d, error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(d.main.paragraphs()[0].text(), "kept");
  }
}

}  // namespace
