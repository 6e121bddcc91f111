// The solution workbook over random table contents: odd numbers (NaN, infinities, huge and
// negative codes), names of any bytes (quotes, "=", "@", control bytes). No crash, and the
// workbook can always be written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

// Seeded so that each seed rebuilds the same data set. Every draw goes through between(), so the
// order of calls alone fixes the contents.
class Random {
 public:
  explicit Random(unsigned seed) : gen_(seed) {}
  // Both ends are included. A fresh distribution is made on each call from the one shared engine.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  // Gives codes from -3 to 6, negatives included.
  std::int16_t code() { return static_cast<std::int16_t>(between(-3, 6)); }
  // Picks one of eight cases. Draws 4 to 7 all fall to the default, so half the numbers are
  // positive fractions up to 100000/13 ≈ 7692.3. Case 3 gives values from 0 down to -100/7 ≈
  // -14.29.
  double number() {
    switch (between(0, 7)) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        // Half the time this is positive infinity, otherwise a finite value near the bottom of the
        // double range.
        return between(0, 1) ? std::numeric_limits<double>::infinity() : -1e308;
      case 2:
        return 0;
      case 3:
        return -between(0, 100) / 7.0;
      default:
        return between(0, 100000) / 13.0;
    }
  }
  // Gives a length of 0 to 30, so empty names occur. Each byte comes from the odd set one time in
  // four, otherwise from printable ASCII 32..126.
  std::string name() {
    // Mixes quote, formula and markup characters with control bytes, high-bit bytes and a blank.
    static const std::string odd = "\"'=@&<>\x01\x7F\xE1\xFF ";
    std::string s;
    for (int i = between(0, 30); i > 0; --i) {
      s += between(0, 3) == 0 ? odd[between(0, int(odd.size()) - 1)]
                              : static_cast<char>(between(32, 126));
    }
    return s;
  }

 private:
  std::mt19937 gen_;
};

// Builds one complex with code 1. Ingredient and nutrient codes run from -3 to 6 and are kept
// independently, so formula lines may name codes that were never written.
demo::DataSet randomData(Random& r) {
  demo::DataSet d;
  d.complexes = {{1, r.name(), r.name(), 1000}};
  for (std::int16_t i = -3; i <= 6; ++i) {
    // A nonzero draw from 0..3 keeps three ingredients in four.
    if (r.between(0, 3)) {
      d.ingredients.push_back({1, i, r.name(), r.number(), 1, r.between(0, 3) != 0, r.number()});
    }
    // Keeps two nutrients in three.
    if (r.between(0, 2)) d.nutrients.push_back({i, r.name(), r.name()});
  }
  for (std::int16_t f = 1; f <= 3; ++f) {
    demo::Formula formula;
    formula.complex = 1;
    formula.code = f;
    formula.name = r.name();
    // The batch spans the whole int16 range, negatives included.
    formula.batch = static_cast<std::int16_t>(r.between(-32768, 32767));
    // One draw sets all three flags together: all true four times in five, otherwise all false.
    formula.selected = formula.feasible = formula.active = r.between(0, 4) != 0;
    d.formulas.push_back(formula);
    for (std::int16_t i = -3; i <= 6; ++i) {
      // Skips one line in three, so a formula may end up with no ingredient lines at all.
      if (!r.between(0, 2)) continue;
      demo::FormulaIngredient l;
      l.complex = 1;
      l.formula = f;
      l.ingredient = i;
      l.solucion = r.number();
      l.precio = r.number();
      l.activo = r.between(0, 5) != 0;
      l.minSens = r.number();
      l.maxSens = r.number();
      l.ahorroMax = r.number();
      // The order text is empty three times in four.
      l.ordens = r.between(0, 3) ? "" : r.name();
      d.formulaIngredients.push_back(l);
    }
    // Steps through -3, -1, 1, 3, 5, 7. Code 7 lies outside the nutrient codes drawn above.
    for (std::int16_t n = -3; n <= 8; n += 2) {
      if (r.between(0, 1)) {
        d.formulaNutrients.push_back({1, f, n, r.number(), 0, 0, r.number()});
      }
    }
  }
  return d;
}

TEST(RandomDataTest, SolutionWorkbookSurvivesAnyTableContents) {
  // Runs 25 independent rounds, each with its own folder, tables, server and objects.
  for (unsigned seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    classlib_test::TempFolder folder;
    Random r(seed);
    std::string error;
    // A value a field cannot hold is left as it was; the rest of the record is stored.
    ASSERT_TRUE(demo::writeTables(randomData(r), error)) << error;
    tables::dctInit();
    sheet::registerExcelServer();
    int window = 0;
    office::MSEXCELCLASS excel;
    // The window address given here is the same one released below.
    excel.INIT(&window, 2, 1, 1, 1);
    data::ReportGlobals globals;
    globals.selectComplejo = 1;
    // The options are drawn after the data from the same generator, so a seed fixes both.
    for (auto& option : globals.parSol) option = static_cast<std::uint8_t>(r.between(0, 1));
    // There is no display callback, and the report number is 1.
    Context context{excel, globals, nullptr, 1, data::reportTables, "velm.ini"};
    // Only completion matters here. The written workbook is checked next.
    EXCEL1(context);
    std::ostringstream log;
    EXPECT_TRUE(ole::persistAllServers(log)) << log.str();
    // Takes things down in reverse order of setup, so the next seed starts from nothing.
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
  }
}

}  // namespace
}  // namespace reports::excel
