/*
 * Tests the price analysis loader. Feasible formulas of the complex come back in code order. Each
 * formula has rows for its active lines whose ingredient is in INGREDIENTES and available, and
 * each row copies price, solution and both sensitivity ranges from its line.
 */
#include "reports/data/price_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reports/data/report_folder.h"

namespace reports::data {
namespace {

demo::FormulaIngredient line(std::int16_t formula, std::int16_t ingredient, double solucion,
                             bool activo = true) {
  demo::FormulaIngredient l;
  l.complex = 1;
  l.formula = formula;
  l.ingredient = ingredient;
  l.solucion = solucion;
  l.activo = activo;
  // Each range field gets its own formula of the code or solucion, so a row whose fields were
  // swapped or taken from another line fails.
  l.precio = 0.5 * ingredient;
  l.minSens = 0.25 * ingredient;
  l.inclusionMin = solucion + 1;
  l.maxSens = ingredient;
  l.inclusionMax = solucion / 2;
  return l;
}

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}};
  for (std::int16_t code = 1; code <= 4; ++code) {
    demo::Ingredient i;
    i.complex = 1;
    i.code = code;
    i.name = "Ing " + std::to_string(code);
    // Ingredient 4 is the only one not available.
    i.disponible = code != 4;
    d.ingredients.push_back(i);
  }
  for (std::int16_t code : {1, 2, 3}) {
    demo::Formula f;
    f.complex = 1;
    f.code = code;
    f.name = "F" + std::to_string(code);
    // Formula 3 is infeasible and must drop out even though it has an active line.
    f.feasible = code != 3;
    d.formulas.push_back(f);
  }
  // Ingredient 3 is inactive in formula 1, 4 not available, 5 missing.
  d.formulaIngredients = {line(1, 1, 50), line(1, 2, 0),  line(1, 3, 10, false),
                          line(1, 4, 10), line(1, 5, 10), line(2, 3, 0, false),
                          line(3, 1, 50)};
  return d;
}

TEST(PriceAnalysisLoader, ActiveAvailableIngredientsWithTheirPriceRange) {
  testing::ReportFolder folder(fixture());
  ASSERT_TRUE(folder.written());
  testing::AccessObjects access;
  const std::vector<PriceFormula> formulas = loadPriceAnalysis(access.view(), 1);
  ASSERT_EQ(formulas.size(), 2u);
  EXPECT_EQ(formulas[0].head.codigo, 1);
  EXPECT_EQ(formulas[1].head.codigo, 2);
  // Formula 2's only line is inactive, yet the formula is kept with no rows.
  EXPECT_TRUE(formulas[1].rows.empty());

  const std::vector<PriceRow>& rows = formulas[0].rows;
  ASSERT_EQ(rows.size(), 2u);
  struct Expected {
    int code;
    double solucion;
  };
  // An ingredient outside the solution is listed like any other.
  const Expected expected[] = {{1, 50}, {2, 0}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PriceRow& r = rows[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.code);
    EXPECT_EQ(r.code, e.code);
    // Names are padded to 25: five characters plus 20 blanks.
    EXPECT_EQ(r.name, "Ing " + std::to_string(e.code) + std::string(20, ' '));
    EXPECT_DOUBLE_EQ(r.precio, 0.5 * e.code);
    EXPECT_DOUBLE_EQ(r.solucion, e.solucion);
    EXPECT_DOUBLE_EQ(r.minSens, 0.25 * e.code);
    EXPECT_DOUBLE_EQ(r.inclusionMin, e.solucion + 1);
    EXPECT_DOUBLE_EQ(r.maxSens, e.code);
    EXPECT_DOUBLE_EQ(r.inclusionMax, e.solucion / 2);
  }
}

}  // namespace
}  // namespace reports::data
