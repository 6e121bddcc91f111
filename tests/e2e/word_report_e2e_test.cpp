// The built orvex01 producing the solution document in a folder of tables, the document read
// back by our own unzip-and-parse, by an independent reader (python-docx under Debian's
// python3) and, where installed, turned into PDF by LibreOffice and read by pdftotext.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "reports/word/conventions.h"
#include "reports/word/solution_lines.h"
#include "tests/e2e/docx_read.h"
#include "tests/support/office_tools.h"
#include "tools/data_set.h"

namespace {

namespace fs = std::filesystem;
using reports::word::batchLine;
using reports::word::dryMatterLine;
using reports::word::ingredientLine;
using reports::word::nutrientLine;
using reports::word::rationLine;
using reports::word::rejectedLine;
using reports::word::totalsLine;
using text::ansi;
using text::fixed;

// Both names hold non-ASCII letters. The same texts are looked for in the expected paragraphs and
// in pdftotext's output of the converted document.
const char* const kComplex = "Granja La Peña";
const char* const kCompany = "Nutrición Animal S.A.";

// Formula 1 with used, rejected and unavailable lines; formula 2 without any ingredient line
// and without a base dry matter.
demo::DataSet fixture(const std::array<std::uint8_t, 10>& options) {
  // Formula 1's solutions are 65, 34, 1, 0 and 3 for ingredients 1 to 5, so they add to 103, not
  // 100. expectedBody's dry-matter average divides by that 103, while its totals line shows 100
  // for the three used lines.
  demo::DataSet d;
  d.complexes = {{1, ansi(kComplex), ansi(kCompany), 1000}};
  // Only Sal común has the flag false. No expected paragraph prints it, yet its 3 and its 99 still
  // enter the dry-matter average.
  d.ingredients = {{1, 1, ansi("Maíz amarillo"), 88, 1, true, 0},
                   {1, 2, ansi("Harina de soja 44%"), 89, 1, true, 0},
                   {1, 3, ansi("Pimentón"), 90, 1, true, 0},
                   {1, 4, ansi("Caña de azúcar"), 25, 1, true, 0},
                   {1, 5, ansi("Sal común"), 99, 1, false, 0}};
  // The unit texts are short here. expectedBody expects them widened to five characters, as "%
  // " and "Mcal ".
  d.nutrients = {{1, ansi("Proteína cruda"), "%"}, {2, ansi("Energía met."), "Mcal"}};
  demo::Formula f1;
  f1.complex = 1;
  f1.code = 1;
  f1.name = ansi("Ración ponedoras");
  f1.batch = 1000;
  f1.base = 88;
  // The copy keeps complex 1 and batch 1000, so formula 2's section also starts with
  // batchLine(1000).
  demo::Formula f2 = f1;
  f2.code = 2;
  f2.name = ansi("Ración sin líneas");
  // With no ingredient lines and this zero base, formula 2's expected section has no dry-matter
  // paragraph and a totals line of zeros.
  f2.base = 0;
  d.formulas = {f1, f2};
  // Every line goes to formula 1 with limits 1 to 80 and sensitivities -0.5 and 0.25, the same
  // values `row` gives the expected rows.
  const auto line = [](std::int16_t ing, double sol, double precio) {
    demo::FormulaIngredient l;
    l.complex = 1;
    l.formula = 1;
    l.ingredient = ing;
    l.solucion = sol;
    l.precio = precio;
    l.minimo = 1;
    l.maximo = 80;
    l.minSens = -0.5;
    l.maxSens = 0.25;
    l.ahorroMax = 0.5;
    return l;
  };
  d.formulaIngredients = {line(1, 65, 0.2), line(2, 34, 0.4), line(3, 1, 2.5), line(4, 0, 0.1),
                          line(5, 3, 0.05)};
  // The second nutrient stores 1.25 in its last field and is expected to print as -1.25.
  d.formulaNutrients = {{1, 1, 1, 17.25, 17, 19, 0}, {1, 1, 2, 2.85, 2.8, 0, 1.25}};
  // expectedBody reads elements 2, 3 and 4 of these options to decide which columns are blanked.
  d.parameters.options = options;
  return d;
}

using e2e::DocParagraph;

// std::system's raw status is decoded: the program's exit code when it ended normally, -1 when a
// signal stopped it.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the whole file as bytes; a file that does not exist reads as an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test runs inside its own new temporary folder, made the current folder in SetUp and left
// and removed in TearDown, so tables, velm.ini and documents from one test never meet another's.
class WordReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "word-e2e-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    // Steps that are given no folder, such as demo::writeTables, then work inside dir_.
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The folder is left before it is removed.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // The tables and velm.ini ("reporte" missing when `reporte` is negative), then the program.
  void produce(const std::array<std::uint8_t, 10>& options, int reporte) {
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(options), error)) << error;
    // A negative number writes velm.ini by hand with only the [parametros] section, so the run
    // finds no "reporte" key at all.
    if (reporte >= 0) {
      ASSERT_TRUE(demo::writeVelmIni(dir_.string(), reporte, error)) << error;
    } else {
      std::ofstream(dir_ / "velm.ini", std::ios::binary) << "[parametros]\r\nselectnut=0\r\n";
    }
    // The day is taken before the run because the expected ration line embeds it.
    day_ = reports::word::today();
    // XDG_CONFIG_HOME points into dir_, so configuration looked up through it stays inside the
    // temporary folder. Stdin is empty, and both output streams go to files that the checks read
    // afterwards.
    const std::string command = "cd '" + dir_.string() + "' && XDG_CONFIG_HOME='" +
                                (dir_ / "config").string() +
                                "' '" ORVEX01_PATH "' </dev/null >stdout.txt 2>stderr.txt";
    ASSERT_EQ(run(command), 0) << slurp(dir_ / "stderr.txt");
    // A date change between the two readings would make day_ disagree with the document's date, so
    // the test is skipped instead of failing.
    if (reports::word::today() != day_) GTEST_SKIP() << "the date changed during the run";
    const std::string log = slurp(dir_ / "stderr.txt");
    EXPECT_NE(log.find("Salida Word"), std::string::npos) << log;
    // The log is expected to name the document by its resolved path, so dir_ is made canonical
    // before the search.
    EXPECT_NE(log.find((fs::canonical(dir_) / "Document1.docx").string()), std::string::npos)
        << log;
    ASSERT_TRUE(fs::exists(dir_ / "Document1.docx"));
    // Only Document1.docx may appear after one run.
    EXPECT_FALSE(fs::exists(dir_ / "Document2.docx"));
  }

  fs::path previous_, dir_;
  // Day number that expectedBody passes to rationLine; it stays zero until produce has run.
  std::int64_t day_ = 0;
};

// Builds an ingredient row as the report is expected to hold it for a fixture line. kilos and
// costoTn are left to the caller. limitCost -0.5 is what the golden test shows as -$0.500 in the
// last column.
reports::data::IngredientRow row(std::int16_t code, const char* name, double sol, double precio) {
  reports::data::IngredientRow r;
  r.code = code;
  r.name = fixed(ansi(name), 25);
  r.solucion = sol;
  r.precio = precio;
  r.minSens = -0.5;
  r.maxSens = 0.25;
  r.minimo = 1;
  r.maximo = 80;
  r.limitCost = -0.5;
  return r;
}

// ingredientHeading returns the heading in pieces; the document holds them as one paragraph's
// text.
std::string heading(bool kilos, bool precios, bool sombra) {
  std::string s;
  for (const std::string& piece : reports::word::ingredientHeading(kilos, precios, sombra))
    s += piece;
  return s;
}

// The body the fixture's two formulas give with the options `on` (element n at [n - 1]).
std::vector<DocParagraph> expectedBody(const std::array<std::uint8_t, 10>& on, std::int64_t day) {
  // Options are indexed from 0, so these are elements 2, 3 and 4. kBlanking clears exactly these
  // three.
  const bool sombra = on[1], precios = on[2], kilos = on[3];
  // With kilograms off, the kilos column is computed from a batch of 0, so it prints as zero and
  // the totals line gets 0 kilograms.
  const double batch = kilos ? 1000 : 0;
  const auto used = [&](std::int16_t code, const char* name, double sol, double precio) {
    reports::data::IngredientRow r = row(code, name, sol, precio);
    // Sensitivities and prices are zeroed before the derived columns are computed, so with prices
    // off costoTn is 0 as well.
    if (!sombra) r.minSens = r.maxSens = 0;
    if (!precios) r.precio = 0;
    // For maize with everything on, kilos = 1000 * 65 / 100 = 650 and costoTn = 65 * 10 * 0.2 =
    // 130. The three used lines give 130 + 136 + 25 = 291 for the totals.
    r.kilos = batch * sol / 100;
    r.costoTn = sol * 10 * r.precio;
    return ingredientLine(r);
  };
  const std::string complejo = "Complejo: " + fixed(ansi(kComplex), 25);
  const std::string empresa = "Empresa: " + fixed(ansi(kCompany), 25);
  // The totals pass counts every line, the unavailable one too, at the stored prices.
  const double average = (65.0 * 88 + 34 * 89 + 1 * 90 + 0 * 25 + 3 * 99) / 103;
  // average is (5720 + 3026 + 90 + 0 + 297) / 103 = 9133 / 103, about 88.67. adjusted takes the
  // stored costs 130 + 136 + 25 + 0 + 1.5 = 292.5 times 88 / 88.67, about 290.3, whatever the
  // price option.
  const double adjusted = (130 + 136 + 25 + 0 + 1.5) * 88 / average;
  // Formula 1's section runs: header lines, used ingredients and totals, dry matter, the rejected
  // Caña de azúcar, then both nutrients. Each text becomes a paragraph with 0 as its first field.
  std::vector<DocParagraph> p;
  for (const std::string& t :
       {complejo,
        empresa,
        rationLine(1, fixed(ansi("Ración ponedoras"), 35), day),
        batchLine(1000),
        std::string(),
        std::string("Ingredientes Utilizados"),
        heading(kilos, precios, sombra),
        used(1, "Maíz amarillo", 65, 0.2),
        used(2, "Harina de soja 44%", 34, 0.4),
        used(3, "Pimentón", 1, 2.5),
        totalsLine(100, batch, precios ? 291 : 0),
        std::string(),
        dryMatterLine({0, 0, 0, average, 88 / average, adjusted}, 88),
        std::string(),
        std::string("Ingredientes Rechazados"),
        reports::word::rejectedHeading(),
        rejectedLine(row(4, "Caña de azúcar", 0, 0.1)),
        std::string(),
        std::string("Especificaciones Nutricionales"),
        reports::word::nutrientHeading(),
        nutrientLine({1, fixed(ansi("Proteína cruda"), 25), "%    ", 17.25, 17, 19, 0}),
        nutrientLine({2, fixed(ansi("Energía met."), 25), "Mcal ", 2.85, 2.8, 0, -1.25})})
    p.push_back({0, t});
  // An entry with 1 and no text follows each formula's section.
  p.push_back({1, ""});
  // Formula 2's section keeps every heading but has no ingredient, dry-matter, rejected or
  // nutrient line, and its totals are zero.
  for (const std::string& t :
       {complejo, empresa, rationLine(2, fixed(ansi("Ración sin líneas"), 35), day),
        batchLine(1000), std::string(), std::string("Ingredientes Utilizados"),
        heading(kilos, precios, sombra), totalsLine(0, 0, 0), std::string(),
        std::string("Ingredientes Rechazados"), reports::word::rejectedHeading(), std::string(),
        std::string("Especificaciones Nutricionales"), reports::word::nutrientHeading()})
    p.push_back({0, t});
  p.push_back({1, ""});
  // The body ends with one more plain empty paragraph after the last formula's entry.
  p.push_back({0, ""});
  return p;
}

constexpr std::array<std::uint8_t, 10> kAllOn{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Elements 2 to 4 are cleared, turning off shadow prices, prices and kilograms while everything
// else stays on.
constexpr std::array<std::uint8_t, 10> kBlanking{1, 0, 0, 0, 1, 1, 1, 1, 1, 1};

// expectedBody builds its paragraphs with the same line functions the program uses, so this test
// fixes one line's exact text independently of them.
TEST(WordReportGolden, TheFirstIngredientLineAsPrinted) {
  reports::data::IngredientRow first = row(1, "Maíz amarillo", 65, 0.2);
  // 650 = 1000 * 65 / 100 and 130 = 65 * 10 * 0.2, the values expectedBody derives for this row.
  first.kilos = 650;
  first.costoTn = 130;
  EXPECT_EQ(ingredientLine(first),
            " 65.000  650.000    1 " + fixed(ansi("Maíz amarillo"), 25) +
                "    $0.2000     $130.000      -$0.500       $0.250  1.000  80.000      -$0.500");
  // With day 3, the date part of the line is expected to print blank.
  EXPECT_EQ(rationLine(1, fixed(ansi("Ración ponedoras"), 35), 3),
            ansi("Ración:    1 Ración ponedoras   /  /    "));
}

TEST_F(WordReportRun, ReportNumberAndOptionsGiveTheDocument) {
  struct Case {
    const char* name;
    int reporte;  // -1: no "reporte" key
    std::array<std::uint8_t, 10> options;
  };
  const Case cases[] = {
      {"reporte 21, every option on", 21, kAllOn},
      {"reporte missing", -1, kAllOn},
      {"shadow prices, prices and kilograms off", 21, kBlanking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so tables, velm.ini and Document1.docx from the
    // previous case cannot satisfy its checks.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    produce(c.options, c.reporte);
    // An ASSERT or GTEST_SKIP inside produce only leaves produce, so the case loop stops here when
    // either one happened.
    if (HasFatalFailure() || IsSkipped()) return;
    const fs::path docx = dir_ / "Document1.docx";
    const std::vector<DocParagraph> expected = expectedBody(c.options, day_);
    // Our unzip-and-parse must give exactly the expected body, paragraph kinds included.
    EXPECT_EQ(e2e::readDocxOurselves(docx.string()), expected);

    std::string why;
    const auto dump = e2e::readDocxWithPythonDocx(docx.string(), why);
    // A missing python-docx is handled by ORVEX_REQUIRE_READ. Past it, any text in `why` means the
    // independent reader failed on the file.
    ORVEX_REQUIRE_READ(dump, why);
    ASSERT_TRUE(why.empty()) << why;
    const e2e::DocxDump& read = *dump;
    EXPECT_EQ(read.paragraphs, expected);
    // Page, header and footer fields are compared as text, exactly as the dump prints them.
    EXPECT_EQ(read.page,
              (std::vector<std::string>{"595.3", "841.9", "0", "100", "100", "40", "25"}));
    EXPECT_EQ(read.header,
              (std::vector<std::vector<std::string>>{
                  {"REPORTE DE SOLUCION", "Time New Roman", "16", "1", "1", "000080", "1"}}));
    EXPECT_EQ(read.footer,
              (std::vector<std::vector<std::string>>{
                  {"KELT Velmorinda", "Time New Roman", "9", "0", "0", "FF0000", "1"}}));
    // There is one format string per paragraph. A sample is checked: 0 the complex line, 5
    // Ingredientes Utilizados, 6 the column heading, 7 the first used ingredient, 10 the totals,
    // 12 the dry-matter line and 16 the rejected ingredient.
    ASSERT_EQ(read.formats.size(), expected.size());
    struct Format {
      std::size_t paragraph;
      const char* format;
    };
    for (const Format& f : {Format{0, "Courier New|10|1|0"}, Format{5, "Courier New|9|1|0"},
                            Format{6, "Courier New|7|0|1"}, Format{7, "Courier New|7|0|0"},
                            Format{10, "Courier New|7|1|0"}, Format{12, "Courier New|7|1|0"},
                            Format{16, "Courier New|7|0|0"}}) {
      EXPECT_EQ(read.formats[f.paragraph], f.format) << "paragraph " << f.paragraph;
    }
  }
}

// Numbers of the word processor's side without a routine start it, leave no document, say so
// and end with their own status.
TEST_F(WordReportRun, NumbersWithoutARoutineLeaveNoDocument) {
  // Each number is written as the velm.ini report number into a fresh folder with the full tables.
  for (int reporte : {20, 28, 33, 90}) {
    SCOPED_TRACE(reporte);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(kAllOn), error)) << error;
    ASSERT_TRUE(demo::writeVelmIni(dir_.string(), reporte, error)) << error;
    const std::string command = "cd '" + dir_.string() + "' && XDG_CONFIG_HOME='" +
                                (dir_ / "config").string() +
                                "' '" ORVEX01_PATH "' </dev/null >stdout.txt 2>stderr.txt";
    // Exit status 4 is expected, and stderr must name the number.
    EXPECT_EQ(run(command), 4) << slurp(dir_ / "stderr.txt");
    EXPECT_NE(
        slurp(dir_ / "stderr.txt").find("there is no report number " + std::to_string(reporte)),
        std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "Document1.docx"));
  }
}

// A document that cannot be written is reported and the run ends with a non-zero status, so a
// script never takes it for a finished report. Files may not grow in the second run (the first
// one made the tables the program creates), and no part-written document is left behind.
TEST_F(WordReportRun, AFailedWriteIsReportedWithANonZeroStatus) {
  produce(kAllOn, 21);
  if (HasFatalFailure() || IsSkipped()) return;
  // The first run's document is removed, so only a document written by the second run could be
  // found afterwards.
  fs::remove(dir_ / "Document1.docx");
  // pipefail makes the pipeline's status the program's, not cat's. Ignoring SIGXFSZ under ulimit
  // -f 0 makes any write past size zero fail with an error instead of killing the program. Stderr
  // is piped to cat, outside the subshell's limit, so stderr.txt can still be written.
  const std::string command = "cd '" + dir_.string() +
                              "' && bash -c \"set -o pipefail; (trap '' XFSZ; ulimit -f 0; "
                              "XDG_CONFIG_HOME='" +
                              (dir_ / "config").string() +
                              "' exec '" ORVEX01_PATH
                              "' </dev/null) 2>&1 >/dev/null | cat "
                              ">stderr.txt\"";
  EXPECT_NE(run(command), 0);
  const std::string log = slurp(dir_ / "stderr.txt");
  // The message must carry the resolved path of the document that could not be written.
  EXPECT_NE(
      log.find("Cannot write the document: " + (fs::canonical(dir_) / "Document1.docx").string()),
      std::string::npos)
      << log;
  EXPECT_FALSE(fs::exists(dir_ / "Document1.docx"));
  EXPECT_FALSE(fs::exists(dir_ / "Document2.docx"));
}

// LibreOffice lays the document out as a word processor would; pdftotext shows its lines.
TEST_F(WordReportRun, LibreOfficeRendersTheLines) {
  // Skips when soffice or pdftotext is not installed.
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"soffice", "pdftotext"}));
  produce(kAllOn, 21);
  if (HasFatalFailure() || IsSkipped()) return;
  // HOME and the user installation both point into dir_, so LibreOffice's profile is made in the
  // temporary folder and removed with it.
  const std::string convert = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                              "' soffice -env:UserInstallation=file://" + dir_.string() +
                              "/lo --headless --convert-to pdf Document1.docx >lo.txt 2>&1";
  ASSERT_EQ(run(convert), 0) << slurp(dir_ / "lo.txt");
  // -layout keeps each document line on one text line, so the fixed-width texts can be searched as
  // printed.
  ASSERT_EQ(run("cd '" + dir_.string() + "' && pdftotext -layout Document1.pdf pdf.txt"), 0);
  const std::string pdf = slurp(dir_ / "pdf.txt");
  for (const char* expected :
       {"REPORTE DE SOLUCION", "KELT Velmorinda", "Complejo: Granja La Peña", "Ración ponedoras",
        "Ingredientes Utilizados", "Maíz amarillo", "TOTALES", "Ingredientes Rechazados",
        "Caña de azúcar", "Especificaciones Nutricionales", "Proteína cruda",
        "Ración sin líneas"}) {
    // On a miss, the whole converted text is printed with the missing piece.
    EXPECT_NE(pdf.find(expected), std::string::npos) << expected << "\n" << pdf;
  }
  // A page per formula, and the empty one the break after the last formula starts.
  EXPECT_EQ(std::count(pdf.begin(), pdf.end(), '\f'), 3) << pdf;
}

}  // namespace
