/*
 * Tests loadSolution on tables written into a fresh temporary working directory for each test. In
 * complex 1 only formulas 1 and 5 are selected, feasible and active, and complex 10 has a formula
 * 1 of its own. The tests check which formulas come back and in what order, the order and used
 * state of ingredient lines, per-line figures and used totals. They also check the nutrient rows
 * and the optional dry-matter totals. SetUp changes directory before writing the tables, and each
 * load reads them through a new TestTables.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "reports/data/solution.h"
#include "tables/layouts.h"
#include "tests/reports/data/report_tables_fixture.h"
#include "tools/data_set.h"

namespace reports::data {
namespace {

// Every line shares the sensitivity figures, minimo 1.5, maximo 60 and ahorroMax 0.125. Its price
// is 0.25 per ingredient code, so ingredient 2 costs 0.5. ordens is the line's sort text.
demo::FormulaIngredient line(std::int16_t complex, std::int16_t formula, std::int16_t ingredient,
                             double solucion, std::string ordens = "", bool activo = true) {
  demo::FormulaIngredient l;
  l.complex = complex;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = solucion;
  l.precio = 0.25 * ingredient;
  l.activo = activo;
  l.minSens = -0.5;
  l.maxSens = 0.75;
  l.minimo = 1.5;
  l.maximo = 60;
  l.ahorroMax = 0.125;
  l.ordens = std::move(ordens);
  return l;
}

// Complex 1 with formulas 1 (reported), 2 (not selected), 3 (not feasible), 4 (not active)
// and 5 (reported); complex 10 has a formula 1 of its own.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}, {10, "Diez", "Empresa", 1000}};
  for (std::int16_t code = 1; code <= 12; ++code) {
    if (code == 7) continue;  // missing from INGREDIENTES
    // The dry matter is 80 plus the code, so ingredient 1 has 81. Ingredient 6 is the only one not
    // available.
    d.ingredients.push_back({1, code, "Ing " + std::to_string(code), 80.0 + code, 1,
                             /*disponible=*/code != 6, 0.1});
  }
  d.ingredients.push_back({10, 1, "Otro", 50, 1, true, 0.1});
  d.nutrients = {{1, "Proteína", "%"}, {2, "Energía", "Mcal"}};
  const auto formula = [](std::int16_t complex, std::int16_t code, bool sel, bool feas, bool act) {
    demo::Formula f;
    f.complex = complex;
    f.code = code;
    f.name = "F" + std::to_string(code);
    f.batch = 2000;
    f.base = 88.5;
    f.selected = sel;
    f.feasible = feas;
    f.active = act;
    return f;
  };
  // Formula 5 is listed before formula 1, so the expected order 1, 5 has to come from the loader.
  d.formulas = {formula(1, 5, true, true, true),  formula(1, 1, true, true, true),
                formula(1, 2, false, true, true), formula(1, 3, true, false, true),
                formula(1, 4, true, true, false), formula(10, 1, true, true, true)};
  // The lines cover each case: ingredient 4 at 0, ingredient 5 at -1.5, ingredient 6 not
  // available, ingredient 7 with no record, and ingredient 8 inactive. Ingredients 9 to 12 carry
  // sort texts. Of these, only 10 and 12 are expected in the ingredient pass.
  d.formulaIngredients = {
      line(1, 1, 1, 50),          line(1, 1, 2, 30),           line(1, 1, 3, 20),
      line(1, 1, 4, 0),           line(1, 1, 5, -1.5),         line(1, 1, 6, 10),
      line(1, 1, 7, 5),           line(1, 1, 8, 4, "", false), line(1, 1, 9, 7, "99999"),
      line(1, 1, 10, 0, "99999"), line(1, 1, 11, 3, "ZZZ"),    line(1, 1, 12, 0, "00001"),
      line(1, 5, 1, 100),         line(10, 1, 1, 100)};
  // Nutrients are stored as 2, 1, 99 and expected back as 1, 2, 99. Nutrient 2's last figure of
  // 1.5 comes back as a requirementCost of -1.5.
  d.formulaNutrients = {{1, 1, 2, 3.25, 3, 0, 1.5},
                        {1, 1, 1, 18.5, 18, 22, 0},
                        {1, 1, 99, 1, 0.5, 2, 0},
                        {10, 1, 1, 99, 0, 0, 0}};
  return d;
}

class SolutionLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so parallel runs and separate tests
    // never share tables.
    dir_ = std::filesystem::temp_directory_path() /
           ("solution_loader_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run left under the same name before the tables are written.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::string error;
    // writeTables is given no folder, so the change of directory just before it decides where the
    // tables go.
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
  }
  void TearDown() override {
    // Returns to the previous directory before deleting the one this test worked in.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  std::vector<SolutionBlock> load(std::int16_t complex, SolutionOptions options = {}) {
    testing::TestTables t;
    return loadSolution(t.view(), complex, options);
  }

  std::filesystem::path dir_, previous_;
};

std::vector<int> codes(const std::vector<IngredientRow>& rows) {
  std::vector<int> out;
  for (const auto& r : rows) out.push_back(r.code);
  return out;
}

TEST_F(SolutionLoaderTest, TakesSelectedFeasibleActiveFormulasOfTheComplexInCodeOrder) {
  struct Case {
    std::int16_t complex;
    std::vector<int> formulas;
  };
  // Complex 1 gives 1 then 5. Complex 10 gives only its own formula 1. Complexes 2 and 0 have no
  // formulas and give nothing.
  const Case cases[] = {{1, {1, 5}}, {10, {1}}, {2, {}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complex);
    std::vector<int> got;
    for (const SolutionBlock& b : load(c.complex)) {
      // Every block must belong to the complex asked for, so complex 10's formula 1 never appears
      // under complex 1.
      EXPECT_EQ(b.complejo, c.complex);
      got.push_back(b.codigo);
    }
    EXPECT_EQ(got, c.formulas);
  }
}

TEST_F(SolutionLoaderTest, IngredientPassStartsAtTheSortTextAndSkipsWhatIsNotAvailable) {
  const std::vector<SolutionBlock> blocks = load(1);
  ASSERT_EQ(blocks.size(), 2u);
  const SolutionBlock& b = blocks[0];
  // Formula names are padded to 35 characters.
  EXPECT_EQ(b.nombre, "F1" + std::string(33, ' '));
  EXPECT_EQ(b.batch, 2000);
  EXPECT_DOUBLE_EQ(b.base, 88.5);
  // "99999" with 0 first, then "00001", then the blank sort texts by SOLUCION descending.
  EXPECT_EQ(codes(b.lines), (std::vector<int>{10, 12, 1, 2, 3, 4, 5}));
  std::vector<bool> used;
  for (const auto& r : b.lines) used.push_back(r.used());
  // The lines expected as unused are those with solucion 0 (10, 12, 4) or -1.5 (5).
  EXPECT_EQ(used, (std::vector<bool>{false, false, true, true, true, false, false}));

  const IngredientRow& first = b.lines[2];
  EXPECT_EQ(first.name, "Ing 1" + std::string(20, ' '));
  EXPECT_DOUBLE_EQ(first.solucion, 50);
  EXPECT_DOUBLE_EQ(first.precio, 0.25);
  EXPECT_DOUBLE_EQ(first.minSens, -0.5);
  EXPECT_DOUBLE_EQ(first.maxSens, 0.75);
  EXPECT_DOUBLE_EQ(first.minimo, 1.5);
  EXPECT_DOUBLE_EQ(first.maximo, 60);
  EXPECT_DOUBLE_EQ(first.limitCost, -0.125);
  // 50% of the 2000 batch is 1000 kilos. The cost per ton is 50 × 0.25 × 10 = 125.
  EXPECT_DOUBLE_EQ(first.kilos, 1000);
  EXPECT_DOUBLE_EQ(first.costoTn, 125);
  EXPECT_DOUBLE_EQ(first.matSeca, 81);
  // Dry-matter totals are only computed when the options ask for them.
  EXPECT_FALSE(b.dryMatter.has_value());
  // The used lines' totals: 1, 2 and 3.
  EXPECT_DOUBLE_EQ(b.used.percent, 100);
  EXPECT_DOUBLE_EQ(b.used.kilos, 2000);
  // Gives 125 + 150 + 150 = 425.
  EXPECT_DOUBLE_EQ(b.used.costoTn, 50 * 2.5 + 30 * 5 + 20 * 7.5);
}

TEST_F(SolutionLoaderTest, NutrientsOfTheFormulaInCodeOrderWithMissingOnesBlank) {
  // at(0) is formula 1, the first block in code order.
  const SolutionBlock b = load(1).at(0);
  ASSERT_EQ(b.nutrients.size(), 3u);
  EXPECT_EQ(b.nutrients[0].code, 1);
  EXPECT_EQ(b.nutrients[1].code, 2);
  // Units are padded to 5 characters.
  EXPECT_EQ(b.nutrients[1].unit, "Mcal ");
  EXPECT_DOUBLE_EQ(b.nutrients[1].solucion, 3.25);
  EXPECT_DOUBLE_EQ(b.nutrients[1].requirementCost, -1.5);
  EXPECT_EQ(b.nutrients[2].code, 99);
  EXPECT_EQ(b.nutrients[2].name, std::string(25, ' '));
  EXPECT_EQ(b.nutrients[2].unit, std::string(5, ' '));
  EXPECT_DOUBLE_EQ(b.nutrients[2].maximo, 2);
  // Complex 10 sees only its own nutrient line.
  EXPECT_EQ(load(10).at(0).nutrients.size(), 1u);

  SolutionOptions none;
  none.nutrients = false;
  // With nutrients switched off the rows are not loaded at all.
  EXPECT_TRUE(load(1, none).at(0).nutrients.empty());
}

TEST_F(SolutionLoaderTest, DryMatterTotalsOnRequest) {
  SolutionOptions options;
  options.dryMatter = true;
  const SolutionBlock b = load(1, options).at(0);
  ASSERT_TRUE(b.dryMatter.has_value());
  // Every line counts, whatever its state: 50+30+20+0-1.5+10+5+4+7+0+3+0.
  EXPECT_DOUBLE_EQ(b.dryMatter->kilos, 127.5);
  // Ingredient 7 is missing: its dry matter reads 0.
  const double matSeca =
      50 * 81 + 30 * 82 + 20 * 83 - 1.5 * 85 + 10 * 86 + 4 * 88 + 7 * 89 + 3 * 91;
  EXPECT_NEAR(b.dryMatter->matSecaSum, matSeca, 1e-9);
  // Unlike the dry-matter sum, the cost counts ingredient 7 at its line price of 1.75. The line
  // price is set by the helper, not by an ingredient record.
  const double costo = 10 * (50 * 0.25 + 30 * 0.5 + 20 * 0.75 - 1.5 * 1.25 + 10 * 1.5 + 5 * 1.75 +
                             4 * 2 + 7 * 2.25 + 3 * 2.75);
  EXPECT_NEAR(b.dryMatter->costo, costo, 1e-9);
  const double average = matSeca / 127.5;
  ASSERT_TRUE(b.dryMatter->average && b.dryMatter->kilosPerDryKilo && b.dryMatter->adjustedCost);
  EXPECT_NEAR(*b.dryMatter->average, average, 1e-9);
  // kilosPerDryKilo divides the formula base of 88.5 by the average dry matter, and adjustedCost
  // scales costo by the same factor.
  EXPECT_NEAR(*b.dryMatter->kilosPerDryKilo, 88.5 / average, 1e-9);
  EXPECT_NEAR(*b.dryMatter->adjustedCost, costo * 88.5 / average, 1e-6);
}

}  // namespace
}  // namespace reports::data
