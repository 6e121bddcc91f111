// Bounded random editing and random file bytes: nothing crashes, positions stay inside the
// story, and the document still makes well-formed parts.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>

#include "driver.h"
#include "platform/doc/docx_parts.h"
#include "platform/doc/merge_source.h"
#include "platform/doc/picture_file.h"
#include "tiny_png.h"

namespace {

using ole::Value;

// Checks the rules every edit must keep: the story is never empty, the selection is ordered and
// ends before the last position, and bookmarks are ordered and inside the story. Each paragraph's
// start must also map back to that paragraph, and each cell must refer to an existing table.
void expectConsistent(const doc::Story& s) {
  const std::size_t size = s.size();
  ASSERT_GE(size, 1u);
  ASSERT_LE(s.selectionEnd(), size - 1);
  ASSERT_LE(s.selectionStart(), s.selectionEnd());
  for (const doc::Bookmark& b : s.bookmarks()) {
    ASSERT_LE(b.start, b.end);
    ASSERT_LE(b.end, size);
  }
  for (std::size_t i = 0; i < s.paragraphs().size(); ++i) {
    ASSERT_EQ(s.locate(s.startOf(i)).first, i);
    if (const auto& cell = s.paragraphs()[i].cell) {
      ASSERT_LT(cell->table, s.tables().size());
    }
  }
}

TEST(RandomEditing, OperationsKeepTheStoryWholeAndWritable) {
  // A fixed seed replays the same 12 rounds of 120 steps on every run, so a failure reproduces.
  std::mt19937 rng(20261216);
  // The pieces mix plain text, tabs, paragraph ends and vertical tabs, and serve both as typed
  // text and as find and replace strings.
  const std::string pieces[] = {"ab", "a\tb", "\r", "cd ef", "\v", "x\ty\tz\r", "ab\r", " "};
  for (int round = 0; round < 12; ++round) {
    doctest::Driver w;
    ASSERT_TRUE(w.get("DOCUMENTS.ADD"));
    // n(max) draws from 0 to max-1.
    auto n = [&](int max) { return static_cast<std::int64_t>(rng() % max); };
    for (int step = 0; step < 120; ++step) {
      doc::Story& st = w.server().session().active->main;
      // Call results are ignored: a refused operation is acceptable, and only the story's
      // consistency after each step is checked.
      switch (rng() % 12) {
        case 0:
          w.type(pieces[n(8)]);
          break;
        case 1:
          w.get(rng() % 2 ? "SELECTION.HOMEKEY" : "SELECTION.ENDKEY",
                {Value(5 + n(2)), Value(n(2))});
          break;
        case 2: {
          const char* moves[] = {"SELECTION.MOVEUP", "SELECTION.MOVEDOWN", "SELECTION.MOVELEFT",
                                 "SELECTION.MOVERIGHT"};
          w.get(moves[n(4)], {Value(1 + n(5)), Value(n(7) - 2), Value(n(2))});
          break;
        }
        case 3:
          w.get("ACTIVEDOCUMENT.CONTENT.FIND.EXECUTE",
                {Value(pieces[n(8)]), Value(0), Value(n(2)), Value(0), Value(0), Value(0), Value(1),
                 Value(1), Value(0), Value(pieces[n(8)]), Value(2)});
          break;
        case 4: {
          ole::Result find = w.get("SELECTION.FIND");
          if (find) {
            find->object()->put("TEXT", {}, Value(pieces[n(8)]));
            find->object()->put("FORWARD", {}, Value(n(2)));
            find->object()->put("WRAP", {}, Value(n(3)));
            find->object()->invoke("EXECUTE", {});
          }
          break;
        }
        case 5:
          w.get("SELECTION.CONVERTTOTABLE",
                {Value(1 + n(2)), std::nullopt, std::nullopt, std::nullopt, Value(n(20))});
          break;
        case 6:
          w.get("SELECTION.CELLS.AUTOFIT");
          break;
        case 7: {
          const ole::Result range = w.get("SELECTION.RANGE");
          if (range) w.get("ACTIVEDOCUMENT.FIELDS.ADD", {*range, Value(59), Value(pieces[n(8)])});
          break;
        }
        case 8: {
          // Both bounds are drawn up to size+1, so ranges may run past the story's end or be
          // reversed.
          const ole::Result range =
              w.get("ACTIVEDOCUMENT.RANGE", {Value(n(static_cast<int>(st.size()) + 2)),
                                             Value(n(static_cast<int>(st.size()) + 2))});
          if (range) range->object()->put("TEXT", {}, Value(pieces[n(8)]));
          break;
        }
        case 9:
          // Bookmarks are set on the story directly, not through automation, under one of three
          // names, so later steps replace them and jump to them.
          st.setBookmark("b" + std::to_string(n(3)), n(static_cast<int>(st.size()) + 1),
                         n(static_cast<int>(st.size()) + 1));
          break;
        case 10:
          w.get("SELECTION.GOTO",
                {std::nullopt, std::nullopt, std::nullopt, Value("b" + std::to_string(n(3)))});
          w.get("WORDBASIC.INSERT", {Value(pieces[n(8)])});
          break;
        case 11:
          // Erase also gets raw bounds up to the size, in either order.
          st.erase(n(static_cast<int>(st.size()) + 1), n(static_cast<int>(st.size()) + 1));
          break;
      }
      expectConsistent(w.server().session().active->main);
      // A failed ASSERT inside expectConsistent only returns from that helper, so the fatal flag
      // is checked here to end the test.
      if (HasFatalFailure()) return;
    }
    // After each round every part must still parse as XML.
    for (const auto& [name, xml] : doc::docxParts(w.document())) {
      pugi::xml_document parsed;
      ASSERT_TRUE(parsed.load_string(xml.c_str())) << name;
    }
  }
}

TEST(RandomEditing, DamagedPicturesAndDataFilesAreRefusedOrRead) {
  std::mt19937 rng(7);
  // A small valid PNG and a JPEG header serve as seeds; the explicit lengths keep the embedded
  // zero bytes in the JPEG strings.
  const std::string png = doc_test::tinyPng(20, 10, 3780);
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x00\xC8", 16) +
                           std::string("\x00\xC8\x00\x00\xFF\xC0\x00\x0B\x08\x00\x64\x00\xC8", 13);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = i % 2 ? png : jpeg;
    // Truncates to any length up to 7 bytes past the end; growing pads with zero bytes.
    bytes.resize(rng() % (bytes.size() + 8));
    // Then overwrites up to three random bytes; the same byte may be hit twice.
    for (int k = 0; k < 3; ++k)
      if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    std::string error;
    const auto p = doc::pictureOf(bytes, error);
    // Either a picture with a positive size or a refusal with a message; anything else fails.
    if (p) {
      EXPECT_GT(p->widthEmu, 0);
      EXPECT_GT(p->heightEmu, 0);
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Builds random delimited text of up to 63 bytes. The modulus 11 can also pick the literal's
    // terminating zero byte, so the text may hold NULs, and the two high bytes may land apart.
    std::string text(rng() % 64, '\0');
    for (char& c : text) c = "ab,;\t\"\r\n\xC3\xA9"[rng() % 11];
    const auto data = doc::parseDelimited(text, error);
    if (!data) continue;
    // Every parsed record must have exactly as many values as there are field names.
    for (const auto& record : data->records) {
      EXPECT_EQ(record.size(), data->fields.size());
    }
  }
}

}  // namespace
