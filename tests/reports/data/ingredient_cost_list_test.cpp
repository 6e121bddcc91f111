/*
 * Tests loadIngredientCosts, which gives the ingredients of one complex in code order with a label
 * fetched through a callback, a kilos flag, availability and price. It also tests readTipoIng,
 * which reads those labels from velm.ini. ListingLoaderTest writes the tables of fixture() once
 * into one folder that every test of the suite shares. The first test writes velm.ini there, and
 * the last test removes it.
 */
#include "reports/data/ingredient_cost_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/cp1252.h"
#include "reports/data/velm_keys.h"
#include "tests/reports/data/listing_tables.h"

namespace reports::data {
namespace {

// The brace initialiser has no slots for unit and availability, so they are set afterwards; every
// name is "Ing <code>", which the test rebuilds to check the name column.
demo::Ingredient ingredient(std::int16_t complex, std::int16_t code, std::uint8_t tipo,
                            std::string unidad, double disponibilidad, double precio) {
  demo::Ingredient i{complex, code, "Ing " + std::to_string(code), 88, tipo, true, precio};
  i.unidad = std::move(unidad);
  i.disponibilidad = disponibilidad;
  return i;
}

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}, {2, "Sur", "Agro", 1000}};
  // The rows are out of code order and complex 2's code 1 sits among them, so both sorting and
  // filtering are checked; types 0, 3 and 7 and the units "k", " " and "T" cover the cases with no
  // label or no kilos.
  d.ingredients = {ingredient(1, 4, 7, "K", 10, 0.5),       ingredient(1, 1, 1, "K", 1500.25, 0.2),
                   ingredient(1, 2, 0, "k", 0, 0.41),       ingredient(1, 3, 3, " ", 7, 0.1234),
                   ingredient(1, 5, 6, "T", 123456789, 12), ingredient(2, 1, 2, "K", 9, 9),
                   ingredient(1, 6, 2, "K", 1, 1)};
  return d;
}

class IngredientCostsTest : public testing::ListingLoaderTest<fixture> {
 protected:
};

TEST_F(IngredientCostsTest, RowsOfTheComplexInCodeOrderWithLabelsAndUnits) {
  testing::writeIni({{"tipoing1", "Granos"},
                     {"tipoing2", text::ansi("Proteicos de origen vegetal")},
                     {"tipoing6", "Otros"},
                     {"tipoing7", "Nunca"}});
  int asked = 0;
  testing::TestTables t;
  const std::vector<IngredientCost> rows = loadIngredientCosts(t.view(), 1, [&](int n) {
    ++asked;
    return readTipoIng("velm.ini", n);
  });
  // Only the unit "K" gives kilos, so "k" does not. Types 0 and 7 give no label at all. Type 3 is
  // asked for but the file has no key for it, so its label is the empty string.
  const struct {
    std::int16_t code;
    std::optional<std::string> label;
    bool kilos;
    double disponibilidad;
    double precio;
  } expected[] = {
      {1, "Granos", true, 1500.25, 0.2},
      {2, std::nullopt, false, 0, 0.41},  // type 0, small "k"
      {3, "", false, 7, 0.1234},          // type 3 has no label in the file; blank unit
      {4, std::nullopt, true, 10, 0.5},   // type 7
      {5, "Otros", false, 123456789, 12},
      {6, text::ansi("Proteicos de origen vegetal"), true, 1, 1},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].code, expected[i].code);
    EXPECT_EQ(rows[i].name, text::fixed("Ing " + std::to_string(expected[i].code), 25));
    EXPECT_EQ(rows[i].label, expected[i].label);
    EXPECT_EQ(rows[i].kilos, expected[i].kilos);
    EXPECT_DOUBLE_EQ(rows[i].disponibilidad, expected[i].disponibilidad);
    EXPECT_DOUBLE_EQ(rows[i].precio, expected[i].precio);
  }
  // Rows 1, 3, 5 and 6 have types 1, 3, 6 and 2; types 0 and 7 never reach the callback.
  EXPECT_EQ(asked, 4);  // once per row with a type from 1 to 6
}

TEST_F(IngredientCostsTest, LabelsAreReadAfreshForEveryRow) {
  testing::TestTables t;
  std::vector<int> asked;
  const std::vector<IngredientCost> rows = loadIngredientCosts(t.view(), 1, [&](int n) {
    asked.push_back(n);
    return "call " + std::to_string(asked.size());
  });
  // The calls follow code order, and codes 2 and 4 are skipped. rows[5] is code 6, the fourth
  // call, so it holds "call 4".
  EXPECT_EQ(asked, (std::vector<int>{1, 3, 6, 2}));
  EXPECT_EQ(rows[5].label, "call 4");
}

TEST_F(IngredientCostsTest, NoIniFileGivesEmptyLabels) {
  // Without the file, readTipoIng returns an empty string rather than failing; complex 3 has no
  // ingredients, so its list is empty.
  std::filesystem::remove("velm.ini");
  EXPECT_EQ(readTipoIng("velm.ini", 1), "");
  testing::TestTables t;
  EXPECT_TRUE(
      loadIngredientCosts(t.view(), 3, [](int n) { return readTipoIng("velm.ini", n); }).empty());
}

}  // namespace
}  // namespace reports::data
