// The listing documents' calls against the word-processor server in this process: the font
// changes around each heading line, the entries sent one by one with their trailing blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"
#include "platform/text/cp1252.h"
#include "reports/catalogue.h"
#include "reports/word/listing_lines.h"
#include "reports/word/routines.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tools/data_set.h"

namespace reports::word {
namespace {

using text::ansi;
using text::fixed;
using Calls = std::vector<std::string>;

// Renders a TypeText call the way the transcript describes it. Each quote in the text is doubled,
// so a name such as Maíz "duro" appears as Maíz ""duro"", and the answer after "->" is empty.
std::string typed(const std::string& s) {
  std::string quoted;
  for (char c : s) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return "read Selection.TypeText(\"" + quoted + "\") -> ";
}

// These font writes come before every heading line: size first, then bold.
const Calls kHeadingFont = {"write Selection.Font.Size := 10", "write Selection.Font.Bold := 1"};
// These come after the heading line and before its entries: underline off, bold off, then size 7.
const Calls kEntryFont = {"write Selection.Font.Underline := 0", "write Selection.Font.Bold := 0",
                          "write Selection.Font.Size := 7"};

// Complex 1: ingredient 1 tagged with nutrients 1, 2, 3 and 99 (missing); ingredient 2 tagged
// without nutrients.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  // The quotes inside the first name exercise the doubling in typed(). The CR LF in the second
  // name must not break its heading line.
  d.ingredients = {{1, 1, ansi("Maíz \"duro\""), 88, 1, true, 0.25},
                   {1, 2, "Soja\r\nfina", 88, 4, true, 1.5}};
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, "Energia", "Mcal"}, {3, "Calcio", "%"}};
  // Ingredient 1's value for nutrient 3 is 0, and nutrient 99 has no row in the nutrients table.
  d.matrix = {{1, 1, 1, 18.5}, {1, 1, 2, 3.25}, {1, 1, 3, 0}, {1, 1, 99, 7}};
  d.tags = {{1, 1}, {1, 2}};
  return d;
}

class ListingDocumentTest : public ::testing::Test {
 protected:
  // The tables are written before dctInit, and the server is registered before INIT. The
  // transcript is cleared last, so it holds only what the routine sends.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
    tables::dctInit();
    doc::registerWordServer();
    // Paired with unlockThread, which TearDown runs first.
    ole::lockThread();
    word.INIT(&window, 2, 1, 1, 1);
    ole::oleControl(&window, 2).clearTranscript();
    globals.selectComplejo = 1;
    globals.auxComplejo = fixed("Norte", 25);
    globals.auxEmpresa = fixed("Agro", 25);
  }
  void TearDown() override {
    ole::unlockThread();
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
  }
  // The calls from the company line on, and whether the routine refreshed the window.
  Calls run(std::uint8_t informe) {
    const Routine routine = wordRoutine(informe);
    EXPECT_NE(routine, nullptr) << int(informe);
    if (!routine) return {};
    // The title comes from the Word entry in the catalogue for the same number.
    const CatalogueEntry* entry = findReport(Side::word, informe);
    Context context{word,    globals,      [this] { ++displays; }, 81000,
                    informe, entry->title, data::reportTables,     "velm.ini"};
    routine(context);
    const Calls all = ole::describe(ole::oleControl(&window, 2).transcript());
    // Everything before the company line is dropped, so document and page setup calls are not part
    // of what is compared.
    const auto from = std::find_if(all.begin(), all.end(), [](const std::string& s) {
      return s.starts_with("read Selection.TypeText(\"Empresa: ");
    });
    Calls out(from, all.end());
    // The cursor's move answers with the document's length, which is not what is tested here.
    if (!out.empty() && out.back().starts_with("read Selection.HomeKey(6) -> ")) {
      out.back() = "read Selection.HomeKey(6)";
    }
    return out;
  }

  classlib_test::TempFolder folder;
  int window = 0;
  office::MSWORDCLASS word;
  data::ReportGlobals globals;
  int displays = 0;
};

// Report 23 sends nutrient entries two per line: "\r" follows every second entry and "\r\r" closes
// the section. Ingredient 2 has no tagged nutrients, so only its heading, fonts and the closing
// "\r\r" are sent.
TEST_F(ListingDocumentTest, IngredientNutrientDocumentSendsEntriesOneByOne) {
  // Builds the entry from the stored forms: name 25 wide and unit 5 wide.
  const auto entry = [](int code, const std::string& name, const char* unit, double value) {
    return typed(nutrientEntry({std::int16_t(code), fixed(name, 25), fixed(unit, 5), value}));
  };
  Calls expected = {typed("Empresa: " + fixed("Agro", 25) + "\r\r")};
  expected.insert(expected.end(), kHeadingFont.begin(), kHeadingFont.end());
  // The heading shows the ingredient's price, so 0.25 appears as "$0.250".
  expected.push_back(typed("1 " + fixed(ansi("Maíz \"duro\""), 25) + "     $0.250\r"));
  expected.insert(expected.end(), kEntryFont.begin(), kEntryFont.end());
  for (const std::string& s :
       {entry(1, ansi("Proteína"), "%", 18.5), entry(2, "Energia", "Mcal", 3.25), typed("\r"),
        entry(3, "Calcio", "%", 0), entry(99, "", "", 7), typed("\r\r")}) {
    expected.push_back(s);
  }
  expected.insert(expected.end(), kHeadingFont.begin(), kHeadingFont.end());
  // The stored line end of the name is a blank: the heading stays one line.
  expected.push_back(typed("2 " + fixed("Soja  fina", 25) + "     $1.500\r"));
  expected.insert(expected.end(), kEntryFont.begin(), kEntryFont.end());
  expected.push_back(typed("\r\r"));
  expected.push_back("read Selection.HomeKey(6)");
  EXPECT_EQ(run(23), expected);
  // This report never calls the display callback.
  EXPECT_EQ(displays, 0);
}

// The nutrient is taken from the "selectnut" key written for report 27. Only ingredient 1 has a
// value for nutrient 2 (3.25), so there is one entry, closed by "\r\r".
TEST_F(ListingDocumentTest, NutrientSourcesDocumentForTheChosenNutrient) {
  std::string error;
  ASSERT_TRUE(demo::writeVelmIni(".", 27, {{"selectnut", "2"}}, error)) << error;
  Calls expected = {typed("Empresa: " + fixed("Agro", 25) + "\r\r")};
  expected.insert(expected.end(), kHeadingFont.begin(), kHeadingFont.end());
  // The unit is carried 5 wide, so "Mcal" becomes "Mcal " before the line end.
  expected.push_back(typed("2 " + fixed("Energia", 25) + " Mcal \r"));
  expected.insert(expected.end(), kEntryFont.begin(), kEntryFont.end());
  expected.push_back(typed(ingredientEntry({1, fixed(ansi("Maíz \"duro\""), 25), 3.25})));
  expected.push_back(typed("\r\r"));
  expected.push_back("read Selection.HomeKey(6)");
  EXPECT_EQ(run(27), expected);
  EXPECT_EQ(displays, 0);
}

// Report 34 underlines only the column heading and turns bold off before the rows. Each row goes
// out in three TypeText calls (start, unit, end plus "\r") rather than as one line.
TEST_F(ListingDocumentTest, IngredientCostDocumentLinesInThreeSends) {
  std::string error;
  // Only ingredient 1 gets a label. Ingredient 2's row expects an empty one, which lays out as 15
  // blanks.
  ASSERT_TRUE(demo::writeVelmIni(".", 34, {{"tipoing1", "Cereales y granos enteros"}}, error));
  data::IngredientCost first;
  first.code = 1;
  first.name = fixed(ansi("Maíz \"duro\""), 25);
  first.label = "Cereales y granos enteros";
  first.kilos = true;
  first.precio = 0.25;
  data::IngredientCost second;
  second.code = 2;
  // The CR LF stored in the name shows as two blanks.
  second.name = fixed("Soja  fina", 25);
  second.label = "";
  second.kilos = true;
  second.precio = 1.5;
  Calls expected = {typed("Empresa: " + fixed("Agro", 25) + "\r\r"),
                    "write Selection.Font.Size := 10",
                    "write Selection.Font.Bold := 1",
                    "write Selection.Font.Underline := 1",
                    typed(costHeading() + "\r"),
                    "write Selection.Font.Underline := 0",
                    "write Selection.Font.Bold := 0"};
  for (const data::IngredientCost& row : {first, second}) {
    expected.push_back(typed(costRowStart(row)));
    expected.push_back(typed(std::string(costUnit(row))));
    expected.push_back(typed(costRowEnd(row) + "\r"));
  }
  expected.push_back("read Selection.HomeKey(6)");
  EXPECT_EQ(run(34), expected);
  // Unlike the other two listings, this one calls the display callback exactly once.
  EXPECT_EQ(displays, 1);
}

}  // namespace
}  // namespace reports::word
