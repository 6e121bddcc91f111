// The nutrient matrix workbook end to end (tables read, automation texts built, parsed and
// applied, file written) beside the same cells written with libxlsxwriter directly, on a
// complex of 400 ingredients and 300 nutrients; and the workbook model's bytes per cell.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "bench/report_runs.h"
#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "reports/data/nutrient_matrix.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tools/data_set.h"

namespace {

constexpr int kIngredients = 400;
constexpr int kNutrients = 300;

using bench::registerBenchServer;
using bench::tempName;
using bench::writeActiveBook;

// Every ingredient available and holding a value for every nutrient.
demo::DataSet matrixDataSet() {
  // For example, ingredient 2, nutrient 3 holds 2 * 0.5 + 3 * 0.001 = 1.003; ingredient names are
  // numbered from 1001.
  demo::DataSet d;
  d.complexes = {{1, "Planta", "Empresa", 1000}};
  for (int i = 1; i <= kIngredients; ++i) {
    d.ingredients.push_back(
        {1, std::int16_t(i), "Ingrediente " + std::to_string(1000 + i), 88, 1, true, 0.1});
    for (int n = 1; n <= kNutrients; ++n) {
      // 400 × 300 gives 120000 matrix records for complex 1.
      d.matrix.push_back({1, std::int16_t(i), std::int16_t(n), i * 0.5 + n * 0.001});
    }
  }
  for (int n = 1; n <= kNutrients; ++n) {
    d.nutrients.push_back({std::int16_t(n), "Nutriente " + std::to_string(n), "%"});
  }
  return d;
}

struct DataFolder : bench::DataFolder {
  DataFolder()
      : bench::DataFolder("report13-bench-", [](std::string& error) {
          return bench::writeData(matrixDataSet(), error);
        }) {}
};

// One folder is built on the first call and shared by all three benchmarks for the rest of the
// process.
DataFolder& folder() {
  static DataFolder f;
  return f;
}

// 400 * 302 + 300 + 4 = 121104 cells: each ingredient row holds its nutrient values plus two more
// cells, plus one cell per nutrient, plus four.
constexpr double kCells = double(kIngredients) * (kNutrients + 2) + kNutrients + 4;

void BM_Report13(benchmark::State& state) {
  if (!folder().ok()) {
    state.SkipWithError("data not written");
    return;
  }
  reports::data::ReportGlobals globals;
  globals.selectComplejo = 1;
  double perCell = 0;
  bench::runThroughClass(state, globals, 13, [&](reports::excel::Context& context) {
    // uordblks counts the heap's allocated bytes, so the difference measures only what EXCEL13
    // leaves allocated; each iteration overwrites perCell, so the counter shows the last one.
    const auto before = mallinfo2().uordblks;
    reports::excel::EXCEL13(context);
    perCell = double(mallinfo2().uordblks - before) / kCells;
  });
  state.counters["bytes_per_cell"] = perCell;
  state.counters["cells"] = kCells;
}

// The same cells and formats written directly, from the loader's rows.
void BM_Report13Direct(benchmark::State& state) {
  if (!folder().ok()) {
    state.SkipWithError("data not written");
    return;
  }
  for (auto _ : state) {
    tables::dctInit();
    // The direct run writes Direct.xlsx into the current folder on each iteration.
    lxw_workbook* wb = workbook_new("Direct.xlsx");
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* code = workbook_add_format(wb);
    format_set_num_format(code, "#######0");
    lxw_format* value = workbook_add_format(wb);
    format_set_num_format(value, "##,###,###,##0.0000");
    const auto text = [&](int r, int c, const std::string& s, lxw_format* f = nullptr) {
      worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text::toUtf8(s).c_str(), f);
    };
    text(1, 1, "MATRIZ NUTRICIONAL", bold);
    text(3, 1, "Complejo: Planta", bold);
    text(4, 1, "Empresa: Empresa", bold);
    worksheet_merge_range(ws, 0, 0, 0, 7, "MATRIZ NUTRICIONAL", bold);
    // Row 4 holds the nutrient headings from column 3 on, so the first ingredient goes in row 5.
    int row = 4;
    std::size_t columns = 0;
    reports::data::walkMatrixView(
        reports::data::reportTables(), 1,
        [&](const std::vector<reports::data::MatrixViewColumn>& cols) {
          // columns is kept to size the width range of the value columns, which is set after the
          // walk.
          columns = cols.size();
          for (std::size_t i = 0; i < cols.size(); ++i) text(4, int(i) + 3, cols[i].name, bold);
        },
        [&](const reports::data::MatrixViewRow& r) {
          ++row;
          worksheet_write_number(ws, lxw_row_t(row - 1), 0, r.code, code);
          text(row, 2, r.name);
          for (const auto& [index, v] : r.values) {
            // Value index i lands in 0-based column i + 2, the same column as heading i (1-based i
            // + 3).
            worksheet_write_number(ws, lxw_row_t(row - 1), lxw_col_t(index + 2), v, value);
          }
        });
    worksheet_set_column(ws, 0, 0, 10, nullptr);
    worksheet_set_column(ws, 1, 1, 25, nullptr);
    // 0-based columns 2 to columns + 1 cover every heading column.
    worksheet_set_column(ws, 2, lxw_col_t(columns + 1), 10, nullptr);
    // A failed close marks the benchmark skipped, and the tables are still torn down after it.
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
    tables::dctKill();
  }
}

// The tables' share of both: the loader alone.
void BM_Report13Load(benchmark::State& state) {
  if (!folder().ok()) {
    state.SkipWithError("data not written");
    return;
  }
  for (auto _ : state) {
    tables::dctInit();
    // Only the view is loaded here, with the tables opened and closed on each iteration.
    benchmark::DoNotOptimize(reports::data::loadMatrixView(reports::data::reportTables(), 1));
    tables::dctKill();
  }
}

}  // namespace

// Three iterations each, on the shared 400 × 300 folder.
BENCHMARK(BM_Report13)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report13Direct)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report13Load)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program runs without transcripts (orvex01 switches them off); measure it that way.
int main(int argc, char** argv) {
  ole::setRecordTranscripts(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
