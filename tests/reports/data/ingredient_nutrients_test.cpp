/*
 * Tests loadTaggedIngredients, which returns the ingredients that the tags table names for a
 * complex, in code order. Each ingredient comes with its nutrient values in nutrient-code order.
 * Names and units are padded to 25 and 5 characters. A value whose nutrient is missing from
 * NUTRIENTES keeps its code and value but has a blank name and unit. The fixture's tables are
 * written once for the suite by ListingLoaderTest.
 */
#include "reports/data/ingredient_nutrients.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "tests/reports/data/listing_tables.h"

namespace reports::data {
namespace {

using testing::blanks;

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}, {2, "Sur", "Agro", 1000}};
  d.ingredients = {
      {1, 5, "Sorgo", 88, 1, true, 0.17},   {1, 1, text::ansi("Maíz"), 88, 1, true, 0.2},
      {1, 2, "Soja", 88, 1, true, 0.41},    {1, 3, "Trigo", 88, 1, true, 0.15},
      {1, 4, "Cebada", 88, 1, false, 0.16}, {2, 1, "Otro", 88, 1, true, 0.3},
      {2, 6, "Avena", 88, 1, true, 0.1}};
  d.nutrients = {{1, text::ansi("Proteína"), "%"},
                 {2, "Energia", "Mcal"},
                 {4, "Calcio", "%"},
                 {5, "Fosforo", "%"}};
  // Ingredient 1 has four values (nutrient 3 is not in NUTRIENTES), 5 has three, 2 none.
  d.matrix = {{1, 1, 4, 0.9}, {1, 1, 1, 8.5}, {1, 1, 3, 7},  {1, 1, 2, 3.3}, {1, 5, 5, 0.3},
              {1, 5, 1, 9},   {1, 5, 2, 3.1}, {1, 3, 1, 11}, {2, 1, 1, 99},  {2, 2, 1, 98}};
  // Complex 1 tags 1, 2, 5, and 9 that INGREDIENTES lacks; complex 2 tags its 6 and the 4 of
  // complex 1, which complex 1 leaves untagged.
  d.tags = {{1, 5}, {1, 1}, {1, 2}, {1, 9}, {2, 4}, {2, 6}, {2, 3}};
  return d;
}

class TaggedIngredientsTest : public testing::ListingLoaderTest<fixture> {
 protected:
  // Each call opens its own TestTables over the shared folder, so the tests leave no open table
  // behind.
  std::vector<TaggedIngredient> load(std::int16_t complex) {
    testing::TestTables t;
    return loadTaggedIngredients(t.view(), complex);
  }
};

TEST_F(TaggedIngredientsTest, TaggingAloneDecidesWhichIngredientsComeInCodeOrder) {
  const struct {
    std::int16_t complex;
    std::vector<std::int16_t> codes;
  } cases[] = {
      {1, {1, 2, 5}},  // 3 untagged; 4 tagged by complex 2 only; tag 9 has no ingredient
      {2, {6}},        // the tags of 3 and 4 name ingredients of complex 1 only
      {3, {}},
  };
  // A tag counts only together with an ingredient of the same complex; complex 3 has neither, so
  // its list is empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complex);
    std::vector<std::int16_t> codes;
    for (const TaggedIngredient& i : load(c.complex)) codes.push_back(i.code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(TaggedIngredientsTest, EachIngredientCarriesItsValuesInNutrientOrder) {
  const std::vector<TaggedIngredient> rows = load(1);
  ASSERT_EQ(rows.size(), 3u);
  // rows[0] is code 1, the first tagged code of complex 1.
  EXPECT_EQ(rows[0].name, text::fixed(text::ansi("Maíz"), 25));
  EXPECT_DOUBLE_EQ(rows[0].precio, 0.2);
  const struct {
    std::size_t ingredient;
    std::vector<std::int16_t> codes;
    std::vector<double> values;
  } cases[] = {{0, {1, 2, 3, 4}, {8.5, 3.3, 7, 0.9}}, {1, {}, {}}, {2, {1, 2, 5}, {9, 3.1, 0.3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ingredient);
    std::vector<std::int16_t> codes;
    std::vector<double> values;
    for (const NutrientValue& n : rows[c.ingredient].nutrients) {
      codes.push_back(n.code);
      values.push_back(n.valor);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(values, c.values);
  }
}

TEST_F(TaggedIngredientsTest, MissingNutrientKeepsItsCodeWithBlankNameAndUnit) {
  const std::vector<TaggedIngredient> rows = load(1);
  // n[2] is nutrient 3, which NUTRIENTES lacks.
  const std::vector<NutrientValue>& n = rows[0].nutrients;
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[0].name, text::fixed(text::ansi("Proteína"), 25));
  EXPECT_EQ(n[0].unit, text::fixed("%", 5));
  EXPECT_EQ(n[2].code, 3);
  EXPECT_EQ(n[2].name, blanks(25));
  EXPECT_EQ(n[2].unit, blanks(5));
  EXPECT_DOUBLE_EQ(n[2].valor, 7);
  // The lookup of the next one is not disturbed by the failed one.
  EXPECT_EQ(n[3].name, text::fixed("Calcio", 25));
}

}  // namespace
}  // namespace reports::data
