/*
 * Tests four loaders that read OUTPUT (usage change, ration costing, grouped solutions and
 * weighted cost) against records whose REAL fields each hold a distinct number. The suite fixture
 * writes INGREDIENTES and NUTRIENTES once into a per-process temporary folder and makes it the
 * current folder. Each test then replaces OUTPUT through output(), which closes the old managers
 * before rewriting the file and opens new ones, and out() assembles the table set the loaders
 * take. Records are stored out of key order, and several tests add keys below the read range to
 * show they are dropped.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "platform/text/cp1252.h"
#include "reports/data/grouped_solutions.h"
#include "reports/data/ration_costing.h"
#include "reports/data/usage_change.h"
#include "reports/data/weighted_cost.h"
#include "tables/layouts.h"
#include "tools/data_set.h"

namespace reports::data {
namespace {

// Pads on the right to the given width, matching the fixed-width names the loaders return.
std::string padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

// An OUTPUT record with its key fields, a name and REAL1 to REAL12 numbered from `base`.
demo::OutputRecord rec(std::int16_t kind, std::int16_t code, std::int16_t third = 0,
                       const std::string& name = "", double base = 0) {
  demo::OutputRecord r;
  r.shorts = {kind, code, third, 0};
  r.strings[0] = name;
  // For example, base 100 gives REAL1 = 101 and REAL7 = 107, so each expected figure shows which
  // REAL a loader field was copied from.
  for (std::size_t i = 0; i < r.reals.size(); ++i) r.reals[i] = base + static_cast<double>(i + 1);
  return r;
}

class OutputLoaderTest : public ::testing::Test {
 protected:
  // One folder with INGREDIENTES and NUTRIENTES for the whole suite; each test writes its own
  // OUTPUT (and velm.ini).
  static void SetUpTestSuite() {
    // The process id keeps separate runs out of each other's folder, and any leftover folder is
    // removed first.
    dir_ = std::filesystem::temp_directory_path() / ("output_loader_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    // writeTables takes no folder, so the tables land in the current one, which TearDownTestSuite
    // restores.
    std::filesystem::current_path(dir_);
    demo::DataSet d;
    d.complexes = {{1, "Uno", "Empresa", 1000}, {2, "Dos", "Empresa", 1000}};
    // Ingredient 4 exists in both complexes under different names, which the grouped-solutions
    // test uses to check the complex lookup.
    d.ingredients = {{1, 4, "Maiz", 88, 1, true, 0.1}, {2, 4, "Maiz del dos", 88, 1, true, 0.1}};
    d.nutrients = {{1, "Proteina", "%"}};
    std::string error;
    if (!demo::writeTables(d, error)) std::cerr << error << "\n";
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  // Each test starts without velm.ini unless it writes one.
  void SetUp() override { std::filesystem::remove(dir_ / "velm.ini"); }
  void TearDown() override { tables_.reset(); }

  // Replaces OUTPUT; the access objects start afresh over the new file.
  void output(const std::vector<demo::OutputRecord>& records) {
    // Resetting first kills the managers opened on the old file before writeOutput replaces it.
    tables_.reset();
    std::string error;
    ASSERT_TRUE(demo::writeOutput(records, error)) << error;
    tables_ = std::make_unique<Tables>();
  }
  // OUTPUT, INGREDIENTES and NUTRIENTES; the loaders read no other table.
  ReportTables out() {
    // Index 0 is OUTPUT, 1 is INGREDIENTES and 2 is NUTRIENTES, as in Tables::files, and the
    // trailing {} default-initializes the last member.
    auto& m = tables_->managers;
    // OUTPUT's object stands in for the tables the loaders never touch.
    return {FormulasTable(m[0]),     ForIngTable(m[0]),
            IngredientesTable(m[1]), ForNutTable(m[0]),
            NutrientesTable(m[2]),   IngNutTable(m[0]),
            TagIngTable(m[0]),       OutputTable(m[0]),
            ComplejosTable(m[0]),    {}};
  }
  std::string ini() { return (dir_ / "velm.ini").string(); }

  struct Tables {
    Tables() {
      for (std::size_t i = 0; i < files.size(); ++i) {
        managers[i].init(files[i], classlib::globalErrors());
      }
    }
    ~Tables() {
      // Killing each manager here means resetting tables_ closes every file.
      for (auto& m : managers) m.kill();
    }
    std::array<files::TableFile, 3> files{files::TableFile(tables::outputLayout()),
                                          files::TableFile(tables::ingredientesLayout()),
                                          files::TableFile(tables::nutrientesLayout())};
    std::array<classlib::FileManager, 3> managers;
  };

  static inline std::filesystem::path dir_, previous_;
  std::unique_ptr<Tables> tables_;
};

// ---- usage change ----

TEST_F(OutputLoaderTest, UsageChangeTakesEachKindInCodeOrder) {
  // The ration key is code 5 with third field 0. longs[0] holds the date, and the first character
  // of strings[1] becomes the version.
  demo::OutputRecord ration = rec(1, 5, 0, "Engorde");
  ration.longs[0] = 80000;
  ration.strings[1] = "B2";
  // Kind 1 holds rations and kinds 2 to 7 hold ingredient types 1 to 6. Kinds 0, -1 and 8, and
  // ration code -1, appear in no result.
  output({ration, rec(1, 2, 1, "Dos bis"), rec(1, 2, 0, "Dos"), rec(1, -1, 0, "before range"),
          rec(2, 3, 0, "Maiz", 100), rec(4, 1), rec(7, 9), rec(7, 8), rec(8, 1), rec(0, 4),
          rec(-1, 2), rec(0, 0, 0, "no key")});
  std::string error;
  ASSERT_TRUE(demo::writeVelmIni(dir_.string(), 9,
                                 {{"tipoing1", "Forrajes"}, {"tipoing6", "Minerales"}}, error));

  const UsageChange u = loadUsageChange(out(), ini());
  std::vector<std::string> rations;
  for (const UsageRation& r : u.rations) rations.push_back(r.name);
  // Rations come ordered by code and then third field, (2,0), (2,1), (5,0), with each name padded
  // to 35.
  EXPECT_EQ(rations, (std::vector<std::string>{padded("Dos", 35), padded("Dos bis", 35),
                                               padded("Engorde", 35)}));
  const UsageRation& r = u.rations[2];
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(r.date, 80000);
  EXPECT_EQ(r.version, "B");
  EXPECT_EQ(u.rations[0].version, " ");
  // Costs now and before come from REAL1 and REAL3, and production now and before from REAL2 and
  // REAL4. An empty strings[1] gives a one-blank version.
  EXPECT_DOUBLE_EQ(r.costNow, 1);
  EXPECT_DOUBLE_EQ(r.costBefore, 3);
  EXPECT_DOUBLE_EQ(r.prodNow, 2);
  EXPECT_DOUBLE_EQ(r.prodBefore, 4);

  struct Type {
    int type;
    std::string label;
    std::vector<int> codes;
  };
  // Type n comes from kind n + 1, so kind 4 code 1 lands in type 3 and the two kind 7 codes sort
  // into type 6 as 8, 9. Only tipoing1 and tipoing6 were written, so the other labels are empty.
  const Type types[] = {{1, "Forrajes", {3}}, {2, "", {}}, {3, "", {1}},
                        {4, "", {}},          {5, "", {}}, {6, "Minerales", {8, 9}}};
  for (const Type& t : types) {
    SCOPED_TRACE(t.type);
    const UsageTypeBlock& b = u.types[static_cast<std::size_t>(t.type - 1)];
    EXPECT_EQ(b.type, t.type);
    EXPECT_EQ(b.label, t.label);
    std::vector<int> codes;
    for (const UsageIngredient& i : b.rows) codes.push_back(i.code);
    EXPECT_EQ(codes, t.codes);
  }
  const UsageIngredient& maiz = u.types[0].rows.at(0);
  // Ingredient 3 has no INGREDIENTES row, so the name here is the record's own strings[0].
  EXPECT_EQ(maiz.name, padded("Maiz", 35));
  // With base 100, use now is REAL1 = 101, use before is REAL3 = 103, and the change is 101 - 103
  // = -2. Costs follow the same pattern from REAL2 and REAL4, and prices come from REAL6 and
  // REAL7.
  EXPECT_DOUBLE_EQ(maiz.useNow, 101);
  EXPECT_DOUBLE_EQ(maiz.useBefore, 103);
  EXPECT_DOUBLE_EQ(maiz.useChange, -2);
  EXPECT_DOUBLE_EQ(maiz.costNow, 102);
  EXPECT_DOUBLE_EQ(maiz.costBefore, 104);
  EXPECT_DOUBLE_EQ(maiz.costChange, -2);
  EXPECT_DOUBLE_EQ(maiz.priceNow, 106);
  EXPECT_DOUBLE_EQ(maiz.priceBefore, 107);
}

TEST_F(OutputLoaderTest, UsageChangeOfAnEmptyTableStillHasSixLabelledTypes) {
  output({});
  const UsageChange u = loadUsageChange(out(), ini());  // no INI file at all
  EXPECT_TRUE(u.rations.empty());
  // The six type blocks exist and are numbered 1 to 6 even with no records.
  for (int t = 1; t <= 6; ++t) {
    EXPECT_EQ(u.types[static_cast<std::size_t>(t - 1)].type, t);
    EXPECT_EQ(u.types[static_cast<std::size_t>(t - 1)].label, "");
    EXPECT_TRUE(u.types[static_cast<std::size_t>(t - 1)].rows.empty());
  }
}

// ---- ration costing ----

TEST_F(OutputLoaderTest, RationCostingByDateThenRationFromTheStartingKey) {
  const auto version = [](std::int32_t date, std::int16_t ration, const std::string& name) {
    // The first short is the ration and longs[0] the date, so the key read is date then ration,
    // and longs[1] is the production.
    demo::OutputRecord r = rec(ration, 0, 0, name);
    r.longs = {date, 1500, 0};
    r.strings[1] = "C7";
    return r;
  };
  output({version(10, 2, "b"), version(10, 1, "a"), version(9, 5, "first"),
          version(10, 1, "a again"), version(-1, 3, "negative date"),
          version(0, -3, "negative ration"), version(0, 0, "no key"), version(0, 4, "zero date"),
          version(2, 6, "date below 4")});
  const std::vector<RationVersion> rows = loadRationCosting(out());
  std::vector<std::string> names;
  for (const RationVersion& v : rows) names.emplace_back(text::clip(v.name));
  // Results are ordered by date and then ration: (0,4), (2,6), (9,5), (10,1) twice in stored
  // order, then (10,2). Negative dates, negative rations and the key (0,0) are left out.
  EXPECT_EQ(names,
            (std::vector<std::string>{"zero date", "date below 4", "first", "a", "a again", "b"}));
  const RationVersion& first = rows[2];
  EXPECT_EQ(first.date, 9);
  EXPECT_EQ(first.ration, 5);
  EXPECT_EQ(first.version, "C");
  EXPECT_EQ(first.name.size(), 35u);
  EXPECT_EQ(first.production, 1500);
  // Historic cost is REAL1 and replacement cost is REAL2, and the version is the first character
  // of C7.
  EXPECT_DOUBLE_EQ(first.historicCost, 1);
  EXPECT_DOUBLE_EQ(first.replacementCost, 2);

  output({});
  EXPECT_TRUE(loadRationCosting(out()).empty());
}

// ---- grouped solutions ----

demo::OutputRecord named(std::int16_t kind, std::int16_t code, const std::string& prefix,
                         double base) {
  demo::OutputRecord r = rec(kind, code, 0, "", base);
  // Each string slot gets the prefix plus its 1-based index, so a name shows which record and slot
  // it came from.
  for (std::size_t i = 0; i < r.strings.size(); ++i) r.strings[i] = prefix + std::to_string(i + 1);
  return r;
}

TEST_F(OutputLoaderTest, GroupedSolutionsNamesCostsAndTotals) {
  // Stored out of key order: the key order decides first, last and the costs.
  output({named(1, 7, "I7-", 20), named(3, 1, "Last", 0), named(2, 99, "N99-", 40),
          named(1, 4, "I4-", 10), named(2, 1, "N1-", 30), named(0, 2, "First", 0),
          named(0, 0, "NoKey", 0), named(-1, 5, "Before", 0)});
  const GroupedSolutions g = loadGroupedSolutions(out(), 1);
  // The first names come from the lowest kept key, (0,2), skipping (0,0) and (-1,5). Slots 1 to 3
  // are 35 wide and slots 4 and 5 are 60 wide.
  EXPECT_EQ(g.firstNames,
            (RationNames{padded("First1", 35), padded("First2", 35), padded("First3", 35),
                         padded("First4", 60), padded("First5", 60)}));
  EXPECT_EQ(g.lastNames[0], padded("Last1", 35));
  EXPECT_EQ(g.lastNames[4], padded("Last5", 60));

  ASSERT_EQ(g.ingredients.size(), 2u);
  EXPECT_EQ(g.ingredients[0].code, 4);
  EXPECT_EQ(g.ingredients[0].name, padded("Maiz", 25));
  EXPECT_EQ(g.ingredients[1].code, 7);
  EXPECT_EQ(g.ingredients[1].name, std::string(25, ' '));  // not in INGREDIENTES
  // Ingredient 4 with base 10 gives REAL1 to REAL5 = 11..15 and an average of REAL6 = 16.
  EXPECT_EQ(g.ingredients[0].values, (std::array<double, 5>{11, 12, 13, 14, 15}));
  EXPECT_DOUBLE_EQ(g.ingredients[0].average, 16);
  // Totals add the five values of both ingredients, from 11 + 21 = 32 through 15 + 25 = 40. Costs
  // are REAL7 to REAL11 of ingredient 7 (base 20), the last ingredient by code.
  EXPECT_EQ(g.totals, (std::array<double, 5>{32, 34, 36, 38, 40}));
  EXPECT_EQ(g.costs, (std::array<double, 5>{27, 28, 29, 30, 31}));  // of ingredient 7

  ASSERT_EQ(g.nutrients.size(), 2u);
  EXPECT_EQ(g.nutrients[0].code, 1);
  EXPECT_EQ(g.nutrients[0].name, padded("Proteina", 25));
  EXPECT_EQ(g.nutrients[1].name, std::string(25, ' '));
  // Nutrient 99 has no NUTRIENTES row, so its name is blank, and its average is REAL6 with base
  // 40.
  EXPECT_DOUBLE_EQ(g.nutrients[1].average, 46);

  // The names are looked up in the complex asked for.
  EXPECT_EQ(loadGroupedSolutions(out(), 2).ingredients[0].name, padded("Maiz del dos", 25));
}

TEST_F(OutputLoaderTest, GroupedSolutionsOfAnEmptyTableAreBlank) {
  output({});
  const GroupedSolutions g = loadGroupedSolutions(out(), 1);
  const RationNames blank{std::string(35, ' '), std::string(35, ' '), std::string(35, ' '),
                          std::string(60, ' '), std::string(60, ' ')};
  EXPECT_EQ(g.firstNames, blank);
  EXPECT_EQ(g.lastNames, blank);
  EXPECT_TRUE(g.ingredients.empty());
  EXPECT_TRUE(g.nutrients.empty());
  EXPECT_EQ(g.costs, (std::array<double, 5>{}));
  EXPECT_EQ(g.totals, (std::array<double, 5>{}));
}

// ---- weighted cost ----

TEST_F(OutputLoaderTest, WeightedCostBlocksTotalsAndQuotient) {
  // A ration record (kind 1): longs[0] is the batch in kg, REAL1 is tonnes and REAL2 is cost per
  // tonne.
  const auto ration = [](std::int16_t code, double tonnes, double costTn) {
    demo::OutputRecord r = rec(1, code, 0, "R" + std::to_string(code));
    r.longs[0] = 2000;
    r.reals[0] = tonnes;
    r.reals[1] = costTn;
    return r;
  };
  // An ingredient record (kind 2): REAL1 is tonnes and REAL3 is cost, while REAL4 to REAL6 keep
  // rec's 4, 5, 6.
  const auto ingredient = [](std::int16_t code, double tonnes, double cost) {
    demo::OutputRecord r = rec(2, code, 0, "I" + std::to_string(code));
    r.reals[0] = tonnes;
    r.reals[2] = cost;
    return r;
  };
  output({ingredient(3, 70, 15000), ration(2, 60, 200), rec(3, 1), ingredient(1, 30, 6000),
          rec(0, 1), ration(1, 40, 250)});
  const WeightedCost w = loadWeightedCost(out());
  ASSERT_EQ(w.rations.size(), 2u);
  EXPECT_EQ(w.rations[0].code, 1);
  EXPECT_EQ(w.rations[0].kgBatch, 2000);
  // Total cost is tonnes × cost per tonne: 40 × 250 = 10000 and 60 × 200 = 12000.
  EXPECT_DOUBLE_EQ(w.rations[0].totalCost, 10000);
  EXPECT_DOUBLE_EQ(w.rations[1].totalCost, 12000);
  EXPECT_DOUBLE_EQ(w.rationTonnes, 100);
  EXPECT_DOUBLE_EQ(w.rationCost, 22000);
  ASSERT_EQ(w.ingredients.size(), 2u);
  const WeightedIngredient& i = w.ingredients[0];
  EXPECT_EQ(i.code, 1);
  EXPECT_EQ(i.name, padded("I1", 35));
  EXPECT_DOUBLE_EQ(i.priceKg, 4);
  EXPECT_DOUBLE_EQ(i.mixPercent, 5);
  EXPECT_DOUBLE_EQ(i.costPercent, 6);
  EXPECT_DOUBLE_EQ(w.ingredientTonnes, 100);
  EXPECT_DOUBLE_EQ(w.ingredientCost, 21000);
  ASSERT_TRUE(w.weighted.has_value());
  // The quotient is ingredient cost over ingredient tonnes: 21000 / 100 = 210.
  EXPECT_DOUBLE_EQ(*w.weighted, 210);
}

TEST_F(OutputLoaderTest, WeightedCostHasNoQuotientWithoutTonnes) {
  const auto zero = [] {
    demo::OutputRecord r = rec(2, 1);
    r.reals[0] = 0;
    return r;
  };
  // An empty table and a single ingredient with zero tonnes both leave the quotient unset, while
  // the zero-tonne ingredient is still listed.
  const std::vector<std::vector<demo::OutputRecord>> cases = {{}, {zero()}};
  for (const auto& records : cases) {
    SCOPED_TRACE(records.size());
    output(records);
    const WeightedCost w = loadWeightedCost(out());
    EXPECT_TRUE(w.rations.empty());
    EXPECT_EQ(w.ingredients.size(), records.size());
    EXPECT_DOUBLE_EQ(w.rationTonnes, 0);
    EXPECT_DOUBLE_EQ(w.ingredientTonnes, 0);
    EXPECT_FALSE(w.weighted.has_value());
  }
}

}  // namespace
}  // namespace reports::data
