/*
 * Tests the sensitivity loader and the rule for which limit binds. The first test writes a fixture
 * with one complex, seven ingredients, two nutrients and two formulas into a report folder. It
 * then checks, for complex 1, which lines become rows, which limit each row carries and which
 * figures pass through. The helpers give every sensitivity figure its own constant, so a row field
 * shows which stored column it came from. The second test calls bindsAtMinimum directly on exact,
 * near-equal and NaN pairs.
 */
#include "reports/data/sensitivity.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/reports/data/report_folder.h"

namespace reports::data {
namespace {

// Builds a line of complex 1 with maximo 60 and solucion ten times the ingredient code, so
// ingredient 2 gives 20, the solucion its row is expected to carry. The other figures get the
// constants 1 to 7, which the first test reads back by position.
demo::FormulaIngredient line(std::int16_t formula, std::int16_t ingredient, double ahorroMax,
                             double minimo, double ilimitado, bool activo = true) {
  demo::FormulaIngredient l;
  l.complex = 1;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = 10 * ingredient;
  l.activo = activo;
  l.minimo = minimo;
  l.maximo = 60;
  l.ilimitado = ilimitado;
  l.ahorroMax = ahorroMax;
  l.limLin = 1;
  l.ahorroLin = 2;
  l.pesosLin = 3;
  l.limFlex = 4;
  l.ahorroFlex = 5;
  l.pesosFlex = 6;
  l.pesosMax = 7;
  return l;
}

// Nutrient lines all carry solucion 18 and maximo 22.5. A nutrient whose minimum does not bind is
// therefore expected with limit 22.5.
demo::FormulaNutrient nutrient(std::int16_t formula, std::int16_t code, double ahorroMax,
                               double minimo, double ilimitado) {
  demo::FormulaNutrient n;
  n.complex = 1;
  n.formula = formula;
  n.nutrient = code;
  n.solucion = 18;
  n.minimo = minimo;
  n.maximo = 22.5;
  n.ilimitado = ilimitado;
  n.ahorroMax = ahorroMax;
  n.limLin = 11;
  n.pesosMax = 17;
  return n;
}

// Ingredient 7 is not available and ingredient 8 has a line but no ingredient record. Formula 2's
// only ingredient and nutrient savings are 0 and 1e-20, so it is expected back with both lists
// empty.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}};
  for (std::int16_t code = 1; code <= 7; ++code) {
    demo::Ingredient i;
    i.complex = 1;
    i.code = code;
    i.name = "Ing " + std::to_string(code);
    i.disponible = code != 7;
    d.ingredients.push_back(i);
  }
  d.nutrients = {{1, "Proteina", "%"}, {2, "Energia", "Mcal"}};
  for (std::int16_t code : {1, 2}) {
    demo::Formula f;
    f.complex = 1;
    f.code = code;
    f.name = "F" + std::to_string(code);
    d.formulas.push_back(f);
  }
  // Ingredient 1 has minimo 10 above its ilimitado of 5, so it binds at 10. Ingredient 2 has
  // minimo equal to ilimitado (5 and 5), so it binds at the maximum of 60. Ingredient 5 has minimo
  // 0 and a negative saving of -3.
  d.formulaIngredients = {
      line(1, 1, 1.5, 10, 5),   line(1, 2, 2, 5, 5),  line(1, 3, 0, 10, 5),
      line(1, 4, 1e-20, 10, 5), line(1, 5, -3, 0, 5), line(1, 6, 1, 10, 5, false),
      line(1, 7, 1, 10, 5),     line(1, 8, 1, 10, 5), line(2, 1, 0, 10, 5)};
  // Puts ingredient 5 outside the solution, so the test shows that a line with a nonzero saving is
  // listed even at solucion 0.
  d.formulaIngredients[4].solucion = 0;
  // Nutrient 1 has minimo 20 just above 19.9999 and binds at 20. Nutrient 2 has no saving and is
  // dropped. Nutrient 99 has no nutrient record, and its minimo of 20 equals ilimitado, so it
  // binds at 22.5.
  d.formulaNutrients = {nutrient(1, 1, 0.5, 20, 19.9999), nutrient(1, 2, 0, 20, 5),
                        nutrient(1, 99, 1, 20, 20), nutrient(2, 1, 1e-20, 20, 5)};
  return d;
}

TEST(SensitivityLoader, ItemsWithASavingAndTheLimitThatBindsThem) {
  testing::ReportFolder folder(fixture());
  // Stops here if the fixture tables were not written, since loading would then test nothing.
  ASSERT_TRUE(folder.written());
  testing::AccessObjects access;
  // One entry comes back per formula of complex 1, including formula 2 with nothing to list.
  const std::vector<SensitivityFormula> formulas = loadSensitivity(access.view(), 1);
  ASSERT_EQ(formulas.size(), 2u);

  struct Expected {
    int code;
    bool atMinimum;
    double limit, solucion;
  };
  // Ingredients 3 (no saving), 4 (1e-20), 6 (inactive), 7 (not available) and 8 (missing)
  // are passed over; 5 is outside the solution and still listed. A minimum equal to the level
  // without limits binds as the maximum.
  const std::vector<Expected> ingredients = {
      {1, true, 10, 10}, {2, false, 60, 20}, {5, false, 60, 0}};
  const std::vector<Expected> nutrients = {{1, true, 20, 18}, {99, false, 22.5, 18}};
  // Compares rows in order, so the loader's row order is part of what is checked.
  const auto check = [](const std::vector<SensitivityRow>& got,
                        const std::vector<Expected>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(expected[i].code);
      EXPECT_EQ(got[i].code, expected[i].code);
      EXPECT_EQ(got[i].atMinimum, expected[i].atMinimum);
      EXPECT_DOUBLE_EQ(got[i].limit, expected[i].limit);
      EXPECT_DOUBLE_EQ(got[i].solucion, expected[i].solucion);
    }
  };
  check(formulas[0].ingredients, ingredients);
  check(formulas[0].nutrients, nutrients);
  EXPECT_TRUE(formulas[1].ingredients.empty());
  EXPECT_TRUE(formulas[1].nutrients.empty());

  const SensitivityRow& i = formulas[0].ingredients[0];
  // Names are padded to 25 characters: "Ing 1" is 5, plus 20 spaces.
  EXPECT_EQ(i.name, "Ing 1" + std::string(20, ' '));
  const double figures[] = {i.limLin,    i.ahorroLin, i.pesosLin,  i.limFlex, i.ahorroFlex,
                            i.pesosFlex, i.ilimitado, i.ahorroMax, i.pesosMax};
  // The 5 and 1.5 come from the line's ilimitado and ahorroMax; the rest are the helper's
  // constants.
  const double expectedFigures[] = {1, 2, 3, 4, 5, 6, 5, 1.5, 7};
  for (std::size_t k = 0; k < std::size(figures); ++k)
    EXPECT_DOUBLE_EQ(figures[k], expectedFigures[k]);
  // A negative saving is kept with its sign.
  EXPECT_DOUBLE_EQ(formulas[0].ingredients[2].ahorroMax, -3);
  const SensitivityRow& n = formulas[0].nutrients[1];
  // Nutrient 99 has no record, so its name is 25 blanks.
  EXPECT_EQ(n.name, std::string(25, ' '));
  EXPECT_DOUBLE_EQ(formulas[0].nutrients[0].limLin, 11);
  EXPECT_DOUBLE_EQ(formulas[0].nutrients[0].pesosMax, 17);
}

TEST(SensitivityLoader, TheMinimumBindsOnlyStrictlyAbove) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double minimo, ilimitado;
    bool atMinimum;
  };
  // The pairs are 10 over 5 (binds), 5 equal to 5 (does not), 5 under 10 (does not), and 5+1e-12
  // over 5. The last one binds, so no tolerance is applied. A NaN on either side never binds,
  // because every comparison with NaN is false.
  const Case cases[] = {{10, 5, true},        {5, 5, false},   {5, 10, false},
                        {5 + 1e-12, 5, true}, {nan, 5, false}, {5, nan, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minimo) + " " + std::to_string(c.ilimitado));
    EXPECT_EQ(bindsAtMinimum(c.minimo, c.ilimitado), c.atMinimum);
  }
}

}  // namespace
}  // namespace reports::data
