/*
 * Runs report 21, the solution document, against a Word server in this process. It checks the
 * setup calls, the paragraph text for each formula, the fonts on each line, the effect of the
 * options, numbers that have no routine, and a complex with no formulas. SetUp works in a fresh
 * directory from mkdtemp, writes the fixture tables, and registers a factory that remembers the
 * server it makes. That lets the tests read the document's main story, header, footer and page
 * setup back. TearDown returns to the old directory before removing the new one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"
#include "platform/runtime/date.h"
#include "platform/text/cp1252.h"
#include "reports/catalogue.h"
#include "reports/word/conventions.h"
#include "reports/word/routines.h"
#include "reports/word/solution_lines.h"
#include "tables/objects.h"
#include "tools/data_set.h"

namespace reports::word {
namespace {

using text::ansi;
using text::fixed;

// Every Context gets this day, and rationLine is given the same value so the expected text
// matches.
constexpr std::int64_t kDay = 81000;

// Complex 1: formula 1 with used, rejected, inactive and unavailable lines and three
// nutrients (one missing from NUTRIENTES); formula 2 without any ingredient line; formula 3
// not selected.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, ansi("Complejo Norte"), ansi("Agro Sur S.A."), 1000}};
  // Ingredient 5 has its flag false; its formula line is counted in the totals but appears in
  // neither the used list nor the rejected list.
  d.ingredients = {{1, 1, ansi("Maíz amarillo"), 88, 1, true, 0},
                   {1, 2, ansi("Harina de soja"), 89, 1, true, 0},
                   {1, 3, ansi("Sal común"), 99, 1, true, 0},
                   {1, 4, ansi("Harina de pescado"), 92, 1, true, 0},
                   {1, 5, ansi("Avena"), 87, 1, false, 0}};
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, ansi("Energía"), "Mcal"}};
  demo::Formula f1;
  f1.complex = 1;
  f1.code = 1;
  f1.name = ansi("Pollos iniciación");
  f1.batch = 2000;
  f1.base = 88;
  demo::Formula f2 = f1;
  f2.code = 2;
  f2.name = "Cerdos";
  demo::Formula f3 = f1;
  f3.code = 3;
  f3.name = "Terneros";
  f3.selected = false;
  d.formulas = {f1, f2, f3};
  // Every line shares the same limits, sensitivities and saving, matching what row() fills in for
  // the expected lines.
  const auto line = [](std::int16_t ing, double sol, double precio, bool activo = true) {
    demo::FormulaIngredient l;
    l.complex = 1;
    l.formula = 1;
    l.ingredient = ing;
    l.solucion = sol;
    l.precio = precio;
    l.activo = activo;
    l.minimo = 0.5;
    l.maximo = 70;
    l.minSens = -0.25;
    l.maxSens = 0.5;
    l.ahorroMax = 0.125;
    return l;
  };
  d.formulaIngredients = {line(1, 60, 0.25), line(2, 39.5, 0.5), line(3, 0.5, 0.125),
                          line(4, 0, 1.5),   line(5, 10, 0.25),  line(2, 5, 0.5, false)};
  d.formulaIngredients.back().ingredient = 3;  // an inactive line of ingredient 3 ...
  d.formulaIngredients.back().formula = 3;     // ... in the formula that is not reported
  // Nutrient 2's last field is 1.5 and the report shows it as -1.5. Nutrient 99 has no nutrients
  // row, so its name and unit come out blank.
  d.formulaNutrients = {
      {1, 1, 1, 18.5, 18, 22, 0}, {1, 1, 2, 3.05, 3, 0, 1.5}, {1, 1, 99, 1, 0.5, 2, 0}};
  return d;
}

class Word1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved so that TearDown can leave the directory before deleting it.
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "word1-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer with a unique name and creates the directory.
    dir_ = mkdtemp(pattern.data());
    // Relative names such as "velm.ini" now resolve inside the fresh directory.
    std::filesystem::current_path(dir_);
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
    tables::dctInit();
    // server_ stays null until the container first asks for a Word server. After that it points at
    // the server whose session document() reads.
    ole::registerServer("Word.Application", [this] {
      auto server = std::make_unique<doc::WordServer>();
      server_ = server.get();
      return server;
    });
    ole::lockThread();
    word_.INIT(&window_, 2, 1, 1, 1);
    ole::oleControl(&window_, 2).clearTranscript();
    globals_.selectComplejo = 1;
    globals_.auxComplejo = fixed(ansi("Complejo Norte"), 25);
    globals_.auxEmpresa = fixed(ansi("Agro Sur S.A."), 25);
    globals_.parSol.fill(1);
  }
  void TearDown() override {
    ole::unlockThread();
    ole::releaseControls(&window_);
    ole::shutdownServers();
    // Puts the standard Word registration back in place of this fixture's factory.
    doc::registerWordServer();
    tables::dctKill();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // Returns false, having sent nothing, when the catalogue has no Word routine for the number.
  bool run(std::uint8_t informe) {
    const CatalogueEntry* entry = findReport(Side::word, informe);
    if (!entry || !entry->wordRoutine) return false;
    Context context{word_,   globals_,     [this] { ++displays_; }, kDay,
                    informe, entry->title, data::reportTables,      "velm.ini"};
    entry->wordRoutine(context);
    return true;
  }
  // Reads the session's first document; at() throws if no document was made.
  const doc::Document& document() const { return *server_->session().documents.at(0); }
  std::vector<std::string> texts(const doc::Story& story) const {
    std::vector<std::string> out;
    for (const doc::Paragraph& p : story.paragraphs()) out.push_back(p.text());
    return out;
  }
  // The first paragraph of the main story whose text starts with `start`.
  const doc::Paragraph& paragraph(std::string_view start) const {
    for (const doc::Paragraph& p : document().main.paragraphs())
      if (p.text().starts_with(start)) return p;
    // On a miss, this records the failure but still returns the first paragraph, so callers always
    // get a reference.
    ADD_FAILURE() << "no paragraph " << start;
    return document().main.paragraphs().front();
  }

  // Builds an expected row the way the report derives it: kilos = 2000 × sol / 100 (60% gives
  // 1200) and costoTn = sol × 10 × price (60 × 10 × 0.25 = 150).
  data::IngredientRow row(std::int16_t code, const char* name, double sol, double precio) const {
    data::IngredientRow r;
    r.code = code;
    r.name = fixed(ansi(name), 25);
    r.solucion = sol;
    r.precio = precio;
    r.minSens = -0.25;
    r.maxSens = 0.5;
    r.minimo = 0.5;
    r.maximo = 70;
    r.limitCost = -0.125;
    r.kilos = 2000 * sol / 100;
    r.costoTn = sol * 10 * precio;
    return r;
  }

  std::filesystem::path previous_, dir_;
  int window_ = 0;
  doc::WordServer* server_ = nullptr;
  office::MSWORDCLASS word_;
  data::ReportGlobals globals_;
  int displays_ = 0;
};

std::string heading(bool kilos, bool precios, bool sombra) {
  std::string s;
  for (const std::string& piece : ingredientHeading(kilos, precios, sombra)) s += piece;
  return s;
}

TEST_F(Word1Test, DocumentSetUpComesFirst) {
  ASSERT_TRUE(run(21));
  std::vector<std::string> sent = ole::describe(ole::oleControl(&window_, 2).transcript());
  // Keeps the first 30 calls; if fewer were sent, the padding with empty strings makes the
  // comparison fail.
  sent.resize(30);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "read Documents.Add -> Document#1",
                      "write ActiveDocument.PageSetup.PaperSize := 7",
                      "write ActiveDocument.PageSetup.Orientation := 0",
                      "write ActiveDocument.PageSetup.TopMargin := 100",
                      "write ActiveDocument.PageSetup.BottomMargin := 100",
                      "write ActiveDocument.PageSetup.LeftMargin := 40",
                      "write ActiveDocument.PageSetup.RightMargin := 25",
                      "write ActiveWindow.ActivePane.View.Type := 3",
                      "write ActiveWindow.ActivePane.View.SeekView := 10",
                      "write Selection.Font.Name := Time New Roman",
                      "write Selection.Font.Size := 9",
                      "write Selection.Font.Bold := 0",
                      "write Selection.Font.Italic := 0",
                      "read Application.Version -> 16.0",
                      "write Selection.Font.Color := 255",
                      "write Selection.ParagraphFormat.Alignment := 1",
                      "read Selection.TypeText(\"KELT Velmorinda\") -> ",
                      "write ActiveWindow.ActivePane.View.SeekView := 0",
                      "write ActiveWindow.ActivePane.View.Type := 3",
                      "write ActiveWindow.ActivePane.View.SeekView := 9",
                      "write Selection.Font.Name := Time New Roman",
                      "write Selection.Font.Size := 16",
                      "write Selection.Font.Bold := 1",
                      "write Selection.Font.Italic := 1",
                      "read Application.Version -> 16.0",
                      "write Selection.Font.Color := 8388608",
                      "write Selection.ParagraphFormat.Alignment := 1",
                      "read Selection.TypeText(\"REPORTE DE SOLUCION\") -> ",
                      "write ActiveWindow.ActivePane.View.SeekView := 0",
                      "write ActiveWindow.ActivePane.View.Type := 3",
                  }));
  const auto& all = ole::oleControl(&window_, 2).transcript();
  // The last call moves the cursor to the start of the document. Its answer varies, so only the
  // prefix is compared.
  EXPECT_TRUE(ole::describe(all.back()).starts_with("read Selection.HomeKey(6) -> "));
  EXPECT_EQ(displays_, 1);
}

TEST_F(Word1Test, EveryFormulaGetsItsPageInOrder) {
  ASSERT_TRUE(run(21));
  const doc::Document& d = document();
  const std::string complejo = "Complejo: " + fixed(ansi("Complejo Norte"), 25);
  const std::string empresa = "Empresa: " + fixed(ansi("Agro Sur S.A."), 25);
  // Totals pass of formula 1 over every line, unavailable and rejected ones included.
  const double kilos = 60 + 39.5 + 0.5 + 0 + 10;
  // Averages the ingredient base values weighted by solution: 9715 / 110 ≈ 88.32.
  const double average = (60 * 88 + 39.5 * 89 + 0.5 * 99 + 10 * 87) / kilos;
  // Works out to (15 + 19.75 + 0.0625 + 2.5) × 10 = 373.125.
  const double cost = (60 * 0.25 + 39.5 * 0.5 + 0.5 * 0.125 + 10 * 0.25) * 10;
  // The totals line sums costoTn over the used lines only: 150 + 197.5 + 0.625 = 348.125. Each
  // formula page ends with "\f", and formula 3 is absent because it is not selected.
  const std::vector<std::string> expected = {
      complejo, empresa, rationLine(1, fixed(ansi("Pollos iniciación"), 35), kDay), batchLine(2000),
      "", "Ingredientes Utilizados", heading(true, true, true),
      ingredientLine(row(1, "Maíz amarillo", 60, 0.25)),
      ingredientLine(row(2, "Harina de soja", 39.5, 0.5)),
      ingredientLine(row(3, "Sal común", 0.5, 0.125)),
      totalsLine(100, 2000, 60 * 2.5 + 39.5 * 5 + 0.5 * 1.25), "",
      dryMatterLine({kilos, 0, cost, average, 88 / average, cost * 88 / average}, 88), "",
      "Ingredientes Rechazados", rejectedHeading(),
      rejectedLine(row(4, "Harina de pescado", 0, 1.5)), "", "Especificaciones Nutricionales",
      nutrientHeading(), nutrientLine({1, fixed(ansi("Proteína"), 25), "%    ", 18.5, 18, 22, 0}),
      nutrientLine({2, fixed(ansi("Energía"), 25), "Mcal ", 3.05, 3, 0, -1.5}),
      nutrientLine({99, std::string(25, ' '), std::string(5, ' '), 1, 0.5, 2, 0}), "\f",
      // Formula 2 has no ingredient line: empty sections, blank quotients.
      complejo, empresa, rationLine(2, fixed("Cerdos", 35), kDay), batchLine(2000), "",
      "Ingredientes Utilizados", heading(true, true, true), totalsLine(0, 0, 0), "",
      dryMatterLine({}, 88), "", "Ingredientes Rechazados", rejectedHeading(), "",
      "Especificaciones Nutricionales", nutrientHeading(), "\f", ""};
  EXPECT_EQ(texts(d.main), expected);

  EXPECT_EQ(texts(d.header), std::vector<std::string>{"REPORTE DE SOLUCION"});
  EXPECT_EQ(texts(d.footer), std::vector<std::string>{"KELT Velmorinda"});
  EXPECT_EQ(d.page.paperSize, 7);
  EXPECT_EQ(d.page.orientation, 0);
  EXPECT_EQ(d.page.topMargin, 100);
  EXPECT_EQ(d.page.bottomMargin, 100);
  EXPECT_EQ(d.page.leftMargin, 40);
  EXPECT_EQ(d.page.rightMargin, 25);
}

TEST_F(Word1Test, LinesCarryTheirAttributes) {
  ASSERT_TRUE(run(21));
  struct Case {
    std::string start;
    int halfPoints;
    bool bold;
    int underline;
  };
  // Half points are twice the point size, so 20 is 10 pt. Column headings are the only lines with
  // underline.
  const Case cases[] = {
      {"Complejo: ", 20, true, 0},
      {"Batch: ", 20, true, 0},
      {"Ingredientes Utilizados", 18, true, 0},
      {"   %      Kgs.", 14, false, 1},
      {" 60.000", 14, false, 0},
      {"100.000", 14, true, 0},
      {"Materia Seca", 14, true, 0},
      {"Ingredientes Rechazados", 18, true, 0},
      {" Cod. Nombre                      Costo/Kg.", 14, false, 1},
      {"   4 ", 14, false, 0},
      {"Especificaciones", 18, true, 0},
      {" Cod. Nombre                         Valor Actual", 14, false, 1},
      {"   1 ", 14, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const doc::Paragraph& p = paragraph(c.start);
    ASSERT_FALSE(p.runs.empty());
    for (const doc::Run& r : p.runs) {
      // Every run in these lines must be Courier New in black, whatever font the setup calls
      // named.
      EXPECT_EQ(r.format->font, "Courier New");
      EXPECT_EQ(r.format->halfPoints, c.halfPoints);
      EXPECT_EQ(r.format->bold, c.bold);
      EXPECT_EQ(r.format->underline, c.underline);
      EXPECT_EQ(r.format->color, 0u);
    }
    EXPECT_EQ(p.alignment, doc::kLeft);
  }
  const doc::Run& title = document().header.paragraphs().at(0).runs.at(0);
  // 32 half points and 0x800000 match the size-16 and 8388608 writes sent for the header. The
  // footer's 18 and 0xFF match its size-9 and 255 writes.
  EXPECT_EQ(title.format->halfPoints, 32);
  EXPECT_TRUE(title.format->bold);
  EXPECT_TRUE(title.format->italic);
  EXPECT_EQ(title.format->color, 0x800000u);
  EXPECT_EQ(document().header.paragraphs().at(0).alignment, doc::kCenter);
  const doc::Run& footer = document().footer.paragraphs().at(0).runs.at(0);
  EXPECT_EQ(footer.format->halfPoints, 18);
  EXPECT_FALSE(footer.format->bold);
  EXPECT_EQ(footer.format->color, 0x0000FFu);
}

// Each case switches off one option, with parSol indexed from 1. The blanked fields still keep
// their columns.
TEST_F(Word1Test, OptionsBlankFieldsButKeepTheColumns) {
  struct Case {
    const char* name;
    int element;  // switched off
    std::string heading;
    std::string firstLine;
    std::string totals;
  };
  const double cost = 60 * 2.5 + 39.5 * 5 + 0.5 * 1.25;
  data::IngredientRow first = row(1, "Maíz amarillo", 60, 0.25);
  data::IngredientRow noSombra = first, noPrecio = first, noKilos = first;
  noSombra.minSens = noSombra.maxSens = 0;
  noPrecio.precio = noPrecio.costoTn = 0;
  noKilos.kilos = 0;
  const Case cases[] = {
      {"PRECIOSSOMBRA", 2, heading(true, true, false), ingredientLine(noSombra),
       totalsLine(100, 2000, cost)},
      {"PRECIOS", 3, heading(true, false, true), ingredientLine(noPrecio),
       totalsLine(100, 2000, 0)},
      {"KILOS", 4, heading(false, true, true), ingredientLine(noKilos), totalsLine(100, 0, cost)},
      {"RECHAZADOS and NUTRIENTES read by the workbook only", 1, heading(true, true, true),
       ingredientLine(first), totalsLine(100, 2000, cost)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled each round because the previous round cleared one element.
    globals_.parSol.fill(1);
    globals_.parSol[c.element - 1] = 0;
    // Clearing options 1 and 7 leaves the document unchanged from the all-on case.
    if (c.element == 1) globals_.parSol[6] = 0;
    ASSERT_TRUE(run(21));
    const std::vector<std::string> lines = texts(document().main);
    // The indexes follow the page layout: 6 is the heading, 7 the first ingredient, 10 the totals,
    // 12 dry matter, 16 the rejected line, and 22 nutrient 99.
    EXPECT_EQ(lines.at(6), c.heading);
    EXPECT_EQ(lines.at(7), c.firstLine);
    EXPECT_EQ(lines.at(10), c.totals);
    // The adjusted cost comes from the stored prices whatever the options say.
    EXPECT_TRUE(lines.at(12).ends_with(
        "COSTO AJUSTADO = $" + trimmed((60 * 0.25 + 39.5 * 0.5 + 0.5 * 0.125 + 10 * 0.25) * 10 *
                                           88 / ((60 * 88 + 39.5 * 89 + 0.5 * 99 + 10 * 87) / 110),
                                       "N12.3")));
    EXPECT_EQ(lines.at(16), rejectedLine(row(4, "Harina de pescado", 0, 1.5)));
    EXPECT_EQ(lines.at(22),
              nutrientLine({99, std::string(25, ' '), std::string(5, ' '), 1, 0.5, 2, 0}));
    // Drops the server and starts the control again, so the next run builds a fresh document and
    // server_ points at the new server.
    ole::releaseControls(&window_);
    ole::shutdownServers();
    word_.INIT(&window_, 2, 1, 1, 1);
  }
}

TEST_F(Word1Test, NumbersWithoutARoutineSendNothing) {
  // None of these numbers has a Word routine in the catalogue, so neither a call nor a document
  // results.
  for (int informe : {0, 1, 20, 28, 33, 90, 255}) {
    SCOPED_TRACE(informe);
    EXPECT_FALSE(run(static_cast<std::uint8_t>(informe)));
  }
  EXPECT_TRUE(ole::oleControl(&window_, 2).transcript().empty());
  EXPECT_TRUE(server_->session().documents.empty());
  EXPECT_EQ(wordRoutine(21), &WORD21);
  EXPECT_EQ(findReport(Side::word, 34)->title, "REPORTE DE INGREDIENTES Y COSTOS");
  EXPECT_EQ(displays_, 0);
}

TEST_F(Word1Test, AComplexWithoutFormulasGivesHeaderAndFooterOnly) {
  // Complex 7 has no formulas, so the main story is a single empty paragraph while the header is
  // still written.
  globals_.selectComplejo = 7;
  ASSERT_TRUE(run(21));
  EXPECT_EQ(texts(document().main), std::vector<std::string>{""});
  EXPECT_EQ(texts(document().header), std::vector<std::string>{"REPORTE DE SOLUCION"});
}

}  // namespace
}  // namespace reports::word
