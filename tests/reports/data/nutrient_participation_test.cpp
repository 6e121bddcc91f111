/*
 * Tests the nutrient participation loader and the contribution arithmetic it relies on. For each
 * selected formula the loader lists nutrients with a level, and under each one the ingredients
 * whose inclusion and matrix value add to it. The fixture gives most ingredients and nutrients
 * their own reason to be left out, so each expected block names only the ingredients that survive.
 * A formula with base 0 works from solucion, while base 1 puts the figures on dry matter and works
 * from sinRedondeos.
 */
#include "reports/data/nutrient_participation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reports/data/report_folder.h"

namespace reports::data {
namespace {

// Defaults to an active line with no unrounded inclusion, a field that only the dry-matter formula
// reads.
demo::FormulaIngredient line(std::int16_t formula, std::int16_t ingredient, double solucion,
                             double sinRedondeos = 0, bool activo = true) {
  demo::FormulaIngredient l;
  l.complex = 1;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = solucion;
  l.sinRedondeos = sinRedondeos;
  l.activo = activo;
  return l;
}

// Formula 1 without a base, formula 2 on dry matter, formula 3 not selected.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}};
  const auto ingredient = [](std::int16_t code, double matSeca, bool disponible = true) {
    demo::Ingredient i;
    i.complex = 1;
    i.code = code;
    i.name = "Ing " + std::to_string(code);
    i.matSeca = matSeca;
    i.disponible = disponible;
    return i;
  };
  // Ingredient 6 is missing; 4 is not available; 1 has no dry-matter figure.
  d.ingredients = {ingredient(1, 0),         ingredient(2, 88), ingredient(3, 88),
                   ingredient(4, 88, false), ingredient(5, 88), ingredient(7, 88),
                   ingredient(8, 50)};
  d.nutrients = {{1, "Proteina", "%"}, {2, "Energia", "Mcal"}, {3, "Fibra", "%"}};
  const auto formula = [](std::int16_t code, double base, bool selected = true) {
    demo::Formula f;
    f.complex = 1;
    f.code = code;
    f.name = "F" + std::to_string(code);
    f.base = base;
    f.selected = selected;
    return f;
  };
  d.formulas = {formula(1, 0), formula(2, 1), formula(3, 0, false)};
  d.formulaIngredients = {line(1, 1, 50),    line(1, 2, 0),      line(1, 3, 10, 0, false),
                          line(1, 4, 10),    line(1, 5, 20),     line(1, 6, 5),
                          line(1, 7, 1e-20), line(2, 1, 40, 30), line(2, 8, 5, 4),
                          line(3, 1, 50)};
  // Rows are complex, formula, nutrient and level, and the level is the divisor of every
  // contribution in its block.
  d.formulaNutrients = {{1, 1, 1, 8}, {1, 1, 2, 1200},  {1, 1, 3, 0}, {1, 1, 99, 1},
                        {1, 2, 1, 5}, {1, 2, 3, 1e-20}, {1, 3, 1, 8}};
  const auto value = [](std::int16_t ingredient, std::int16_t nutrient, double valor) {
    return demo::MatrixValue{1, ingredient, nutrient, valor};
  };
  // Ingredient 6 has a value even though it has no INGREDIENTES row, and ingredient 8 is used only
  // by formula 2.
  d.matrix = {value(1, 1, 10), value(2, 1, 8), value(3, 1, 5),  value(4, 1, 5), value(5, 2, 3000),
              value(6, 1, 5),  value(7, 1, 4), value(1, 99, 2), value(8, 1, 10)};
  return d;
}

TEST(NutrientParticipationLoader, ContributionsOfTheIngredientsThatCarryEachNutrient) {
  testing::ReportFolder folder(fixture());
  ASSERT_TRUE(folder.written());
  testing::AccessObjects access;
  const std::vector<ParticipationFormula> formulas = loadNutrientParticipation(access.view(), 1);
  ASSERT_EQ(formulas.size(), 2u);

  struct Row {
    int ingrediente;
    double contribucion, valor;
  };
  struct Expected {
    std::size_t formula;
    int nutrient;
    std::vector<Row> rows;
  };
  // Formula 1: ingredient 2 has no inclusion, 3 is inactive, 4 not available, 6 missing, 7
  // at 1e-20; 5 carries no protein. Nutrient 3 has no level; 99 is missing from NUTRIENTES.
  // Formula 2 on dry matter: ingredient 1 without a figure counts as 100, 8 at 50.
  const Expected expected[] = {
      {0, 1, {{1, 62.5, 10}}},
      {0, 2, {{5, 50, 3000}}},
      {0, 99, {{1, 100, 2}}},
      {1, 1, {{1, 60, 10}, {8, 16, 10}}},
  };
  // One cursor per formula walks that formula's nutrients in order, and the checks after the loop
  // prove the expected list covers every block. Worked examples: formula 1 protein is 50 × 10 / 8
  // = 62.5, and energy is 20 × 3000 / 1200 = 50.
  std::size_t seen[2] = {0, 0};
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::to_string(e.formula) + "/" + std::to_string(e.nutrient));
    const auto& nutrients = formulas[e.formula].nutrients;
    ASSERT_LT(seen[e.formula], nutrients.size());
    const ParticipationNutrient& n = nutrients[seen[e.formula]++];
    EXPECT_EQ(n.code, e.nutrient);
    ASSERT_EQ(n.rows.size(), e.rows.size());
    for (std::size_t i = 0; i < n.rows.size(); ++i) {
      EXPECT_EQ(n.rows[i].ingrediente, e.rows[i].ingrediente);
      EXPECT_DOUBLE_EQ(n.rows[i].contribucion, e.rows[i].contribucion);
      EXPECT_DOUBLE_EQ(n.rows[i].valor, e.rows[i].valor);
    }
  }
  EXPECT_EQ(seen[0], formulas[0].nutrients.size());
  EXPECT_EQ(seen[1], formulas[1].nutrients.size());

  const ParticipationFormula& f = formulas[0];
  EXPECT_EQ(f.head.codigo, 1);
  // Formula names are padded to 35, nutrient names to 25 and units to 5.
  EXPECT_EQ(f.head.nombre, "F1" + std::string(33, ' '));
  EXPECT_EQ(f.nutrients[1].name, "Energia" + std::string(18, ' '));
  EXPECT_EQ(f.nutrients[1].unit, "Mcal ");
  EXPECT_DOUBLE_EQ(f.nutrients[1].solucion, 1200);
  // Nutrient 99 has no NUTRIENTES row, so its name and unit are all blanks, while its block is
  // still listed.
  EXPECT_EQ(f.nutrients[2].name, std::string(25, ' '));
  EXPECT_EQ(f.nutrients[2].unit, std::string(5, ' '));
  EXPECT_DOUBLE_EQ(f.nutrients[0].rows[0].solucion, 50);
  EXPECT_EQ(f.nutrients[0].rows[0].name, "Ing 1" + std::string(20, ' '));
  // The head carries the base that selected the dry-matter arithmetic for formula 2.
  EXPECT_DOUBLE_EQ(formulas[1].head.base, 1);
}

TEST(NutrientParticipationLoader, ContributionArithmetic) {
  struct Case {
    double base, matSeca, solucion, sinRedondeos, valor, level, expected;
  };
  // A base of 0 or below uses solucion × valor / level and ignores sinRedondeos. A positive base
  // uses sinRedondeos × valor / level × 100 / matSeca and ignores solucion. Case three is
  // therefore 4 × 10 / 5 × 100 / 50 = 16, and case four is 30 × 10 / 5 = 60 with matSeca taken as
  // 100.
  const Case cases[] = {
      {0, 88, 50, 1, 10, 8, 62.5},   // inclusion x content / level
      {-1, 88, 50, 1, 10, 8, 62.5},  // a negative base counts as none
      {1, 50, 9, 4, 10, 5, 16},      // on dry matter, with the unrounded inclusion
      {1, 0, 9, 30, 10, 5, 60},      // no dry-matter figure counts as 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_DOUBLE_EQ(
        contribution({c.base, c.matSeca, c.solucion, c.sinRedondeos, c.valor, c.level}),
        c.expected);
  }
}

}  // namespace
}  // namespace reports::data
