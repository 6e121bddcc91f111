// What the writer makes of tables, pictures, merge fields, bookmarks and section ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/doc/docx_parts.h"
#include "platform/doc/picture_file.h"
#include "tiny_png.h"

namespace {

std::map<std::string, std::string> partsOf(const doc::Document& d) {
  std::map<std::string, std::string> out;
  for (auto& [name, xml] : doc::docxParts(d)) out[name] = xml;
  return out;
}

std::size_t count(const pugi::xml_node& xml, const char* xpath) {
  return xml.select_nodes(xpath).size();
}

doc::Run pictureRun(const std::string& png) {
  std::string error;
  auto picture = doc::pictureOf(png, error);
  EXPECT_TRUE(picture) << error;
  doc::Run run;
  run.kind = doc::RunKind::Picture;
  run.picture = std::make_shared<const doc::Picture>(std::move(*picture));
  return run;
}

TEST(DocxObjects, TablesFieldsBookmarksPicturesAndSections) {
  doc::Document d(1);
  doc::Story& s = d.main;
  s.typeText("Dear Name,\rItem\tQty\rCorn\t12\r", true);
  ASSERT_TRUE(s.convertToTable(1, 2, '\t', 16));
  s.setAutoFit(0, true);
  s.setBookmark("greeting", 0, 4);  // "Dear"
  s.select(5, 9);                   // "Name"
  doc::Run field;
  field.kind = doc::RunKind::Field;
  field.text = "First Name";
  s.insertObject(field);
  s.end();
  const std::string png = doc_test::tinyPng(10, 20);
  const doc::Run picture = pictureRun(png);
  s.insertObject(picture);
  s.insertObject(picture);  // the same picture twice is stored once
  d.header.insertObject(picture);
  std::vector<doc::Paragraph> paragraphs(s.paragraphs().begin(), s.paragraphs().end());
  paragraphs.front().sectionEnd = true;
  s.assign(paragraphs, s.tables(), s.bookmarks());

  auto parts = partsOf(d);
  pugi::xml_document body, rels, headerRels, types;
  ASSERT_TRUE(body.load_string(parts.at("word/document.xml").c_str()));
  ASSERT_TRUE(rels.load_string(parts.at("word/_rels/document.xml.rels").c_str()));
  ASSERT_TRUE(headerRels.load_string(parts.at("word/_rels/header1.xml.rels").c_str()));
  ASSERT_TRUE(types.load_string(parts.at("[Content_Types].xml").c_str()));

  EXPECT_EQ(count(body, "//w:body/w:tbl"), 1u);
  EXPECT_EQ(count(body, "//w:tbl/w:tr"), 2u);
  EXPECT_EQ(count(body, "//w:tbl/w:tr/w:tc/w:p"), 4u);
  EXPECT_EQ(count(body, "//w:tbl/w:tblGrid/w:gridCol"), 2u);
  EXPECT_STREQ(body.select_node("//w:tblLayout/@w:type").attribute().value(), "autofit");
  EXPECT_STREQ(body.select_node("//w:tr[2]/w:tc[2]/w:p/w:r/w:t").node().child_value(), "12");

  const pugi::xml_node first = body.select_node("//w:body/w:p[1]").node();
  EXPECT_STREQ(first.select_node("w:bookmarkStart/@w:name").attribute().value(), "greeting");
  // The bookmark's text is between its start and its end, cut out of the run it was in.
  EXPECT_STREQ(
      first.select_node("w:bookmarkStart/following-sibling::w:r[1]/w:t").node().child_value(),
      "Dear");
  EXPECT_EQ(count(first, "w:bookmarkEnd/preceding-sibling::w:r"), 1u);
  EXPECT_STREQ(first.select_node("w:fldSimple/@w:instr").attribute().value(),
               " MERGEFIELD \"First Name\" ");
  EXPECT_EQ(count(first, "w:pPr/w:sectPr"), 1u);  // the first paragraph ends a section
  EXPECT_EQ(count(body, "//w:body/w:sectPr"), 1u);

  const pugi::xpath_node_set blips = body.select_nodes("//a:blip/@r:embed");
  ASSERT_EQ(blips.size(), 2u);
  const std::string rel = blips[0].attribute().value();
  EXPECT_EQ(rel, blips[1].attribute().value());
  const std::string query = "//Relationship[@Id='" + rel + "']/@Target";
  EXPECT_STREQ(rels.select_node(query.c_str()).attribute().value(), "media/image1.png");
  EXPECT_STREQ(headerRels.select_node("//Relationship[@Id='rId1']/@Target").attribute().value(),
               "media/image1.png");
  EXPECT_EQ(parts.at("word/media/image1.png"), png);
  EXPECT_EQ(parts.count("word/media/image2.png"), 0u);
  EXPECT_STREQ(body.select_node("//wp:extent/@cx").attribute().value(), "95250");  // 10 px
  EXPECT_STREQ(types.select_node("//Default[@Extension='png']/@ContentType").attribute().value(),
               "image/png");
}

TEST(DocxObjects, PictureFilesAreReadAtTheirNaturalSize) {
  struct Case {
    const char* name;
    std::string bytes;
    std::int64_t width, height;  // EMU, 0 when refused
  };
  // A JPEG reduced to its headers: start, a JFIF segment at 200 dots an inch, a frame header.
  const std::string jpeg =
      std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x00\xC8\x00\xC8\x00\x00", 20) +
      std::string("\xFF\xC0\x00\x0B\x08\x00\x64\x00\xC8\x01\x01\x11\x00", 13);
  const Case cases[] = {
      {"PNG without a resolution: 96 dots an inch", doc_test::tinyPng(96, 48), 914400, 457200},
      {"PNG at 3780 pixels a metre (96 dpi)", doc_test::tinyPng(96, 96, 3780), 914400, 914400},
      {"PNG at 7874 pixels a metre (200 dpi)", doc_test::tinyPng(200, 100, 7874), 914400, 457200},
      {"JPEG at 200 dpi, 200 x 100", jpeg, 914400, 457200},
      {"a PNG cut short", doc_test::tinyPng(5, 5).substr(0, 20), 0, 0},
      {"a JPEG without a frame", jpeg.substr(0, 20), 0, 0},
      {"neither", "GIF89a", 0, 0},
      {"nothing", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto p = doc::pictureOf(c.bytes, error);
    ASSERT_EQ(p.has_value(), c.width != 0) << error;
    if (!p) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_NEAR(static_cast<double>(p->widthEmu), static_cast<double>(c.width), 300.0);
    EXPECT_NEAR(static_cast<double>(p->heightEmu), static_cast<double>(c.height), 300.0);
  }
}

// Pictures given to insert are checked whole: a file cut short or damaged anywhere is refused
// with its reason, though its header alone would give a size.
TEST(DocxObjects, PicturesToInsertAreCheckedWhole) {
  const std::string png = doc_test::tinyPng(6, 4);
  // Header and end chunk with nothing between: 45 bytes.
  std::string headerOnly = png.substr(0, 33);
  doc_test::chunk(headerOnly, "IEND", "");
  std::string flipped = png;
  flipped[png.size() - 20] ^= 0x01;  // a byte of the image data
  std::string twoRuns = png.substr(0, png.size() - 12);
  doc_test::chunk(twoRuns, "tEXt", "a\0b");
  doc_test::chunk(twoRuns, "IDAT", "x");
  doc_test::chunk(twoRuns, "IEND", "");
  std::string badDepth = png.substr(0, 8), ihdr;
  doc_test::put32(ihdr, 6);
  doc_test::put32(ihdr, 4);
  ihdr += std::string("\x03\x02\x00\x00\x00", 5);  // 3 bits of RGB
  doc_test::chunk(badDepth, "IHDR", ihdr);
  badDepth += png.substr(33);
  const std::string jpegHead =
      std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x00\xC8\x00\xC8\x00\x00", 20) +
      std::string("\xFF\xC0\x00\x0B\x08\x00\x64\x00\xC8\x01\x01\x11\x00", 13);
  const std::string scan = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) +
                           std::string("\x12\xFF\x00\x34\xFF\xD0\x56", 7);
  const std::string jpeg = jpegHead + scan + "\xFF\xD9";
  std::string badFrame = jpeg;
  badFrame[31] = 9;  // sampling factors 0 and 9
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;  // nullptr: taken
  } cases[] = {
      {"a whole PNG", png, nullptr},
      {"a PNG with text after its end chunk", png + "trailer", nullptr},
      {"a PNG of its header and end chunk only", headerOnly, "holds no image data"},
      {"a PNG cut in its image data", png.substr(0, png.size() - 20), "cut short"},
      {"a PNG without its end chunk", png.substr(0, png.size() - 12), "cut short"},
      {"a PNG with a changed byte", flipped, "checksum"},
      {"a PNG with its image data in two runs", twoRuns, "one piece"},
      {"a PNG with a depth its colour type cannot have", badDepth, "header"},
      {"a whole JPEG with a restart marker", jpeg, nullptr},
      {"a JPEG of its headers only", jpegHead, "cut short"},
      {"a JPEG without its end marker", jpegHead + scan, "cut short"},
      {"a JPEG with impossible sampling factors", badFrame, "frame header"},
      {"a JPEG scan before any frame", jpegHead.substr(0, 20) + scan + "\xFF\xD9", "scan header"},
      {"a JPEG with two frames", jpegHead + jpegHead.substr(20) + scan + "\xFF\xD9", "two frame"},
      {"neither", "GIF89a", "not a PNG or JPEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(doc::wholePicture(c.bytes, error), c.reason == nullptr) << error;
    if (c.reason) {
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

}  // namespace
