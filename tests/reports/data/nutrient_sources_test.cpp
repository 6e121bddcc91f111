/*
 * Tests the nutrient sources loader and the selectnut value it is called with. A selector of zero
 * or below yields one block per NUTRIENTES row in code order. A positive selector yields only the
 * block with that code, or nothing if NUTRIENTES lacks it. Each block lists every matrix entry of
 * the asked complex for that nutrient in ingredient code order, whether the ingredient is
 * available or not.
 */
#include "reports/data/nutrient_sources.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "reports/data/velm_keys.h"
#include "tests/reports/data/listing_tables.h"

namespace reports::data {
namespace {

using testing::blanks;

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}, {2, "Sur", "Agro", 1000}};
  d.ingredients = {{1, 1, text::ansi("Maíz"), 88, 1, true, 0.2},
                   {1, 2, "Soja", 88, 1, false, 0.41},
                   {1, 3, "Trigo", 88, 1, true, 0.15},
                   {2, 7, "Otro", 88, 1, true, 0.3}};
  d.nutrients = {{12, "Calcio", "%"}, {1, text::ansi("Proteína"), "%"}, {2, "Energia", "Mcal"}};
  // Nutrient 1: ingredients 3, 1, 2 and 8 (missing) of complex 1; complex 2 holds 7 for it.
  // Nutrient 2: none in complex 1. Nutrient 5 is not in NUTRIENTES.
  d.matrix = {{1, 3, 1, 11}, {1, 1, 1, 8.5}, {2, 7, 1, 99}, {1, 8, 1, 4.25},
              {1, 2, 1, 44}, {1, 1, 12, 0},  {2, 7, 2, 3},  {1, 1, 5, 1}};
  return d;
}

class NutrientSourcesTest : public testing::ListingLoaderTest<fixture> {
 protected:
  std::vector<NutrientSources> load(std::int16_t complex, std::int16_t select) {
    testing::TestTables t;
    return loadNutrientSources(t.view(), complex, select);
  }
};

TEST_F(NutrientSourcesTest, SelectnutChoosesOneNutrientOrAllInCodeOrder) {
  const struct {
    const char* ini;  // nullptr: no key
    std::int16_t stored;
    std::vector<std::int16_t> codes;
  } cases[] = {
      {nullptr, 0, {1, 2, 12}}, {"", 0, {1, 2, 12}}, {"0", 0, {1, 2, 12}},
      {"-3", -3, {1, 2, 12}},   {"12", 12, {12}},    {"40000", -25536, {1, 2, 12}},
      {"65537", 1, {1}},        {"5", 5, {}},        {"abc", 0, {1, 2, 12}},
  };
  // The INI value is stored as a 16-bit code: 40000 wraps to 40000 - 65536 = -25536 and selects
  // all, 65537 wraps to 1, and text that is not a number reads as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "(no key)");
    if (c.ini) {
      testing::writeIni({{"selectnut", c.ini}});
    } else {
      testing::writeIni({});
    }
    // The relative name reads the velm.ini that writeIni just put in the current folder.
    const std::int16_t select = readSelectNutriente("velm.ini");
    EXPECT_EQ(select, c.stored);
    std::vector<std::int16_t> codes;
    for (const NutrientSources& n : load(1, select)) codes.push_back(n.code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(NutrientSourcesTest, IngredientsOfTheComplexInCodeOrderWithMissingOnesBlank) {
  // Soja is not available yet is still listed, the missing ingredient 8 gets a blank 25-character
  // name, and the stored 0 of nutrient 12 is kept.
  const std::vector<NutrientSources> rows = load(1, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, text::fixed(text::ansi("Proteína"), 25));
  EXPECT_EQ(rows[0].unit, text::fixed("%", 5));
  const struct {
    std::size_t nutrient;
    std::vector<std::int16_t> codes;
    std::vector<std::string> names;
    std::vector<double> values;
  } cases[] = {
      {0,
       {1, 2, 3, 8},
       {text::fixed(text::ansi("Maíz"), 25), text::fixed("Soja", 25), text::fixed("Trigo", 25),
        blanks(25)},
       {8.5, 44, 11, 4.25}},
      {1, {}, {}, {}},  // complex 2's value for nutrient 2 stays out
      {2, {1}, {text::fixed(text::ansi("Maíz"), 25)}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nutrient);
    std::vector<std::int16_t> codes;
    std::vector<std::string> names;
    std::vector<double> values;
    for (const IngredientValue& i : rows[c.nutrient].ingredients) {
      codes.push_back(i.code);
      names.push_back(i.name);
      values.push_back(i.valor);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(values, c.values);
  }
  // Complex 2 sees only its own ingredient 7 for nutrient 1.
  EXPECT_EQ(load(2, 0)[0].ingredients.size(), 1u);
}

TEST_F(NutrientSourcesTest, EmptyNutrientTableGivesNoBlocks) {
  classlib_test::TempFolder own;
  demo::DataSet d = fixture();
  d.nutrients.clear();
  testing::writeData(d);
  // Matrix values alone give no block once NUTRIENTES is empty.
  EXPECT_TRUE(load(1, 0).empty());
}

}  // namespace
}  // namespace reports::data
