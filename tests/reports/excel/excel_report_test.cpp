/*
 * Tests the Excel report side end to end. They check that the report catalogue is consistent for
 * every possible number, and the exact automation calls report 1 sends for a one-formula complex.
 * They also check the empty case, the status window's layout and the EXCEL procedure run inside
 * the program. For that procedure they check the screens it opens, whether a workbook is saved and
 * what it records when a number has no routine. The fixture-based tests depend on writeTables
 * running before start(), and the program tests reset the not-served note around each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/program.h"
#include "app/windows.h"
#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/address.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "platform/ui/window.h"
#include "reports/catalogue.h"
#include "reports/excel/routines.h"
#include "reports/procedures/excel_procedure.h"
#include "tables/objects.h"
#include "tests/app/program_run.h"
#include "tests/e2e/output_fixtures.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/excel/workbook_fixture.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

using testing::slice;

// Complex 1 with one reported formula: an ingredient used, one rejected, one nutrient.
demo::DataSet oneFormula() {
  // The rejected line copies the used one and changes only the ingredient, solucion 0 and its
  // price.
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.ingredients = {{1, 1, text::ansi("Maíz"), 88, 1, true, 0.2},
                   {1, 2, "Trigo", 88, 1, true, 0.15}};
  d.nutrients = {{1, "Proteina", "%"}};
  demo::Formula f;
  f.complex = 1;
  f.code = 7;
  f.name = "Inicio";
  f.batch = 1000;
  d.formulas = {f};
  demo::FormulaIngredient used;
  used.complex = 1;
  used.formula = 7;
  used.ingredient = 1;
  used.solucion = 62.5;
  used.precio = 0.2;
  used.minSens = -0.01;
  used.maxSens = 0.02;
  used.minimo = 10;
  used.maximo = 70;
  used.ahorroMax = 0.5;
  demo::FormulaIngredient rejected = used;
  rejected.ingredient = 2;
  rejected.solucion = 0;
  rejected.precio = 0.15;
  d.formulaIngredients = {used, rejected};
  d.formulaNutrients = {{1, 7, 1, 20.25, 20, 22, 0.75}};
  return d;
}

class ExcelReportTest : public testing::WorkbookFixture {
 protected:
  void SetUp() override {
    std::string error;
    // The tables must exist before start() so that the routine reads this data.
    ASSERT_TRUE(demo::writeTables(oneFormula(), error)) << error;
    start();
    globals.auxComplejo = text::fixed("Norte", 25);
    globals.auxEmpresa = text::fixed("Agro", 25);
    globals.parSol.fill(1);
  }
};

// Each entry is the one its side finds under its number and brings its side's routine only;
// a number without an entry has no routine; twins name each other, twenty apart.
TEST(ReportCatalogue, EachNumberFindsItsEntryAndRoutineAndTwinsNameEachOther) {
  const std::span<const CatalogueEntry> entries = catalogue();
  const auto listed = [&](Side side, int n) {
    return std::count_if(entries.begin(), entries.end(),
                         [&](const CatalogueEntry& e) { return e.side == side && e.number == n; });
  };
  // Covers every value a uint8_t number can take: a number with no entry on a side must have no
  // routine there.
  for (int n = 0; n <= 255; ++n) {
    const auto number = static_cast<std::uint8_t>(n);
    if (listed(Side::excel, n) == 0) {
      EXPECT_EQ(excelRoutine(number), nullptr) << n;
    }
    if (listed(Side::word, n) == 0) {
      EXPECT_EQ(wordRoutine(number), nullptr) << n;
    }
  }
  // Report 1 is expected to be served by EXCEL1.
  EXPECT_EQ(excelRoutine(1), &EXCEL1);
  for (const CatalogueEntry& e : entries) {
    SCOPED_TRACE(int(e.number));
    // Each entry appears once, and findReport returns that same entry, not a copy.
    EXPECT_EQ(listed(e.side, e.number), 1);
    EXPECT_EQ(findReport(e.side, e.number), &e);
    if (e.side == Side::excel) {
      EXPECT_NE(e.excelRoutine, nullptr);
      EXPECT_EQ(e.wordRoutine, nullptr);
      EXPECT_EQ(excelRoutine(e.number), e.excelRoutine);
    } else {
      EXPECT_NE(e.wordRoutine, nullptr);
      EXPECT_EQ(e.excelRoutine, nullptr);
      EXPECT_EQ(wordRoutine(e.number), e.wordRoutine);
    }
    if (e.twin == 0) continue;
    const CatalogueEntry* twin =
        findReport(e.side == Side::excel ? Side::word : Side::excel, e.twin);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->twin, e.number);
    // An Excel number's word twin is 20 higher, so Excel report 1 would pair with word report 21.
    EXPECT_EQ(e.side == Side::excel ? e.twin - e.number : e.number - e.twin, 20);
  }
}

TEST_F(ExcelReportTest, SolutionWorkbookSendsItsCallsInOrder) {
  // run(1) returns every call sent, in order, as "read" or "write" lines.
  const std::vector<std::string> sent = run(1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "read Workbooks.Add");
  // The workbook is shown once for this report.
  EXPECT_EQ(displays, 1);

  // Heading block, bold after each cell.
  EXPECT_EQ(slice(sent, "read Cells(3,1).Select", 4),
            (std::vector<std::string>{"read Cells(3,1).Select",
                                      "write ActiveCell.FormulaR1C1 := " + text::ansi("Ración: ") +
                                          "   7 " + text::fixed("Inicio", 35),
                                      "write Selection.Font.Bold := 1", "read Cells(3,5).Select"}));
  // A column heading in the heading cell style.
  EXPECT_EQ(
      slice(sent, "read Cells(6,3).Select", 6),
      (std::vector<std::string>{
          "read Cells(6,3).Select", "write ActiveCell.FormulaR1C1 := %",
          "write Selection.Font.Bold := 1", "write Selection.Interior.ColorIndex := 16",
          "write Selection.Font.ColorIndex := 2", "write Selection.HorizontalAlignment := 3"}));
  // The ingredient row: C, E, the F formula, G, H, I, J, K, D, A, then B.
  // ... the rejected row (O, P, M, N), the totals F, C, D, the font size and autoformats, the
  // nutrient row.
  std::vector<std::string> selects;
  // Collects only the Select calls from row 7's column C up to Cells(7,19), where the nutrient row
  // begins.
  for (const std::string& s : slice(sent, "read Cells(7,3).Select", sent.size())) {
    if (s.ends_with(".Select")) selects.push_back(s);
    if (s == "read Cells(7,19).Select") break;
  }
  EXPECT_EQ(selects, (std::vector<std::string>{
                         "read Cells(7,3).Select",       "read Cells(7,5).Select",
                         "read Cells(7,6).Select",       "read Cells(7,7).Select",
                         "read Cells(7,8).Select",       "read Cells(7,9).Select",
                         "read Cells(7,10).Select",      "read Cells(7,11).Select",
                         "read Cells(7,4).Select",       "read Cells(7,1).Select",
                         "read Cells(7,2).Select",       "read Cells(7,15).Select",
                         "read Cells(7,16).Select",      "read Cells(7,13).Select",
                         "read Cells(7,14).Select",      "read Range(\"F8\").Select",
                         "read Range(\"C8\").Select",    "read Range(\"D8\").Select",
                         "read Range(\"A6:K8\").Select", "read Range(\"A5:K8\").Select",
                         "read Range(\"M5:P7\").Select", "read Cells(7,19).Select"}));
  // Column F is filled by pasting, then formatted through the cell address rather than the
  // selection.
  EXPECT_EQ(slice(sent, "read Cells(7,6).Select", 4),
            (std::vector<std::string>{"read Cells(7,6).Select", "read ActiveSheet.Paste",
                                      "write Cells(7,6).NumberFormat := $###,##0.0000",
                                      "write Selection.HorizontalAlignment := 3"}));
  EXPECT_EQ(
      slice(sent, "read Cells(7,11).Select", 4),
      (std::vector<std::string>{"read Cells(7,11).Select", "write ActiveCell.FormulaR1C1 := -0.5",
                                "write Selection.NumberFormat := $###,###0.0000",
                                "write Selection.HorizontalAlignment := 3"}));
  EXPECT_EQ(
      slice(sent, "read Range(\"A6:K8\").Select", 3),
      (std::vector<std::string>{"read Range(\"A6:K8\").Select", "write Selection.Font.Size := 12",
                                "read Range(\"A5:K8\").Select"}));
  // The end: a width for each column A to X, then A1 selected.
  const std::vector<std::string> end(sent.end() - 25, sent.end());
  for (char column = 'A'; column <= 'X'; ++column) {
    EXPECT_TRUE(end[static_cast<std::size_t>(column - 'A')].starts_with(
        "write Columns(\"" + std::string(1, column) + "\").ColumnWidth := "))
        << column;
  }
  EXPECT_EQ(end.back(), "read Cells(1,1).Select");
}

TEST_F(ExcelReportTest, NoSelectedFormulaGivesWidthsAndA1Only) {
  // Complex 2 has no formulas, so only the workbook, the widths and A1 remain: 1 + 24 + 1 = 26
  // calls.
  globals.selectComplejo = 2;
  const std::vector<std::string> sent = run(1);
  ASSERT_EQ(sent.size(), 26u);
  EXPECT_EQ(sent.front(), "read Workbooks.Add");
  EXPECT_EQ(sent.back(), "read Cells(1,1).Select");
}

TEST(ExcelWindowTest, StatusWindowHasItsFourControls) {
  // The windows must be registered before bind can find the Excel window by its key.
  app::registerWindows();
  const auto window = ui::Window::bind(app::kExcelWindowKey, app::kWindowLabel);
  ASSERT_TRUE(window);
  const ui::WindowDescription& d = window->description();
  EXPECT_EQ(d.caption, "Salida Excel");
  EXPECT_EQ(std::make_pair(d.width, d.height), std::make_pair(150, 55));
  EXPECT_EQ(d.font, "MS Sans Serif");
  EXPECT_EQ(d.fontSize, 8);
  EXPECT_EQ(d.icon, "excel.ico");
  struct Control {
    int number;
    const char* name;
    ui::ControlKind kind;
    const char* content;
  };
  const Control expected[] = {{1, "?IMAGE1", ui::ControlKind::Image, "excel.ico"},
                              {2, "?SMEXCEL", ui::ControlKind::OleContainer, ""},
                              {3, "?BOX1", ui::ControlKind::Box, ""},
                              {4, "?STRING1", ui::ControlKind::Text, "Procesando..."}};
  ASSERT_EQ(d.controls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(d.controls[i].number, expected[i].number);
    EXPECT_EQ(d.controls[i].name, expected[i].name);
    EXPECT_EQ(d.controls[i].kind, expected[i].kind);
    EXPECT_EQ(d.controls[i].content, expected[i].content);
  }
}

// The procedure in the program: the status window, the spreadsheet started before the number
// is read, at most one routine.
TEST(ExcelProcedureTest, StartsTheSpreadsheetAndRunsTheRoutineOfTheNumber) {
  // Report 1 has a routine here, so it creates and shows a workbook. The cases for 8 and 94 expect
  // the same windows opened and closed, but no workbook and no display.
  struct Case {
    const char* reporte;
    bool workbook;
    std::vector<std::string> screen;
  } cases[] = {
      {"1",
       true,
       {"open Salidas Office", "open Salida Excel", "display Salida Excel", "close Salida Excel",
        "close Salidas Office"}},
      {"8",
       false,
       {"open Salidas Office", "open Salida Excel", "close Salida Excel", "close Salidas Office"}},
      {"94",
       false,
       {"open Salidas Office", "open Salida Excel", "close Salida Excel", "close Salidas Office"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reporte);
    apptest::ProgramRun run;
    std::string error;
    ASSERT_TRUE(demo::writeTables(oneFormula(), error)) << error;
    run.writeVelmIni(std::string("[parametros]\nreporte=") + c.reporte + "\n");
    sheet::registerExcelServer();
    // Puts EXCEL in the program's report procedure list.
    app::reportProcedures() = {EXCEL, nullptr};
    EXPECT_EQ(run.run(), app::Ending::Normal);
    EXPECT_EQ(app::GLOBALRESPONSE, ui::kRequestCompleted);
    EXPECT_EQ(run.screen()->log(), c.screen);
    std::ostringstream log;
    // Saving every server's workbooks is what puts Book1.xlsx on disk, so the file's presence
    // shows whether a workbook was created.
    EXPECT_TRUE(ole::persistAllServers(log));
    EXPECT_EQ(std::filesystem::exists(run.path() / "Book1.xlsx"), c.workbook) << log.str();
    ole::shutdownServers();
  }
}

// A routine added through the catalogue alone is reached by its number; a number with no
// routine is noted for the program's exit status.
std::vector<std::uint8_t> throwAwayCalls;
// Records the number it was called for and creates a workbook, so both the call and the saved file
// show that it ran.
void throwAwayRoutine(Context& context) {
  throwAwayCalls.push_back(context.informe);
  context.excel.CREATEFILE();
}

TEST(ExcelProcedureTest, ARoutineAddedToTheCatalogueIsReachedByItsNumber) {
  // Number 8 on the Excel side, with no twin. ScopedCatalogue makes this the catalogue for the
  // test's scope.
  const CatalogueEntry entries[] = {{8, Side::excel, 0, "throw-away", &throwAwayRoutine, nullptr}};
  ScopedCatalogue scoped(entries);
  for (const char* reporte : {"8", "1"}) {
    SCOPED_TRACE(reporte);
    throwAwayCalls.clear();
    apptest::ProgramRun run;
    std::string error;
    ASSERT_TRUE(demo::writeTables(oneFormula(), error)) << error;
    run.writeVelmIni(std::string("[parametros]\nreporte=") + reporte + "\n");
    sheet::registerExcelServer();
    app::reportProcedures() = {EXCEL, nullptr};
    // The not-served note carries over between runs, so it is cleared before each one.
    app::clearReportNotServed();
    EXPECT_EQ(run.run(), app::Ending::Normal);
    const bool served = std::string(reporte) == "8";
    EXPECT_EQ(throwAwayCalls, served ? std::vector<std::uint8_t>{8} : std::vector<std::uint8_t>{});
    // Under the scoped catalogue, report 1 has no routine, so the run notes 1 as not served.
    EXPECT_EQ(app::reportNotServed(), served ? std::nullopt : std::optional<std::uint8_t>(1));
    std::ostringstream log;
    EXPECT_TRUE(ole::persistAllServers(log));
    EXPECT_EQ(std::filesystem::exists(run.path() / "Book1.xlsx"), served) << log.str();
    ole::shutdownServers();
  }
  app::clearReportNotServed();
}

// More OUTPUT records than the sheet has rows (a sheet of 20 rows here): the rows that fit are
// written, the run says how many were not and ends with status 1.
TEST(ExcelProcedureTest, ARunPastTheEndOfTheSheetSaysSoAndFails) {
  struct SmallSheet {
    // The destructor restores the full row count even when an assertion leaves the test early.
    SmallSheet() { sheet::kMaxRows = 20; }
    ~SmallSheet() { sheet::kMaxRows = 1048576; }
  } smallSheet;
  apptest::ProgramRun run;
  std::vector<demo::OutputRecord> output(15);
  for (std::size_t i = 0; i < output.size(); ++i) {
    // Rows 8 to 22 do not fit on a 20-row sheet. Records 1 to 13 fill rows 8 to 20, and records 14
    // and 15 are the two rows not written.
    output[i].shorts[0] = std::int16_t(i + 1);  // the ration, rows 8 to 22 in this order
    output[i].longs[0] = e2e::march15();
    output[i].strings[0] = "R" + std::to_string(i + 1);
  }
  // Writes the data for report 10 with the 15 records.
  ASSERT_EQ(e2e::writeData(10, output), "");
  sheet::registerExcelServer();
  app::reportProcedures() = {EXCEL, nullptr};
  std::ostringstream log;
  ::testing::internal::CaptureStderr();
  const int status = app::runProgram(log);
  const std::string told = ::testing::internal::GetCapturedStderr();
  ole::shutdownServers();
  EXPECT_EQ(status, 1) << told << log.str();
  EXPECT_NE(told.find("orvex01: report 10 (ration costing) ran past the end of the sheet: 2 rows "
                      "were not written\n"),
            std::string::npos)
      << told;
  // The run leaves a note behind, so it is cleared so that later tests start without it.
  app::clearReportNotServed();
  std::string why;
  const auto book = e2e::readWithOpenpyxl((run.path() / "Book1.xlsx").string(), why);
  ASSERT_TRUE(book && !book->cells.empty()) << why << log.str();
  ASSERT_TRUE(book->cells.count("D20")) << why;
  // Row 20, the last row of the small sheet, holds record 13, and row 21 stays empty.
  EXPECT_EQ(text::clip(book->cells.at("D20").value), "R13");
  EXPECT_EQ(book->cells.count("D21"), 0u);
}

}  // namespace
}  // namespace reports::excel
