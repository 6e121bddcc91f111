// Key order on the declared tables themselves: the solution key of FOR_ING with its descending
// components, and OUTPUT's first key, which allows duplicates.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files/table_file.h"
#include "tables/layouts.h"
#include "tables/table_fields.h"
#include "tests/platform/classlib/temp_folder.h"

namespace {

using files::errorCode;
namespace F_I = tables::F_I;
namespace OUT = tables::OUT;

void createAndOpen(files::TableFile& t) {
  t.create();
  ASSERT_EQ(errorCode(), 0);
  t.open();
  ASSERT_EQ(errorCode(), 0);
}

// `field` of every record from the current position to the end.
std::vector<int> readOn(files::TableFile& t, files::ShortField field) {
  std::vector<int> out;
  for (t.next(); errorCode() == 0; t.next()) out.push_back(field.get(t.record()));
  EXPECT_EQ(errorCode(), files::kRecordNotAvailable);
  return out;
}

struct SolutionLine {
  std::int16_t formula;
  std::int16_t ingrediente;
  double solucion;
  const char* ordens;
};

void fillLine(files::TableFile& t, const SolutionLine& l) {
  t.clear();
  F_I::COMPLEJO.set(F_I::record(t.record()), 1);
  F_I::FORMULA.set(F_I::record(t.record()), l.formula);
  F_I::INGREDIENTE.set(F_I::record(t.record()), l.ingrediente);
  F_I::SOLUCION.set(F_I::record(t.record()), l.solucion);
  F_I::ORDENS.set(F_I::record(t.record()), l.ordens);
}

TEST(DeclaredKeys, ForIngSolutionKeyOrdersAndPositionsDescending) {
  classlib_test::TempFolder folder;
  files::TableFile t(tables::forIngLayout());
  createAndOpen(t);
  const SolutionLine lines[] = {
      {1, 10, 5, "99999"}, {1, 11, 2.5, "99999"}, {1, 12, 0, "00010"},
      {1, 13, 5, ""},      {1, 14, 2.5, ""},      {1, 15, 0, ""},
      {1, 16, -1, ""},     {1, 17, 5, ""},        {2, 20, 1, "99999"},
  };
  for (const SolutionLine& l : lines) {
    fillLine(t, l);
    t.add();
    ASSERT_EQ(errorCode(), 0) << l.ingrediente;
  }
  // ORDENS from "99999" down to blank, within it SOLUCION from high to low, then INGREDIENTE.
  const std::vector<int> formula1 = {10, 11, 12, 13, 17, 14, 15, 16, 20};
  const struct {
    const char* ordens;
    double solucion;
    std::vector<int> read;
  } cases[] = {
      {"99999", 5, formula1},
      {"99999", 0, {12, 13, 17, 14, 15, 16, 20}},
      {"00010", 5, {12, 13, 17, 14, 15, 16, 20}},
      {"", 5, {13, 17, 14, 15, 16, 20}},
      {"", 2.5, {14, 15, 16, 20}},
      {"", 0, {15, 16, 20}},
      {"", -1, {16, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.ordens + "' " + std::to_string(c.solucion));
    fillLine(t, {1, 0, c.solucion, c.ordens});
    t.setKey(F_I::KSOLUCION);
    ASSERT_EQ(errorCode(), 0);
    EXPECT_EQ(readOn(t, F_I::INGREDIENTE), c.read);
  }
  // The same ORDENS, SOLUCION and INGREDIENTE twice in one formula clash.
  fillLine(t, {1, 10, 5, "99999"});
  t.add();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
}

TEST(DeclaredKeys, OutputFirstKeyKeepsEqualValuesInInsertionOrder) {
  classlib_test::TempFolder folder;
  files::TableFile t(tables::outputLayout());
  createAndOpen(t);
  // SHORT4 numbers the records in the order they are added.
  const struct {
    std::int16_t s1, s2, s3;
  } keys[] = {{1, 2, 3}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {1, 1, 1}};
  std::int16_t n = 0;
  for (const auto& k : keys) {
    t.clear();
    OUT::SHORT1.set(OUT::record(t.record()), k.s1);
    OUT::SHORT2.set(OUT::record(t.record()), k.s2);
    OUT::SHORT3.set(OUT::record(t.record()), k.s3);
    OUT::SHORT4.set(OUT::record(t.record()), ++n);
    t.add();
    ASSERT_EQ(errorCode(), 0) << n;
  }
  t.clear();
  t.setKey(OUT::K1);
  EXPECT_EQ(readOn(t, OUT::SHORT4), (std::vector<int>{2, 6, 1, 3, 5}));  // 4 has no K1 entry

  t.clear();
  OUT::SHORT1.set(OUT::record(t.record()), 1);
  OUT::SHORT2.set(OUT::record(t.record()), 2);
  OUT::SHORT3.set(OUT::record(t.record()), 3);
  t.setKey(OUT::K1);
  EXPECT_EQ(readOn(t, OUT::SHORT4), (std::vector<int>{1, 3, 5}));
  t.clear();
  OUT::SHORT1.set(OUT::record(t.record()), 1);
  OUT::SHORT2.set(OUT::record(t.record()), 2);
  OUT::SHORT3.set(OUT::record(t.record()), 3);
  t.get(OUT::K1);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(OUT::SHORT4.get(OUT::record(t.record())), 1);  // the first of the equals
  EXPECT_EQ(t.records(), 6);
}

}  // namespace
