/*
 * Tests MatrixImport, which writes nutrient names, ingredients and matrix values from a sheet into
 * the tables of complex 1. Each test calls begin, then the store, add and name methods, then end.
 * Three outcomes are checked: the table messages caught by the sink, identified by id; the
 * warnings passed to the import's callback; and the tables read back through matrix_test. Methods
 * that can refuse return false, and the import goes on after a refusal.
 */
#include <gtest/gtest.h>

#include "platform/classlib/error_class.h"
#include "reports/data/matrix_import.h"
#include "tests/reports/data/matrix_fixture.h"

namespace reports::data {
namespace {

using matrix_test::IngredientTuple;
using matrix_test::MatrixTest;
using matrix_test::NutrientTuple;
using matrix_test::ValueTuple;

demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Uno", "Empresa", 1000}, {2, "Dos", "Empresa", 1000}};
  // Ingredient 4 has type 0, which any ingredient written with it is refused over; complex 2's
  // ingredient 3 must stay untouched.
  d.ingredients = {{1, 3, "Tres", 90, 2, true, 1.5},
                   {1, 4, "Tipo cero", 90, 0, true, 2},  // a type the checks refuse
                   {2, 3, "Otro", 88, 1, true, 2}};
  d.nutrients = {{1, "Proteina", "%"}, {2, "Grasa", "g"}};
  d.matrix = {{1, 3, 1, 20}};
  return d;
}

class MatrixImportTest : public MatrixTest {
 protected:
  void SetUp() override {
    MatrixTest::SetUp();
    write(fixture());
  }
  // Every import works on complex 1 and keeps its warnings in order.
  MatrixImport import() {
    return MatrixImport(matrixTables(), 1, [this](const std::string& w) { warnings.push_back(w); });
  }
  std::vector<int> messageIds() const {
    std::vector<int> ids;
    for (const auto& m : sink->messages()) ids.push_back(m.id);
    return ids;
  }

  std::vector<std::string> warnings;
};

// Nutrient 2 is renamed; 7, 8 and 9 are created with an empty unit and sensitivity 0. Nutrient 10
// clashes with "Proteina" and is not created. addNutrient leaves the existing 1 alone and creates
// 12 with sensitivity 1.
TEST_F(MatrixImportTest, NamesNutrientsAndCreatesMissingOnesUnderTheirOwnCode) {
  MatrixImport m = import();
  ASSERT_TRUE(m.begin());
  m.nameNutrient(2, "Grasa bruta");
  m.nameNutrient(7, "Calcio");
  m.nameNutrient(8, "Fosforo");
  m.nameNutrient(9, "Sodio");
  m.nameNutrient(10, "Proteina");  // the name is taken: refused, nothing else changes
  m.addNutrient(1, "No cambia");
  m.addNutrient(12, "Lisina");
  ASSERT_TRUE(m.end());
  // The single message, id 15, comes from the duplicate name and names the key NUT:KNOMBRE.
  EXPECT_EQ(messageIds(), std::vector<int>{15});
  EXPECT_NE(sink->messages().at(0).text.find("NUT:KNOMBRE"), std::string::npos)
      << sink->messages().at(0).text;
  const std::vector<NutrientTuple> expected = {{1, "Proteina", "%", 0}, {2, "Grasa bruta", "g", 0},
                                               {7, "Calcio", "", 0},    {8, "Fosforo", "", 0},
                                               {9, "Sodio", "", 0},     {12, "Lisina", "", 1}};
  EXPECT_EQ(matrix_test::nutrients(), expected);
}

TEST_F(MatrixImportTest, StoresIngredientsKeepingWhatTheSheetLeavesOpen) {
  MatrixImport m = import();
  ASSERT_TRUE(m.begin());
  EXPECT_TRUE(m.storeIngredient(3, "", std::nullopt));  // name and price kept
  EXPECT_TRUE(m.storeIngredient(9, "Nuevo", 0.125));    // created
  EXPECT_TRUE(m.storeIngredient(10, "Sin precio", std::nullopt));
  // Refused with message 17 because of type 0, even though the same name is already there.
  EXPECT_FALSE(m.storeIngredient(4, "Tipo cero", 3));  // type 0: refused
  EXPECT_FALSE(m.storeIngredient(11, "Tres", 1));      // duplicate name
  // It still succeeds: the row is stored with price 0 and the callback gets one warning naming
  // ingredient 12.
  EXPECT_TRUE(m.storeIngredient(12, "Caro", 1e12));    // the price does not fit: 0 kept
  ASSERT_TRUE(m.end());
  EXPECT_EQ(messageIds(), (std::vector<int>{17, 15}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("ingredient 12"), std::string::npos) << warnings[0];
  // New ingredients get unit "K", type 1, available 1 and dry matter 0, and price 0 when none is
  // given.
  const std::vector<IngredientTuple> expected = {{1, 3, "Tres", "K", 2, 1, 90, 1.5},
                                                 {1, 4, "Tipo cero", "K", 0, 1, 90, 2},
                                                 {1, 9, "Nuevo", "K", 1, 1, 0, 0.125},
                                                 {1, 10, "Sin precio", "K", 1, 1, 0, 0},
                                                 {2, 3, "Otro", "K", 1, 1, 88, 2}};
  // Tuples sort by complex and code, so (1, 12) comes after (1, 10) and before (2, 3), at index 4.
  auto got = matrix_test::ingredients();
  // Ingredient 12 was stored without the price it could not hold.
  ASSERT_EQ(got.size(), expected.size() + 1);
  EXPECT_EQ(got[4], (IngredientTuple{1, 12, "Caro", "K", 1, 1, 0, 0}));
  got.erase(got.begin() + 4);
  EXPECT_EQ(got, expected);
}

// A name matching an existing one without regard to case gets " x" appended and takes that
// ingredient's dry matter 90 and price 1.5, but not its type. A second blank name matches the
// first and becomes " x".
TEST_F(MatrixImportTest, AddsANamesakeWithItsFiguresAndNoDuplicateCode) {
  MatrixImport m = import();
  ASSERT_TRUE(m.begin());
  EXPECT_TRUE(m.addIngredient(2004, "TRES"));   // namesake of "Tres", case ignored
  EXPECT_FALSE(m.addIngredient(2004, "Otro"));  // code taken
  EXPECT_TRUE(m.addIngredient(2005, ""));
  EXPECT_TRUE(m.addIngredient(2006, ""));  // finds the blank one: " x"
  ASSERT_TRUE(m.end());
  EXPECT_EQ(messageIds(), std::vector<int>{15});
  const auto got = matrix_test::ingredients();
  EXPECT_NE(
      std::find(got.begin(), got.end(), IngredientTuple{1, 2004, "TRES x", "K", 1, 1, 90, 1.5}),
      got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), IngredientTuple{1, 2005, "", "K", 1, 1, 0, 0}),
            got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), IngredientTuple{1, 2006, " x", "K", 1, 1, 0, 0}),
            got.end());
}

// storeValue updates or inserts. A missing nutrient refuses every value for it but warns only the
// first time. addValue only inserts and refuses a value that exists.
TEST_F(MatrixImportTest, StoresValuesOnlyForNutrientsThatExist) {
  MatrixImport m = import();
  ASSERT_TRUE(m.begin());
  EXPECT_TRUE(m.storeValue(3, 1, 21.5));  // updates
  EXPECT_TRUE(m.storeValue(3, 2, 4));     // inserts
  EXPECT_FALSE(m.storeValue(3, 5, 1));    // no nutrient 5: warned once
  EXPECT_FALSE(m.storeValue(9, 5, 1));
  EXPECT_TRUE(m.addValue(9, 2, 0.75));
  EXPECT_FALSE(m.addValue(9, 2, 0.5));  // already there
  ASSERT_TRUE(m.end());
  EXPECT_EQ(messageIds(), std::vector<int>{15});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nutrient 5"), std::string::npos) << warnings[0];
  const std::vector<ValueTuple> expected = {{1, 3, 1, 21.5}, {1, 3, 2, 4}, {1, 9, 2, 0.75}};
  EXPECT_EQ(matrix_test::values(), expected);
}

// The tables' own messages name fields and keys ("ING:TIPO", "NUT:KNOMBRE"); the import adds the
// cell and the codes they are about, and ends with one line of counts.
TEST_F(MatrixImportTest, MessagesNameTheCellAndCodesAndTheImportIsSummedUp) {
  // at() sets the text that later table messages carry as their procedure and that prefixes
  // warnings.
  MatrixImport m = import();
  ASSERT_TRUE(m.begin());
  m.at("cell C2, ingredient 4");
  EXPECT_FALSE(m.storeIngredient(4, "Tipo cero", 3));  // type 0: refused
  m.at("cell B14, nutrient 10");
  m.nameNutrient(10, "Proteina");  // the name is taken
  m.at("cell D2, ingredient 9");
  EXPECT_TRUE(m.storeIngredient(9, "Nuevo", 0.125));
  m.at("cell D5, ingredient 3, nutrient 1");
  EXPECT_TRUE(m.storeValue(3, 1, 21.5));
  m.at("cell D9, ingredient 3, nutrient 5");
  EXPECT_FALSE(m.storeValue(3, 5, 1));
  // The summary's 4 refusals are ingredient 4, nutrient 10's name, the value for nutrient 5, and
  // this leftOut call; ingredient 9 is the one addition and value (3, 1) the one change.
  m.leftOut();
  ASSERT_TRUE(m.end());

  ASSERT_EQ(messageIds(), (std::vector<int>{17, 15}));
  EXPECT_EQ(sink->messages()[0].procedure, "cell C2, ingredient 4");
  EXPECT_NE(sink->messages()[0].text.find("ING:TIPO"), std::string::npos);
  EXPECT_EQ(sink->messages()[1].procedure, "cell B14, nutrient 10");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "cell D9, ingredient 3, nutrient 5: there is no nutrient 5: its values "
            "were not imported.");
  EXPECT_EQ(m.summary(), "Records added: 1, changed: 1, refused: 4.");
  // Nothing is named once the import is over.
  EXPECT_EQ(classlib::globalErrors().procedureName(), "");
}

}  // namespace
}  // namespace reports::data
