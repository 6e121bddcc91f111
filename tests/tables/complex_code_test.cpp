/*
 * Checks how a complex code is kept as text. complexCodeText writes it as left-aligned digits
 * padded with spaces, 20 bytes unless a width is given. complexCodeValue reads any text back as a
 * number. setComplexCode and complexCode carry the code through the COMPLEJO field of each of the
 * four tables that keep it as text.
 */
#include "tables/complex_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tables/table_fields.h"

namespace {

TEST(ComplexCode, WrittenAsLeftAlignedDigits) {
  struct Case {
    int code;
    const char* digits;
  } cases[] = {{12, "12"}, {0, "0"}, {7, "7"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const Case& c : cases) {
    const std::string t = tables::complexCodeText(c.code);
    ASSERT_EQ(t.size(), 20u) << c.code;
    EXPECT_EQ(t, std::string(c.digits) + std::string(20 - std::strlen(c.digits), ' '));
    EXPECT_EQ(tables::complexCodeValue(t), c.code);
  }
  // A smaller width pads the digits or cuts them, so 12345 in 3 bytes gives "123"; a negative
  // width gives an empty text.
  EXPECT_EQ(tables::complexCodeText(12, 4), "12  ");
  EXPECT_EQ(tables::complexCodeText(12345, 3), "123");
  EXPECT_EQ(tables::complexCodeText(1, -1), "");
}

TEST(ComplexCode, ReadBackByValue) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12}, {"  12", 12}, {"12.0", 12}, {"012", 12}, {"", 0},
               {"abc", 0}, {"-3", -3},   {"2.5", 2.5}, {"1e2", 100}};
  for (const Case& c : cases) EXPECT_EQ(tables::complexCodeValue(c.text), c.value) << c.text;
}

// The code goes into its own 20 bytes of the record and nowhere else.
TEST(ComplexCode, FieldRoundTripInEveryTableThatKeepsItAsText) {
  struct Case {
    files::StringField field;
    int recordSize;
  } cases[] = {{tables::F_N::COMPLEJO, tables::F_N::kTable.recordSize},
               {tables::B_N::COMPLEJO, tables::B_N::kTable.recordSize},
               {tables::H_N::COMPLEJO, tables::H_N::kTable.recordSize},
               {tables::E_N::COMPLEJO, tables::E_N::kTable.recordSize}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.field.width, 20);
    // Every byte starts as 0xAB, so a write that touched anything past the field's 20 bytes would
    // show.
    files::RecordBytes r(static_cast<std::size_t>(c.recordSize), 0xAB);
    tables::setComplexCode(r, c.field, 345);
    EXPECT_EQ(c.field.get(r), tables::complexCodeText(345));
    EXPECT_EQ(tables::complexCode(r, c.field), 345);
    for (int i = c.field.width; i < c.recordSize; ++i)
      ASSERT_EQ(r[static_cast<std::size_t>(i)], 0xAB);
  }
}

TEST(ComplexCode, RandomTextsAndCodes) {
  // A fixed seed makes the 3000 rounds the same on every run, and the codes cover the full 16-bit
  // range.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255), code(-32768, 32767);
  files::RecordBytes r(static_cast<std::size_t>(tables::F_N::kTable.recordSize));
  for (int i = 0; i < 3000; ++i) {
    for (int k = 0; k < 20; ++k)
      r[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(byte(rng));
    (void)tables::complexCode(r, tables::F_N::COMPLEJO);  // any bytes: no crash
    const int c = code(rng);
    tables::setComplexCode(r, tables::F_N::COMPLEJO, c);
    ASSERT_EQ(tables::complexCode(r, tables::F_N::COMPLEJO), c);
  }
}

}  // namespace
