/*
 * Tests loadNutrientMatrixExport, which gathers the names and ingredient columns for a matrix
 * sheet of one complex. The names have 300 slots, slot i holding nutrient i + 1 and empty where no
 * nutrient has that code. There is one column per ingredient of the complex, in code order. Each
 * column lists that ingredient's values in nutrient order, each with the formula that applies to
 * it. A nutrient's own formula takes precedence over a content formula.
 */
#include <gtest/gtest.h>

#include "reports/data/nutrient_matrix_export.h"
#include "tests/reports/data/matrix_fixture.h"

namespace reports::data {
namespace {

using matrix_test::MatrixTest;

demo::MatrixValue content(std::int16_t complex, std::int16_t ingredient, std::int16_t nutrient,
                          double valor) {
  demo::MatrixValue v;
  v.complex = complex;
  v.ingredient = ingredient;
  v.nutrient = nutrient;
  v.valor = valor;
  return v;
}

// Complex 1: ingredients 7 and 3 (read in code order), complex 2 one of its own. Nutrient 3 is
// computed by its own formula, 4 is computed but has none; 350 is past the listed codes; ING_NUT
// holds records for nutrient 0 and -2 and for nutrient 9, which NUTRIENTES lacks.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}, {2, "Dos", "Empresa", 1000}};
  d.ingredients = {{1, 7, "Siete", 88, 1, true, 0.25},
                   {1, 3, "Tres", 88, 1, true, 1.5},
                   {2, 5, "Otro", 88, 1, true, 2}};
  d.nutrients = {{1, text::ansi("Proteína"), "%"},
                 {2, "Grasa", "%"},
                 {3, "Suma", "%"},
                 {4, text::ansi("Sin fórmula"), "%"},
                 {350, "Lejano", "%"}};
  d.matrix = {content(1, 3, 1, 20),  content(1, 3, 2, 5),     content(1, 3, 3, 25),
              content(1, 3, 4, 8),   content(1, 3, 9, 1.5),   content(1, 3, 0, 99),
              content(1, 3, -2, 98), content(1, 3, 350, 3.5), content(1, 7, 1, 10),
              content(2, 5, 1, 77)};
  // Nutrient 3's formula has trailing blanks, which the export drops; nutrient 4's is empty.
  d.nutrientFormulas = {{3, "N1+N2        "}, {4, ""}};
  d.contentFormulas = {{1, 3, 2, "N1*0.25"},
                       {1, 3, 3, "N1"},  // the nutrient's formula wins
                       {1, 3, 9, ""}};   // automatic without a formula
  return d;
}

class NutrientMatrixExportTest : public MatrixTest {};

TEST_F(NutrientMatrixExportTest, ListsTheNamesAndEveryIngredientColumnInCodeOrder) {
  write(fixture());
  const NutrientMatrixExport m = loadNutrientMatrixExport(matrixTables(), 1);
  // Nutrient 350 has no slot among the 300, so names[299] stays empty like names[4].
  ASSERT_EQ(m.names.size(), 300u);
  EXPECT_EQ(m.names[0], text::fixed(text::ansi("Proteína"), 25));
  EXPECT_EQ(m.names[3], text::fixed(text::ansi("Sin fórmula"), 25));
  EXPECT_FALSE(m.names[4].has_value());
  EXPECT_FALSE(m.names[299].has_value());

  ASSERT_EQ(m.columns.size(), 2u);
  const MatrixColumn& c3 = m.columns[0];
  EXPECT_EQ(c3.code, 3);
  EXPECT_EQ(c3.name, text::fixed("Tres", 25));
  EXPECT_DOUBLE_EQ(c3.precio, 1.5);
  struct Expected {
    int nutrient;
    const char* formula;
    double valor;
  };
  // Values for nutrients 0 and -2 are dropped, while 9 and 350 stay though they have no name slot.
  // Nutrient 2 takes its content formula, while nutrient 3 takes "N1+N2" over its content's "N1".
  const Expected expected[] = {{1, "", 20}, {2, "N1*0.25", 5}, {3, "N1+N2", 25},
                               {4, "", 8},  {9, "", 1.5},      {350, "", 3.5}};
  ASSERT_EQ(c3.contents.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(c3.contents[i].nutrient, expected[i].nutrient) << i;
    EXPECT_EQ(c3.contents[i].formula, expected[i].formula) << i;
    EXPECT_DOUBLE_EQ(c3.contents[i].valor, expected[i].valor) << i;
  }
  EXPECT_EQ(m.columns[1].code, 7);
  ASSERT_EQ(m.columns[1].contents.size(), 1u);
}

// Names come from NUTRIENTES alone, so a complex with no ingredients still gets them; names[1] is
// nutrient 2.
TEST_F(NutrientMatrixExportTest, AComplexWithoutIngredientsHasNamesOnly) {
  demo::DataSet d = fixture();
  d.complexes.push_back({3, "Tres", "Empresa", 1000});
  write(d);
  const NutrientMatrixExport m = loadNutrientMatrixExport(matrixTables(), 3);
  EXPECT_TRUE(m.columns.empty());
  EXPECT_TRUE(m.names[1].has_value());
}

}  // namespace
}  // namespace reports::data
