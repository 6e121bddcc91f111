/*
 * Checks keyImage, which turns a record's key components into a byte string whose plain byte
 * comparison gives key order, and which returns no image when every component is empty. Each test
 * builds a one-field layout through single, or a small layout inline, sets bytes through the field
 * accessors and compares the image in hex. The cases cover each type's encoding, ascending and
 * descending order over a range of values, case-blind text, and keyImageAlways, which still
 * encodes an all-empty record.
 */
#include "platform/files/key_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/files/fields.h"
#include "platform/text/cp1252.h"

namespace {

using files::FieldType;

// Writes upper-case hex, two digits per byte with the high nibble first, so the expectations read
// as byte sequences.
std::string hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// One field at offset 0 and a key on it.
files::Layout single(FieldType type, int width, int places, bool descending) {
  files::Layout l;
  l.recordSize = width;
  l.fields = {{"F", type, 0, width, places}};
  // descending sets the only component's direction; places is passed to the field whatever its
  // type.
  l.keys = {{"K", true, {{0, descending}}}};
  return l;
}

struct ImageCase {
  const char* what;
  FieldType type;
  int width;
  int places;
  bool descending;
  std::function<void(files::RecordBytes&)> set;
  const char* image;  // hex, "" for no image
};

TEST(KeyImage, EncodesEachComponentAsStored) {
  // Integers are stored high byte first with the sign bit flipped: short 1 is 0001 and becomes
  // 8001, and -1 is FFFF and becomes 7FFF. A positive real flips only the sign bit, so 2.5, which
  // is 4004000000000000, becomes C004000000000000. A negative real flips every bit, so -1, which
  // is BFF0000000000000, becomes 400FFFFFFFFFFFFF. Decimals take 8 bytes whatever their width:
  // 1.25 with 2 places is 125, which is 7D in hex.
  const ImageCase cases[] = {
      {"byte", FieldType::Byte, 1, 0, false, [](auto& r) { r[0] = 7; }, "07"},
      {"short 1", FieldType::Short, 2, 0, false, [](auto& r) { files::ShortField{0}.set(r, 1); },
       "8001"},
      {"short -1", FieldType::Short, 2, 0, false, [](auto& r) { files::ShortField{0}.set(r, -1); },
       "7FFF"},
      {"long 258", FieldType::Long, 4, 0, false, [](auto& r) { files::LongField{0}.set(r, 258); },
       "80000102"},
      {"long -2", FieldType::Long, 4, 0, false, [](auto& r) { files::LongField{0}.set(r, -2); },
       "7FFFFFFE"},
      {"real 2.5", FieldType::Real, 8, 0, false, [](auto& r) { files::RealField{0}.set(r, 2.5); },
       "C004000000000000"},
      {"real -1", FieldType::Real, 8, 0, false, [](auto& r) { files::RealField{0}.set(r, -1.0); },
       "400FFFFFFFFFFFFF"},
      {"real -0 is no value", FieldType::Real, 8, 0, false,
       [](auto& r) { files::RealField{0}.set(r, -0.0); }, ""},
      {"decimal 1.25", FieldType::Decimal, 3, 2, false,
       [](auto& r) {
         (void)files::DecimalField{0, 3, 2}.set(r, 1.25);
       },
       "800000000000007D"},
      {"decimal -1.25", FieldType::Decimal, 3, 2, false,
       [](auto& r) {
         (void)files::DecimalField{0, 3, 2}.set(r, -1.25);
       },
       "7FFFFFFFFFFFFF83"},
      {"string folded", FieldType::String, 5, 0, false,
       [](auto& r) {
         // The fold follows the Windows code page, so accented letters take capitals too: í
         // becomes Í, CD in hex, and the fifth byte stays a blank.
         files::StringField{0, 5}.set(r, text::ansi("maíz"));
       },
       "4D41CD5A20"},
      {"string nul as blank", FieldType::String, 3, 0, false,
       [](auto& r) {
         // NUL bytes in a string are imaged as blanks (20), and the a folds to 41.
         r = {'a', 0, 0};
       },
       "412020"},
      {"special letters", FieldType::String, 4, 0, false,
       [](auto& r) {
         // Bytes above 7F fold by the same table, not only ASCII letters.
         r = {0x9A, 0x9C, 0x9E, 0xFF};
       },
       "8A8C8E9F"},
      {"blank string is no value", FieldType::String, 4, 0, false,
       [](auto& r) {
         files::StringField{0, 4}.set(r, "");
       },
       ""},
      {"zero is no value", FieldType::Long, 4, 0, false, [](auto&) {}, ""},
      {"descending short 1", FieldType::Short, 2, 0, true,
       [](auto& r) { files::ShortField{0}.set(r, 1); }, "7FFE"},
      {"descending text", FieldType::String, 2, 0, true,
       [](auto& r) {
         // A descending component is the bitwise complement of its ascending image: a folds to 41
         // and becomes BE, and the padding blank 20 becomes DF. In the same way, descending short
         // 1 turns 8001 into 7FFE.
         files::StringField{0, 2}.set(r, "a");
       },
       "BEDF"},
  };
  for (const ImageCase& c : cases) {
    const files::Layout l = single(c.type, c.width, c.places, c.descending);
    // Numeric records start as zeros and string records as blanks, so a case that sets nothing
    // leaves the component empty.
    files::RecordBytes r(static_cast<std::size_t>(c.width), 0);
    if (c.type == FieldType::String) std::fill(r.begin(), r.end(), ' ');
    c.set(r);
    // An empty optional is shown as an empty string, which matches the cases that expect no image.
    const auto img = files::keyImage(l, l.keys[0], r);
    EXPECT_EQ(img ? hex(*img) : "", c.image) << c.what;
  }
}

TEST(KeyImage, ByteOrderIsValueOrder) {
  struct Ordered {
    FieldType type;
    int width;
    std::vector<double> ascending;
  };
  const Ordered cases[] = {
      {FieldType::Short, 2, {-32768, -300, -1, 1, 2, 300, 32767}},
      {FieldType::Long, 4, {-2147483648.0, -70000, -1, 1, 65536, 2147483647}},
      {FieldType::Real, 8, {-1e300, -2.5, -1, -1e-300, 1e-300, 0.5, 1, 2.5, 1e300}},
      {FieldType::Decimal, 5, {-9999999.99, -1.5, -0.01, 0.01, 1.5, 9999999.99}},
  };
  for (const Ordered& c : cases) {
    for (bool descending : {false, true}) {
      // Every type gets 2 places here, and only the Decimal case reads them.
      const files::Layout l = single(c.type, c.width, 2, descending);
      std::vector<std::string> images;
      for (double v : c.ascending) {
        files::RecordBytes r(static_cast<std::size_t>(c.width), 0);
        switch (c.type) {
          case FieldType::Short:
            files::ShortField{0}.set(r, static_cast<std::int16_t>(v));
            break;
          case FieldType::Long:
            files::LongField{0}.set(r, static_cast<std::int32_t>(v));
            break;
          case FieldType::Real:
            files::RealField{0}.set(r, v);
            break;
          default:
            ASSERT_TRUE((files::DecimalField{0, c.width, 2}.set(r, v)));
        }
        // value() throws when the image is missing; zero is left out of every list, so each value
        // here must give an image.
        images.push_back(files::keyImage(l, l.keys[0], r).value());
      }
      // Descending images must come out ascending once reversed, which shows that the complement
      // keeps strict order.
      if (descending) std::reverse(images.begin(), images.end());
      EXPECT_TRUE(std::is_sorted(images.begin(), images.end()))
          << static_cast<int>(c.type) << (descending ? " descending" : "");
      // No two neighbouring images are equal, so distinct values never share an image.
      EXPECT_EQ(std::adjacent_find(images.begin(), images.end()), images.end());
    }
  }
}

TEST(KeyImage, TextComparesWithoutCaseByTheWindowsTable) {
  const files::Layout l = single(FieldType::String, 6, 0, false);
  auto image = [&](const char* utf8) {
    files::RecordBytes r(6, ' ');
    files::StringField{0, 6}.set(r, text::ansi(utf8));
    return files::keyImage(l, l.keys[0], r).value();
  };
  EXPECT_EQ(image("Maíz"), image("MAÍZ"));
  EXPECT_NE(image("Maiz"), image("Maíz"));
  // Blanks pad the six-byte field in both records, so the trailing space in maiz changes nothing.
  EXPECT_EQ(image("maiz "), image("MAIZ"));  // trailing blanks carry no weight
  // Case is folded before comparing, so ABC sorts below abd just as ABC sorts below ABD.
  EXPECT_LT(image("ABC"), image("abd"));
}

TEST(KeyImage, LeavesOutOnlyRecordsWhoseComponentsAreAllEmpty) {
  files::Layout l;
  l.recordSize = 6;
  l.fields = {{"A", FieldType::Short, 0, 2}, {"B", FieldType::String, 2, 4}};
  // The string component is descending, so each of its blanks shows as DF.
  l.keys = {{"K", true, {{0}, {1, true}}}};
  files::RecordBytes r = {0, 0, ' ', ' ', ' ', ' '};
  // Short 0 and an all-blank string are both empty, so keyImage gives nothing, while
  // keyImageAlways still encodes both components.
  EXPECT_FALSE(files::keyImage(l, l.keys[0], r));
  EXPECT_EQ(hex(files::keyImageAlways(l, l.keys[0], r)), "8000DFDFDFDF");
  r[0] = 1;
  // One non-empty component is enough for the record to enter the key.
  EXPECT_EQ(hex(files::keyImage(l, l.keys[0], r).value()), "8001DFDFDFDF");
  r = {0, 0, 'x', ' ', ' ', ' '};
  // x folds to 58 and the descending complement makes it A7.
  EXPECT_EQ(hex(files::keyImage(l, l.keys[0], r).value()), "8000A7DFDFDF");
}

}  // namespace
