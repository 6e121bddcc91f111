// Key order, positioning and the key attributes every key carries (no case, blank records left
// out, descending components, duplicates in record-number order).
#include <gtest/gtest.h>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

// Each test runs in a fresh folder, since LINES.TPS is created by bare name.
class KeyOrderTest : public TempFolder {};

TEST_F(KeyOrderTest, TextKeysClashWithoutRegardToCaseButKeepAccents) {
  struct Case {
    const char* first;
    const char* second;
    int code;
  };
  // Text keys compare with case folded and trailing blanks ignored, while í and i stay apart; each
  // pair is tried on KNOMBRE, the unique key on NOMBRE.
  const Case cases[] = {
      {"Maíz", "MAÍZ", files::kCreatesDuplicateKey},
      {"Maiz", "Maíz", 0},
      {"soja", "SOJA  ", files::kCreatesDuplicateKey},
      {"Trigo", "Trigo2", 0},
  };
  for (const Case& c : cases) {
    // Each case creates its own file and closes it at the end, so one case's names never meet
    // another's.
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1, 0, "", text::ansi(c.first)}});
    // The two lines differ in INGREDIENTE, so KNOMBRE is the only unique key that can report a
    // duplicate.
    fill(t, {1, 1, 2, 0, "", text::ansi(c.second)});
    t.add();
    EXPECT_EQ(errorCode(), c.code) << c.first << " / " << c.second;
    t.close();
  }
}

TEST_F(KeyOrderTest, RecordsWithAllKeyFieldsEmptyAreLeftOutOfThatKey) {
  TableFile t(linesLayout());
  std::vector<Line> lines;
  // Many records with a blank NOMBRE: none of them clash in the unique KNOMBRE.
  for (std::int16_t i = 1; i <= 20; ++i) lines.push_back({1, 1, i, 0, "", ""});
  lines.push_back({1, 1, 21, 0, "", "NAMED"});
  makeLines(t, lines);
  EXPECT_EQ(t.records(), 21);
  t.clear();
  // After clear, setKey starts at the head of the key, so only the named record is read back.
  t.setKey(L::KNOMBRE);
  EXPECT_EQ(readIngredients(t), (std::vector<int>{21}));

  // A key with some components zero still holds the record, and clashes.
  fill(t, {0, 0, 5, 0, "", "X1"});
  t.add();
  EXPECT_EQ(errorCode(), 0);
  fill(t, {0, 0, 5, 0, "", "X2"});
  t.add();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
  // All KFORMULA components zero: left out, so any number are accepted.
  for (const char* name : {"Z1", "Z2", "Z3"}) {
    // Every KFORMULA and KSOLUCION component is empty here and each name is new, so no unique key
    // can refuse these records.
    fill(t, {0, 0, 0, 0, "", name});
    t.add();
    EXPECT_EQ(errorCode(), 0) << name;
  }
  t.clear();
  t.setKey(L::KFORMULA);
  EXPECT_EQ(readIngredients(t).size(), 22u);  // 21 + the one with INGREDIENTE 5 alone
}

// The lines of one formula on the key with descending components.
std::vector<Line> solutionLines() {
  // Key order for formula 1 is ORDENS falling (99999, then 00010, then blank), within that
  // SOLUCION falling, and then INGREDIENTE rising, so 13 and 17, both with SOLUCION 5, read 13
  // first.
  return {
      {1, 1, 10, 5, "99999"}, {1, 1, 11, 2.5, "99999"}, {1, 1, 12, 0, "00010"}, {1, 1, 13, 5, ""},
      {1, 1, 14, 2.5, ""},    {1, 1, 15, 0, ""},        {1, 1, 16, -1, ""},     {1, 1, 17, 5, ""},
      {1, 2, 20, 1, "99999"}, {1, 0, 30, 1, ""},
  };
}

TEST_F(KeyOrderTest, DescendingComponentsOrderAndPositionAsStored) {
  TableFile t(linesLayout());
  makeLines(t, solutionLines());
  struct Case {
    const char* what;
    std::string ordens;
    double solucion;
    std::int16_t ingrediente;
    std::vector<int> read;
  };
  // Reads run past formula 1 into formula 2 (ingredient 20); the formula 0 line (30) sorts before
  // all of them.
  const std::vector<int> wholeFormula = {10, 11, 12, 13, 17, 14, 15, 16, 20};
  // Positioning takes the record's values as a start and reads from the first entry at or after it
  // in key order. For example, ORDENS 99999 with SOLUCION 0 comes after 10 (5) and 11 (2.5),
  // because SOLUCION falls, so reading starts at 12.
  const Case cases[] = {
      {"from ORDENS 99999 and SOLUCION 0", "99999", 0, 0, {12, 13, 17, 14, 15, 16, 20}},
      {"from the top of ORDENS 99999", "99999", 1e9, 0, wholeFormula},
      {"from ORDENS 00010", "00010", 1e9, 0, {12, 13, 17, 14, 15, 16, 20}},
      {"blank ORDENS, SOLUCION 0: blank lines from 0 down", "", 0, 0, {15, 16, 20}},
      {"blank ORDENS, SOLUCION 5", "", 5, 0, {13, 17, 14, 15, 16, 20}},
      {"blank ORDENS, SOLUCION 2.5", "", 2.5, 0, {14, 15, 16, 20}},
      {"blank ORDENS, SOLUCION -1", "", -1, 0, {16, 20}},
      {"exact start is read", "", 5, 17, {17, 14, 15, 16, 20}},
  };
  for (const Case& c : cases) {
    // fill clears the record first, so COMPLEJO 1 and FORMULA 1 plus the case's values make up the
    // whole start.
    fill(t, {1, 1, c.ingrediente, c.solucion, c.ordens});
    t.setKey(L::KSOLUCION);
    ASSERT_EQ(errorCode(), 0);
    EXPECT_EQ(readIngredients(t), c.read) << c.what;
  }
  // With no value at all in the key the whole key is read, the left-out lines aside.
  t.clear();
  t.setKey(L::KSOLUCION);
  std::vector<int> all = {30};
  all.insert(all.end(), wholeFormula.begin(), wholeFormula.end());
  EXPECT_EQ(readIngredients(t), all);
}

TEST_F(KeyOrderTest, NegativeNumbersComeBeforeZero) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1, 0, "", "", 0, 0, 5},
                {1, 1, 2, 0, "", "", 0, 0, -5},
                {1, 1, 3, 0, "", "", 0, 0, 0},
                {-1, 1, 4, 0, "", "", 0, 0, 0}});
  t.clear();
  t.setKey(L::KCANT);
  // KCANT orders by CANT and then by COMPLEJO: -5 first, then the two zeros with COMPLEJO -1
  // before 1, then 5. The records with CANT 0 are in the key only because their COMPLEJO is not
  // zero.
  EXPECT_EQ(readIngredients(t), (std::vector<int>{2, 4, 3, 1}));
}

TEST_F(KeyOrderTest, DuplicatesComeInRecordNumberOrder) {
  TableFile t(linesLayout());
  // PRECIO runs 2.5, 1, 2.5, 0, 2.5, 1 for ingredients 1 to 6.
  makeLines(t, {{1, 1, 1, 0, "", "", 2.5},
                {1, 1, 2, 0, "", "", 1},
                {1, 1, 3, 0, "", "", 2.5},
                {1, 1, 4, 0, "", "", 0},
                {1, 1, 5, 0, "", "", 2.5},
                {1, 1, 6, 0, "", "", 1}});
  t.clear();
  t.setKey(L::KPRECIO);
  // Ingredient 4 has PRECIO 0, the key's only component, so it is left out; equal prices follow
  // record number.
  EXPECT_EQ(readIngredients(t), (std::vector<int>{2, 6, 1, 3, 5}));
  fill(t, {0, 0, 0, 0, "", "", 2.5});
  t.setKey(L::KPRECIO);
  // Positioning on 2.5 starts at the first of its duplicates, not after them.
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 3, 5}));
  fill(t, {0, 0, 0, 0, "", "", 2.5});
  t.get(L::KPRECIO);  // the first of equals
  EXPECT_EQ(L::INGREDIENTE.get(t.record()), 1);
}

TEST_F(KeyOrderTest, ManyDuplicatesSpanSeveralReadAheads) {
  TableFile t(linesLayout());
  std::vector<Line> lines;
  // All 200 records share PRECIO 7, so only record number orders them, and the read must keep that
  // order across every batch fetched ahead.
  for (std::int16_t i = 1; i <= 200; ++i) lines.push_back({1, 1, i, 0, "", "", 7});
  makeLines(t, lines);
  fill(t, {0, 0, 0, 0, "", "", 7});
  t.setKey(L::KPRECIO);
  const std::vector<int> read = readIngredients(t);
  ASSERT_EQ(read.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(read[static_cast<std::size_t>(i)], i + 1);
}

TEST_F(KeyOrderTest, AppendSkipsKeysAndBuildFindsTheDuplicate) {
  TableFile t(linesLayout());
  makeLines(t, {});
  // append writes without checking keys, so the second ingredient 1 is accepted.
  for (std::int16_t i : {1, 2, 1}) {
    fill(t, {1, 1, i, 0, "", ""});
    t.append();
    ASSERT_EQ(errorCode(), 0);
  }
  EXPECT_EQ(t.records(), 3);
  // build rebuilds the keys and reports the clash, but it keeps all three records.
  t.build();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
  EXPECT_EQ(t.records(), 3);
  t.close();
  ASSERT_EQ(errorCode(), 0);
  t.open();  // still a sound file of this layout
  ASSERT_EQ(errorCode(), 0);
  t.setFile();
  // setFile reads in record order, so both duplicates come back.
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 2, 1}));
}

TEST_F(KeyOrderTest, BuildRestoresKeyOrderAndUniqueness) {
  TableFile t(linesLayout());
  makeLines(t, {});
  // Appends between stream and flush go in one batch; build afterwards puts KFORMULA in order
  // whatever order they were appended in.
  t.stream();
  for (std::int16_t i : {3, 1, 2}) {
    fill(t, {1, 1, i, 0, "", ""});
    t.append();
  }
  t.flush();
  t.build();
  ASSERT_EQ(errorCode(), 0);
  t.clear();
  t.setKey(L::KFORMULA);
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 2, 3}));
  fill(t, {1, 1, 2, 0, "", ""});
  t.add();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
}

TEST_F(KeyOrderTest, AddBetweenAppendAndBuildStillRefusesDuplicates) {
  TableFile t(linesLayout());
  makeLines(t, {});
  fill(t, {1, 1, 1, 0, "", ""});
  t.append();
  fill(t, {1, 1, 1, 0, "", ""});
  // add checks the unique keys even against a record appended before any build, so the count stays
  // at 1.
  t.add();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
  EXPECT_EQ(t.records(), 1);
}

}  // namespace
