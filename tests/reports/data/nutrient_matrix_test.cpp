/*
 * Checks the matrix view loader over a two-complex fixture. Columns are every NUTRIENTES row
 * sorted by code. Rows are the asked complex's available ingredients sorted by name, and each row
 * holds (column index, value) pairs for those of its matrix entries whose nutrient has a column.
 * Each load builds fresh table objects, so data rewritten with writeData is seen by the next load.
 */
#include "reports/data/nutrient_matrix.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "tests/reports/data/listing_tables.h"

namespace reports::data {
namespace {

using Values = std::vector<std::pair<std::size_t, double>>;

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}, {2, "Sur", "Agro", 1000}};
  d.ingredients = {{1, 1, "Trigo", 88, 1, true, 0.15},
                   {1, 2, "Avena", 88, 1, /*disponible=*/false, 0.1},
                   {1, 3, text::ansi("Maíz"), 88, 1, true, 0.2},
                   {1, 4, "Cebada", 88, 1, true, 0.16},
                   {2, 5, "Alfalfa", 88, 1, true, 0.3}};
  d.nutrients = {{30, "Fosforo", "%"},
                 {-2, "Negativo", "%"},
                 {7, "Calcio", "%"},
                 {1, text::ansi("Proteína"), "%"}};
  // Complex 2 holds ingredient 5, so its value must stay out of complex 1's rows. Maíz's entries
  // are stored as nutrient 7 then 1, the reverse of the expected column order.
  d.matrix = {{1, 1, 1, 11}, {1, 1, 30, 0.4}, {1, 1, 9, 5},  // 9 is not in NUTRIENTES
              {1, 2, 1, 12}, {1, 3, 7, 0},    {1, 3, 1, -1.5}, {2, 5, 1, 17}};
  return d;
}

class MatrixViewTest : public testing::ListingLoaderTest<fixture> {
 protected:
  MatrixView load(std::int16_t complex) {
    testing::TestTables t;
    return loadMatrixView(t.view(), complex);
  }
};

TEST_F(MatrixViewTest, EveryNutrientIsAColumnInCodeOrder) {
  const MatrixView m = load(1);
  std::vector<std::int16_t> codes;
  for (const MatrixViewColumn& c : m.columns) codes.push_back(c.code);
  // Stored as 30, -2, 7, 1, the codes come back ascending, with the negative one first.
  EXPECT_EQ(codes, (std::vector<std::int16_t>{-2, 1, 7, 30}));
  EXPECT_EQ(m.columns[1].name, text::fixed(text::ansi("Proteína"), 25));
}

TEST_F(MatrixViewTest, AvailableIngredientsInNameOrderWithTheirStoredValues) {
  const MatrixView m = load(1);
  const struct {
    std::int16_t code;
    const char* name;
    Values values;
  } expected[] = {
      {4, "Cebada", {}},
      {3, "Maíz", {{1, -1.5}, {2, 0}}},   // a stored 0 is a value
      {1, "Trigo", {{1, 11}, {3, 0.4}}},  // nutrient 9 has no column
  };
  ASSERT_EQ(m.rows.size(), std::size(expected));  // Avena is not available
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.rows[i].code, expected[i].code);
    EXPECT_EQ(m.rows[i].name, text::fixed(text::ansi(expected[i].name), 25));
    EXPECT_EQ(m.rows[i].values, expected[i].values);
  }
}

TEST_F(MatrixViewTest, ManyNutrientsAndEmptyTables) {
  classlib_test::TempFolder own;
  demo::DataSet d = fixture();
  d.nutrients.clear();
  d.matrix.clear();
  for (std::int16_t code = 1; code <= 600; ++code) {
    d.nutrients.push_back({code, "N" + std::to_string(code), "%"});
    d.matrix.push_back({1, 1, code, code * 0.5});
  }
  testing::writeData(d);
  MatrixView m = load(1);
  ASSERT_EQ(m.columns.size(), 600u);
  ASSERT_EQ(m.rows.size(), 3u);
  ASSERT_EQ(m.rows[2].values.size(), 600u);
  // Trigo sorts last by name. Nutrient 600 sits at column 599 among codes 1..600 and holds 600 ×
  // 0.5 = 300.
  EXPECT_EQ(m.rows[2].values[599], (std::pair<std::size_t, double>{599, 300}));

  d.nutrients.clear();
  testing::writeData(d);
  m = load(1);
  EXPECT_TRUE(m.columns.empty());
  ASSERT_EQ(m.rows.size(), 3u);
  // With no columns every matrix value is dropped, but the available ingredients still form rows.
  EXPECT_TRUE(m.rows[2].values.empty());

  // The data has nothing for complex 3, so the view has no rows.
  EXPECT_TRUE(load(3).rows.empty());
}

}  // namespace
}  // namespace reports::data
