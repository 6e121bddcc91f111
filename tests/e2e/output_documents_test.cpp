// orvex01 run for the documents of the OUTPUT table (usage change, ration costing, grouped
// solutions, weighted cost) in temporary data folders; every line of each Document1.docx is
// read back by our own unzip-and-parse and by python-docx.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "tests/e2e/docx_read.h"
#include "tests/e2e/output_fixtures.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

namespace fs = std::filesystem;
using text::ansi;
using text::fixed;

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// These are the two header lines every report starts with; fixed sets the complex and company
// names to 25 columns.
const std::string kComplejo = "Complejo: " + fixed(e2e::kOutputComplex, 25);
const std::string kEmpresa = "Empresa: " + fixed(e2e::kOutputCompany, 25);

// produce fills `independent` with python-docx's reading of the document, and format() looks up
// paragraph styles in it. Tests therefore check formats only after produce has returned without a
// fatal failure or a skip.
class OutputDocumentTest : public ::testing::Test {
 protected:
  // Runs the report and checks every paragraph with both readers; python-docx's paragraphs
  // are kept for format checks.
  void produce(int reporte, const std::vector<demo::OutputRecord>& output,
               const std::vector<std::string>& lines,
               const std::vector<std::pair<std::string, std::string>>& ini = {}) {
    // runReport returns "" on success, otherwise the exit status and the program's output, which
    // then appear in this assertion's failure message.
    const std::string failure = e2e::runReport(ORVEX01_PATH, reporte, output, ini);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(fs::exists("Document1.docx"));
    // A second document would mean the report opened more than one.
    EXPECT_FALSE(fs::exists("Document2.docx"));
    expectLines(e2e::paragraphTexts(e2e::readDocxOurselves("Document1.docx")), lines);
    std::string why;
    const auto dump = e2e::readDocxWithPythonDocx("Document1.docx", why);
    // When python-docx cannot be used, this check is expected to end the test. That is why callers
    // check IsSkipped before calling format().
    ORVEX_REQUIRE_READ(dump, why);
    ASSERT_TRUE(why.empty()) << why;
    independent = *dump;
    expectLines(e2e::paragraphTexts(independent.paragraphs), lines);
  }

  // The loop runs to the longer of the two lists and puts "(none)" on the short side. For example,
  // with 3 paragraphs got and 4 wanted, index 3 compares "(none)" with want[3], so every missing
  // or extra paragraph fails at its own index.
  static void expectLines(const std::vector<std::string>& got,
                          const std::vector<std::string>& want) {
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
      EXPECT_EQ(i < got.size() ? got[i] : "(none)", i < want.size() ? want[i] : "(none)")
          << "paragraph " << i;
    }
  }

  // The format of paragraph `i` as python-docx sees it, "" when it is not there.
  std::string format(std::size_t i) const {
    return i < independent.formats.size() ? independent.formats[i] : "";
  }

  e2e::TempFolder folder{"output_documents"};
  e2e::DocxDump independent;
};

// The two strings differ only in their last two fields. They are the body and column-heading
// formats of the 8-point reports.
const std::string kRegular8 = "Courier New|8|0|0";
const std::string kHeading8 = "Courier New|8|1|1";

// ---- usage change ----

TEST_F(OutputDocumentTest, UsageChange) {
  // This column block follows every ingredient-type heading.
  const std::string typeColumns =
      "      Consum.Act.  Consum.Ant.  Diferencia  Costo Act. Costo Ant. Diferencia Precio Act. "
      "Precio Ant.";
  // Rows come out sorted by code. Ration 1 has no calendar date and prints "  /  /"; of the
  // version "B2", only "B" is shown. Each type heading is "Cod. " plus its velm.ini label in 15
  // columns: "Concentrados proteicos" becomes "Concentrados pr", and the type with no label gets
  // 15 blanks. Zero values print as $0 or 0.00. For Harina de soja, use 12345.50 against 12500.00
  // gives -154.50, and cost $12,345 against $13,000 gives -$655. The records of kinds 8, 0 and -1
  // appear nowhere.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      ansi("Cod. Ración                               Fecha-Vers.    Costo Act.  Costo Ant.  "
           "Prod.Act.  Prod.Ant."),
      "   1 " + e2e::longRationName() + "   /  /   - A        $0.00        $0.00          0  " +
          "        0",
      "   3 " + fixed("Iniciador pollos", 35) + " 15/03/24 - B    $1,234.50    $1,100.25     " +
          "12,000     11,500",
      "",
      "Cod. Forrajes       " + typeColumns,
      "   2 " + fixed("Harina de soja", 25) + "    12345.50     12500.00      -154.50    $12,345" +
          "   $13,000      -$655     $0.4125     $0.3900",
      "   5 " + fixed(ansi("Maíz molido"), 25) + "       12.50        10.00         2.50     " +
          "$1,500    $1,200       $300     $0.2000     $0.1800",
      "",
      "Cod. Granos         " + typeColumns,
      "",
      "Cod. " + blanks(15) + typeColumns,
      "   7 " + e2e::longIngredientName().substr(0, 25) + "       10.00        12.50        " +
          "-2.50     $1,200    $1,500      -$300     $1.5000     $1.2500",
      "",
      "Cod. Concentrados pr" + typeColumns,
      "",
      "Cod. Aditivos       " + typeColumns,
      "",
      "Cod. Minerales      " + typeColumns,
      "   9 " + fixed("Sal", 25) + "        0.50         0.50         0.00         $0        " +
          "$0         $0     $0.0000     $0.0000",
      "",
      "",
  };
  // Report 29 also writes the type labels into velm.ini.
  produce(29, e2e::usageChangeOutput(), lines, e2e::usageChangeLabels());
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(format(0), "Courier New|10|1|0");
  EXPECT_EQ(format(3), kHeading8);
  EXPECT_EQ(format(4), kRegular8);
  EXPECT_EQ(format(7), "Courier New|7|1|1");
  EXPECT_EQ(format(8), "Courier New|7|0|0");
}

// ---- ration costing ----

TEST_F(OutputDocumentTest, RationCosting) {
  // Rows sort by date and then by ration code: date 2 (blank date), then January 10, then the two
  // March 15 rows, ration 1 before ration 2. Only the first letter of "C7" and "B1" is printed.
  // The records with date -1, ration -2 or ration 0 are not shown.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      ansi(" Fecha   V. Cód. Ración                               Producción   Costo Histórico   "
           "Costo Reposición"),
      "  /  /   B     7 " + fixed("X", 35) + "          0           $0.00              $0.00",
      "10/01/24 B     5 " + fixed("Cinco", 35) + "        500          $10.00             $11.00",
      "15/03/24 A     1 " + e2e::longRationName() + "  1,234,567           $0.00         " +
          "$98,765.43",
      "15/03/24 C     2 " + fixed(ansi("Ración dos"), 35) + "     15,000       $1,234.50       " +
          "   $1,300.00",
      "",
  };
  produce(30, e2e::rationCostingOutput(), lines);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(format(3), kHeading8);
  EXPECT_EQ(format(4), kRegular8);
}

// ---- grouped solutions ----

std::string namesLine(const std::vector<std::string>& names) {
  // Each name is right-aligned in 14 columns after one separating space, so each column is 15
  // wide. "Pollitos" (8 characters) gets 6 blanks. Callers pass names of at most 14 characters.
  std::string s = fixed(ansi("Cód. Nombre"), 32);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) s += ' ';
    s += blanks(14 - names[i].size()) + names[i];
  }
  return s;
}

const std::string kIngredientTitle = "   Ingredientes                          Raciones";
const std::string kNutrientTitle = "   Nutrientes                            Raciones";

TEST_F(OutputDocumentTest, GroupedSolutions) {
  // A zero value prints as a blank column of this width.
  const std::string none = blanks(15);
  // Ingredient rows sort by code, so 4 comes before 7. Totales adds each column: 60 + 40 = 100.000
  // in the first, and the all-zero third column stays blank. Ration names come from the kind-0
  // record cut to 14 characters. Nutrient section names come from the kind-9 record, where ""
  // leaves its column blank. The records with kind -1, or with kind 0 and code 0, are not shown.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      kIngredientTitle,
      namesLine({ansi("Ración de poll"), "Pollitos", "Ponedoras", ansi("Recría"), "Engorde final"}),
      "   4 " + fixed(ansi("Maíz"), 25) + "          60.000         10.500" + none +
          "         25.000      1,234.500",
      "   7 " + blanks(25) + "          40.000" + none + none + none + none,
      fixed("   Totales", 31) + "        100.000         10.500" + none +
          "         25.000      1,234.500",
      "",
      fixed("   Costos", 31) + "        $110.50        $210.00" + none +
          "        $410.00        $510.00",
      "",
      kNutrientTitle,
      namesLine({"Ultima", "", "Tercera", "Cuarta", "Quinta"}),
      "   1 " + fixed(ansi("Proteína bruta"), 25) + "         18.2500        20.0000" + none +
          none + none,
      "  99 " + blanks(25) + "          1.0000         2.0000         3.0000         4.0000" +
          "         5.0000",
      "",
  };
  produce(31, e2e::groupedSolutionsOutput(), lines);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(format(3), "Courier New|11|1|0");
  EXPECT_EQ(format(4), kHeading8);
  EXPECT_EQ(format(5), kRegular8);
  EXPECT_EQ(format(7), "Courier New|8|1|0");
  EXPECT_EQ(format(11), "Courier New|11|1|0");
}

TEST_F(OutputDocumentTest, GroupedSolutionsOfAnEmptyTable) {
  // With no records, every name column is empty. Totales and Costos are padded with 75 blanks,
  // that is five blank 15-wide columns.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      kIngredientTitle,
      namesLine({"", "", "", "", ""}),
      fixed("   Totales", 31) + blanks(75),
      "",
      fixed("   Costos", 31) + blanks(75),
      "",
      kNutrientTitle,
      namesLine({"", "", "", "", ""}),
      "",
  };
  produce(31, {}, lines);
}

// ---- weighted cost ----

const std::string kRationHeading = ansi(
    "Cód. Ración                              Kg./Batch     Tn.Prod.     Costo/Tn.   Costo Total");
const std::string kIngredientHeading = ansi(
    "Cód. Ingrediente                          Precio/Kg.    Toneladas      %        $ Total   % "
    "Costo");
const std::string kTotales = fixed("    Totales:", 50);
const std::string kWeighted = fixed(ansi("   Costo Ponderado de Producción"), 46);

TEST_F(OutputDocumentTest, WeightedCost) {
  // Each ration's total cost is tonnes times cost per tonne: 40 × $250 = $10,000.00 and 60 × $200
  // = $12,000.00, which sum to 22,000.00 over 100.00 tonnes. Ingredients sort by code, so Maíz
  // comes before Soja. Their $6,000 and $15,000 make $21,000.00 over 100.0000 tonnes, which gives
  // the weighted $210.00. The records of kinds 3 and 0 are not shown.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      kRationHeading,
      "   1 " + fixed("Inicio", 35) + "    1,000         40.00       $250.00    $10,000.00",
      "   2 " + fixed("Engorde", 35) + "    2,000         60.00       $200.00    $12,000.00",
      kTotales + "       100.00" + blanks(15) + "    22,000.00",
      "",
      kIngredientHeading,
      "   1 " + fixed(ansi("Maíz"), 35) +
          "     $0.2000      30.0000    30.000     $6,000.00  28.57",
      "   3 " + fixed("Soja", 35) + "     $0.2143      70.0000    70.000    $15,000.00  71.43",
      kTotales + "       100.0000" + blanks(9) + "     $21,000.00",
      "",
      kWeighted + "      $210.00",
  };
  produce(32, e2e::weightedCostOutput(), lines);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(format(3), "Courier New|9|1|1");
  EXPECT_EQ(format(4), "Courier New|9|0|0");
  EXPECT_EQ(format(6), "Courier New|9|1|0");
  EXPECT_EQ(format(11), "Courier New|9|1|0");
  EXPECT_EQ(format(13), "Courier New|11|1|0");
}

// Without ingredient tonnes the weighted cost is left blank at its width and the document is
// completed.
TEST_F(OutputDocumentTest, WeightedCostOfAnEmptyTable) {
  // With no ration or ingredient rows, both Totales lines print zeros.
  const std::vector<std::string> lines = {
      kComplejo,
      kEmpresa,
      "",
      kRationHeading,
      kTotales + "         0.00" + blanks(15) + "         0.00",
      "",
      kIngredientHeading,
      kTotales + "         0.0000" + blanks(9) + "          $0.00",
      "",
      kWeighted + blanks(13),
  };
  produce(32, {}, lines);
}

}  // namespace
