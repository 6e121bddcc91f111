// The ingredient usage and nutrient participation workbooks end to end (tables read,
// automation texts built, parsed and applied, file written) beside the same rows written with
// libxlsxwriter directly after the same loader.
#include <benchmark/benchmark.h>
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
#include "reports/data/ingredient_usage.h"
#include "reports/data/nutrient_participation.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tools/demo_content.h"

namespace {

using bench::registerBenchServer;
using bench::tempName;
using bench::writeActiveBook;

// The bench complex with every ingredient carrying every nutrient, and unrounded inclusions.
demo::DataSet benchData(int formulas, int ingredients, int nutrients) {
  demo::DataSet d = demo::generatedDataSet(formulas, ingredients, nutrients);
  // Each unrounded inclusion equals its solution. The matrix gains one entry per ingredient and
  // nutrient pair; ingredient 3 with nutrient 2 gets 0.5 + 0.03 + 0.2 = 0.73.
  for (demo::FormulaIngredient& l : d.formulaIngredients) l.sinRedondeos = l.solucion;
  for (const demo::Ingredient& i : d.ingredients) {
    for (const demo::Nutrient& n : d.nutrients) {
      d.matrix.push_back({i.complex, i.code, n.code, 0.5 + 0.01 * i.code + 0.1 * n.code});
    }
  }
  return d;
}

struct DataFolder : bench::DataFolder {
  explicit DataFolder(int formulas)
      : bench::DataFolder("formula-reports-bench-", [=](std::string& error) {
          return bench::writeData(benchData(formulas, 40, 25), error);
        }) {}
};

void runRoutine(benchmark::State& state, reports::excel::Routine routine) {
  // Each benchmark gets a fresh data folder for its whole run; data that cannot be written skips
  // the benchmark.
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  reports::data::ReportGlobals globals;
  // Complex 1 is the same complex the direct loaders read.
  globals.selectComplejo = 1;
  bench::runThroughClass(state, globals, 0,
                         [&](reports::excel::Context& context) { routine(context); });
}

void BM_Usage(benchmark::State& state) {
  runRoutine(state, reports::excel::EXCEL2);
}
void BM_Participation(benchmark::State& state) {
  runRoutine(state, reports::excel::EXCEL4);
}

struct Sheet {
  lxw_workbook* wb;
  lxw_worksheet* ws;
  // Rows and columns are one-based here and are shifted to libxlsxwriter's zero-based cells. Texts
  // are converted from Windows-1252 to UTF-8.
  void text(int r, int c, const std::string& s, lxw_format* f = nullptr) {
    worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text::toUtf8(s).c_str(), f);
  }
  void number(int r, int c, double v, lxw_format* f) {
    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v, f);
  }
  // Each call adds a new format to the workbook.
  lxw_format* format(const char* numberFormat) {
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, numberFormat);
    return f;
  }
};

void writeUsageDirect(lxw_workbook* wb, const std::vector<reports::data::UsageBlock>& blocks) {
  Sheet s{wb, workbook_add_worksheet(wb, nullptr)};
  lxw_format* code = s.format("###0");
  lxw_format* price = s.format("$ ###,###0.000");
  lxw_format* inclusion = s.format("###0.0000");
  lxw_format* production = s.format("#####0.00");
  lxw_format* consumption = s.format("###,###,##0.00");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  s.text(1, 1, "REPORTE DE USO DE INGREDIENTES", bold);
  // The title written at A1 is then merged across A1:F1 with the same text.
  worksheet_merge_range(s.ws, 0, 0, 0, 5, "REPORTE DE USO DE INGREDIENTES", bold);
  s.text(3, 1, "Complejo: Planta");
  s.text(4, 1, "Empresa: Empresa");
  int row = 4;
  for (const auto& b : blocks) {
    // For a first block with two rows, the header is at row 6, the headings at 7, the data at 8
    // and 9, and the total at 10.
    row += 2;
    s.number(row, 1, b.code, code);
    s.text(row, 2, b.name);
    s.number(row, 3, b.precio, price);
    ++row;
    for (int c = 1; c <= 5; ++c) s.text(row, c, "Heading");
    const int heading = row;
    for (const auto& r : b.rows) {
      ++row;
      s.number(row, 1, r.formula, code);
      s.text(row, 2, r.nombre);
      s.number(row, 3, r.solucion, inclusion);
      s.number(row, 4, r.produccion, production);
      s.number(row, 5, r.consumo, consumption);
      s.text(row, 6, b.unidad);
    }
    ++row;
    // For that block this gives =SUM(E8:E9), written at zero-based row 9, column 4, with the
    // block's total as its cached value.
    const std::string f =
        "=SUM(E" + std::to_string(heading + 1) + ":E" + std::to_string(row - 1) + ")";
    worksheet_write_formula_num(s.ws, lxw_row_t(row - 1), 4, f.c_str(), bold, b.total);
  }
  for (int c = 0; c < 6; ++c) worksheet_set_column(s.ws, lxw_col_t(c), lxw_col_t(c), 16, nullptr);
}

void writeParticipationDirect(lxw_workbook* wb,
                              const std::vector<reports::data::ParticipationFormula>& formulas) {
  Sheet s{wb, workbook_add_worksheet(wb, nullptr)};
  lxw_format* level = s.format("##,###,##0.0000");
  lxw_format* percent = s.format("##0.000");
  lxw_format* code = s.format("###0");
  lxw_format* content = s.format("##,###,##0.00");
  int R = 1;
  for (const auto& f : formulas) {
    s.text(R, 1, "Complejo: Planta");
    s.text(R + 1, 1, "Empresa: Empresa");
    s.text(R + 2, 1, "Formula " + f.head.nombre);
    s.text(R + 2, 4, "Batch: 1,000 Kgs.");
    s.text(R + 2, 7, "Produccion:    20 Tn.");
    // Each formula has three header rows, then each nutrient has a name row, a heading row, its
    // rows and a gap of two. For the first formula, the name is at row 5, the headings at 6 and
    // the data from 7.
    R += 3;
    for (const auto& n : f.nutrients) {
      s.text(R + 1, 1, "Nutriente    1 " + n.name);
      s.number(R + 1, 5, n.solucion, level);
      s.text(R + 1, 6, n.unit);
      for (int c : {1, 3, 4, 5}) s.text(R + 2, c, "Heading");
      R += 2;
      for (const auto& r : n.rows) {
        ++R;
        s.number(R, 1, r.solucion, percent);
        s.number(R, 2, r.ingrediente, code);
        s.text(R, 3, r.name);
        s.number(R, 4, r.contribucion, percent);
        s.number(R, 5, r.valor, content);
        s.text(R, 6, n.unit);
      }
      R += 2;
    }
  }
  for (int c = 0; c < 6; ++c) worksheet_set_column(s.ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
}

void BM_UsageDirect(benchmark::State& state) {
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  // Each iteration reopens the tables, loads the usage blocks for complex 1 and writes them
  // straight to Direct.xlsx.
  bench::runDirect(
      state, [] { return reports::data::loadIngredientUsage(reports::data::reportTables(), 1); },
      [](lxw_workbook* wb, const auto& rows) { writeUsageDirect(wb, rows); });
}

void BM_ParticipationDirect(benchmark::State& state) {
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  bench::runDirect(
      state,
      [] { return reports::data::loadNutrientParticipation(reports::data::reportTables(), 1); },
      [](lxw_workbook* wb, const auto& rows) { writeParticipationDirect(wb, rows); });
}

}  // namespace

// Each benchmark runs three iterations on 300 formulas, so the reports and their direct references
// run on the same data.
BENCHMARK(BM_Usage)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UsageDirect)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Participation)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParticipationDirect)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program runs without transcripts (orvex01 switches them off); measure it that way.
int main(int argc, char** argv) {
  // Transcripts are switched off before any benchmark runs, which is why this file has its own
  // main instead of BENCHMARK_MAIN.
  ole::setRecordTranscripts(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
