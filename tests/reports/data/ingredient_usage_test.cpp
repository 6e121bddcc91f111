#include "reports/data/ingredient_usage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/reports/data/report_folder.h"

namespace reports::data {
namespace {

demo::FormulaIngredient use(std::int16_t complex, std::int16_t formula, std::int16_t ingredient,
                            double solucion, double sinRedondeos = 0) {
  demo::FormulaIngredient l;
  l.complex = complex;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = solucion;
  l.sinRedondeos = sinRedondeos;
  return l;
}

demo::Formula formula(std::int16_t complex, std::int16_t code, double base, double produccion,
                      bool active = true) {
  demo::Formula f;
  f.complex = complex;
  f.code = code;
  f.name = "Racion " + std::to_string(code);
  f.base = base;
  f.produccion = produccion;
  f.active = active;
  f.selected = false;  // usage does not look at the selection
  f.feasible = false;
  return f;
}

// Complex 1: formulas 1 (no base) and 2 (base 1.00) active, 3 inactive, 4 active; complex 2
// uses ingredient 1 of its own.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}, {2, "Dos", "Empresa", 1000}};
  const auto ingredient = [](std::int16_t complex, std::int16_t code, double matSeca,
                             std::string unidad) {
    demo::Ingredient i;
    i.complex = complex;
    i.code = code;
    i.name = "Ing " + std::to_string(code);
    i.matSeca = matSeca;
    i.precio = 0.125 * code;
    i.unidad = std::move(unidad);
    return i;
  };
  d.ingredients = {ingredient(1, 1, 50, "K"), ingredient(1, 2, 0, "T"),  ingredient(1, 3, 88, "K"),
                   ingredient(1, 4, 88, "K"), ingredient(1, 5, 88, "K"), ingredient(2, 1, 88, "K")};
  d.formulas = {formula(1, 1, 0, 40), formula(1, 2, 1, 40), formula(1, 3, 0, 40, false),
                formula(1, 4, 0, 10), formula(2, 1, 0, 40)};
  d.formulaIngredients = {use(1, 1, 1, 2.5),   use(1, 2, 1, 3, 2.5), use(1, 3, 1, 5),
                          use(1, 4, 1, 1e-20), use(1, 1, 2, 2.5),    use(1, 2, 2, 3, 2.5),
                          use(1, 3, 3, 5),     use(1, 9, 3, 5),      use(1, 1, 4, 1e-20),
                          use(2, 1, 1, 7)};
  return d;
}

TEST(IngredientUsageLoader, BlocksOfUsedIngredientsWithTheirActiveFormulas) {
  testing::ReportFolder folder(fixture());
  ASSERT_TRUE(folder.written());
  testing::AccessObjects access;
  const std::vector<UsageBlock> blocks = loadIngredientUsage(access.view(), 1);

  struct Expected {
    std::int16_t code;
    std::string unidad;
    std::vector<int> formulas;
    std::vector<double> consumo;
    double total;
  };
  // Ingredient 1 in kilograms: 2.5 x 10 x 40 without a base; 2.5 x 10 x 40 x 100 / 50 on dry
  // matter. Ingredient 2 in tonnes, the second line with no dry-matter figure counting as 100.
  // Ingredient 3 is used only by an inactive and a missing formula, 4 only with 1e-20.
  const Expected expected[] = {{1, "K", {1, 2}, {1000, 2000}, 3000}, {2, "T", {1, 2}, {1, 1}, 2}};
  ASSERT_EQ(blocks.size(), std::size(expected));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const UsageBlock& b = blocks[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.code);
    EXPECT_EQ(b.code, e.code);
    EXPECT_EQ(b.name, "Ing " + std::to_string(e.code) + std::string(20, ' '));
    EXPECT_DOUBLE_EQ(b.precio, 0.125 * e.code);
    EXPECT_EQ(b.unidad, e.unidad);
    ASSERT_EQ(b.rows.size(), e.formulas.size());
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
      EXPECT_EQ(b.rows[r].formula, e.formulas[r]);
      EXPECT_DOUBLE_EQ(b.rows[r].consumo, e.consumo[r]);
      EXPECT_DOUBLE_EQ(b.rows[r].produccion, 40);
    }
    EXPECT_DOUBLE_EQ(b.total, e.total);
  }
  EXPECT_EQ(blocks[0].rows[0].nombre, "Racion 1" + std::string(27, ' '));
  EXPECT_DOUBLE_EQ(blocks[0].rows[1].solucion, 3);

  const std::vector<UsageBlock> other = loadIngredientUsage(access.view(), 2);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_DOUBLE_EQ(other[0].total, 2800);
  EXPECT_TRUE(loadIngredientUsage(access.view(), 3).empty());
}

TEST(IngredientUsageLoader, ConsumptionByUnitAndBase) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* unidad;
    double base, matSeca, solucion, sinRedondeos, produccion, expected;
  };
  const Case cases[] = {
      {"T", 0, 88, 2.5, 9, 40, 1},      // tonnes, no base: the rounded inclusion
      {"K", 0, 88, 2.5, 9, 40, 1000},   // any other unit is kilograms
      {"K", -1, 88, 2.5, 9, 40, 1000},  // a negative base counts as none
      {"K", 1, 50, 9, 2.5, 40, 2000},   // on dry matter: the unrounded inclusion
      {"T", 1, 50, 9, 2.5, 40, 2},      // and in tonnes
      {"K", 1, 0, 9, 2.5, 40, 1000},    // no dry-matter figure counts as 100
      {"K", 0, 88, 2.5, 9, 0, 0},       // no production
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unidad) + " " + std::to_string(c.base));
    EXPECT_DOUBLE_EQ(
        consumption({c.unidad, c.base, c.matSeca, c.solucion, c.sinRedondeos, c.produccion}),
        c.expected);
  }
  EXPECT_TRUE(std::isnan(consumption({"K", 0, 88, nan, 0, 40})));
}

}  // namespace
}  // namespace reports::data
