// The solution workbook end to end (tables read, automation texts built, parsed and applied,
// file written) beside the same rows written with libxlsxwriter directly; and N cells written
// through the spreadsheet class beside libxlsxwriter.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "bench/report_runs.h"
#include "bench/solution_reference.h"
#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/report_tables.h"
#include "reports/data/solution.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tools/demo_content.h"

namespace {

// Cells are laid out ten to a row. Cell i goes to row i / 10 and column i % 10, so i = 23 lands on
// row 3, column 4 in 1-based terms (row 2, column 3 zero-based).
constexpr int kColumns = 10;
// Both cell benchmarks give every cell this one number format, so they write the same styling.
constexpr const char* kMoney = "$###,##0.0000";

using bench::registerBenchServer;
using bench::tempName;
using bench::writeActiveBook;

// Gives a value from 1-based coordinates, so both paths write identical numbers; for example, r =
// 3, c = 4 gives 7.75.
double cellValue(int r, int c) {
  return r * 1.25 + c;
}

void BM_CellsThroughClass(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempName("cells-class.xlsx");
  // The server is registered once, outside the timed loop; `window` is shared by every iteration's
  // INIT and release.
  registerBenchServer();
  int window = 0;
  for (auto _ : state) {
    // A new class object per iteration means that each run includes creating the workbook.
    office::MSEXCELCLASS excel;
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns + 1, c = i % kColumns + 1;
      // The class takes the value as text, so this path also pays for turning each double into
      // text.
      excel.ASSIGNWITHFORMAT(r, c, text::numberText(cellValue(r, c)), kMoney);
    }
    // On a failed write the benchmark is marked skipped, but the rest of this iteration still
    // releases the controls and shuts the servers down.
    if (!writeActiveBook(path)) state.SkipWithError("workbook not written");
    ole::releaseControls(&window);
    // Shutting down every iteration makes the next iteration start a fresh server, and that cost
    // is timed too.
    ole::shutdownServers();
  }
  // Every iteration overwrites the same file, which is removed only once, after the loop.
  std::filesystem::remove(path);
  // Counting iterations times cells makes the reported rate cells per second.
  state.SetItemsProcessed(state.iterations() * cells);
}

void BM_CellsDirect(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempName("cells-direct.xlsx");
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, kMoney);
    for (int i = 0; i < cells; ++i) {
      // These are zero-based coordinates for libxlsxwriter; the +1 passed to cellValue keeps the
      // values equal to those of the class path.
      const int r = i / kColumns, c = i % kColumns;
      worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cellValue(r + 1, c + 1), money);
    }
    // workbook_close writes the file and frees the workbook, so no handle outlives the iteration.
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * cells);
}

// A data folder with the generated complex, made once per benchmark.
struct DataFolder : bench::DataFolder {
  DataFolder(int formulas, int ingredients, int nutrients)
      : bench::DataFolder("report1-bench-", [=](std::string& error) {
          // The counts are captured by value, so the lambda does not depend on the constructor's
          // arguments staying alive.
          return bench::writeData(demo::generatedDataSet(formulas, ingredients, nutrients), error);
        }) {}
};

void BM_Report1(benchmark::State& state) {
  // The formula count comes from the benchmark argument (300), with 40 ingredients and 25
  // nutrients.
  DataFolder folder(int(state.range(0)), 40, 25);
  // Returning before the loop records the benchmark as skipped without timing anything.
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  reports::data::ReportGlobals globals;
  globals.selectComplejo = 1;
  // Every element of parSol is set to 1.
  globals.parSol.fill(1);
  // Report number 1 is run through the class; the helper opens and closes the tables around each
  // call, so they are part of the time.
  bench::runThroughClass(state, globals, 1, [&](reports::excel::Context& context) {
    reports::excel::EXCEL1(context);
  });
}

void BM_Report1Direct(benchmark::State& state) {
  DataFolder folder(int(state.range(0)), 40, 25);
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  // The loader is given the same number 1, and its rows go straight to the reference writer.
  bench::runDirect(
      state, [] { return reports::data::loadSolution(reports::data::reportTables(), 1, {}); },
      [](lxw_workbook* wb, const auto& rows) { bench::writeSolutionReference(wb, rows); });
}

// The tables' share of both: the loader alone.
void BM_Report1Load(benchmark::State& state) {
  DataFolder folder(int(state.range(0)), 40, 25);
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  for (auto _ : state) {
    // The tables are opened and closed each iteration, as in the other two, so this time is the
    // loading share of both.
    tables::dctInit();
    // DoNotOptimize keeps the loaded rows from being discarded as unused.
    benchmark::DoNotOptimize(reports::data::loadSolution(reports::data::reportTables(), 1, {}));
    tables::dctKill();
  }
}

}  // namespace

BENCHMARK(BM_CellsThroughClass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellsDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// A fixed three iterations, since each one builds and writes the whole workbook.
BENCHMARK(BM_Report1)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report1Direct)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report1Load)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program runs without transcripts (orvex01 switches them off); measure it that way.
int main(int argc, char** argv) {
  // This is set before benchmark::Initialize, so every benchmark runs with transcripts off.
  ole::setRecordTranscripts(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
