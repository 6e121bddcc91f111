// The weighted-cost workbook end to end over a large OUTPUT table (table read, automation texts
// built, parsed and applied, file written) beside the same cells, formats and formulas written
// with libxlsxwriter directly after the same table read.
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
#include "reports/data/report_tables.h"
#include "reports/data/weighted_cost.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tools/data_set.h"

namespace {

using bench::registerBenchServer;
using bench::tempName;
using bench::writeActiveBook;

// `records` OUTPUT records: a fifth rations, the rest ingredients, in mixed table order.
std::vector<demo::OutputRecord> generated(int records) {
  std::vector<demo::OutputRecord> out;
  out.reserve(static_cast<std::size_t>(records));
  // Every fifth record, starting at 0, is a ration (shorts[0] = 1) and the rest are ingredients
  // (2), so 100000 records give 20000 rations interleaved with 80000 ingredients.
  for (int i = 0; i < records; ++i) {
    demo::OutputRecord r;
    const bool ration = i % 5 == 0;
    // The second and third shorts split i at 30000 to stay in int16 range: i = 65001 gives 5001
    // and 2.
    r.shorts = {static_cast<std::int16_t>(ration ? 1 : 2), static_cast<std::int16_t>(i % 30000),
                static_cast<std::int16_t>(i / 30000), 0};
    // The literal passes through text::ansi before it is stored, and the record number keeps every
    // name distinct.
    r.strings[0] = text::ansi(ration ? "Ración " : "Ingrediente ") + std::to_string(i);
    r.longs[0] = 1000 + i % 4000;
    // The reals cycle with periods 97, 13, 7 and 3, so the values vary across records.
    r.reals = {1.5 + i % 97, 200.25 + i % 13, 300.5 * (i % 7), 0.125 + i % 3, 2.5, 1.75};
    out.push_back(std::move(r));
  }
  return out;
}

struct DataFolder : bench::DataFolder {
  explicit DataFolder(int records)
      : bench::DataFolder("report12-bench-", [=](std::string& error) {
          demo::DataSet d;
          d.complexes = {{1, "Planta", "Empresa", 1000}};
          return bench::writeData(d, error) && demo::writeOutput(generated(records), error);
        }) {}
};

void BM_Report12(benchmark::State& state) {
  // A new folder is written for each benchmark run, outside the timed loop, and a failed write
  // skips the benchmark.
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  reports::data::ReportGlobals globals;
  globals.selectComplejo = 1;
  // runThroughClass times EXCEL12 through the automation route, with complex 1 selected in
  // globals.
  bench::runThroughClass(state, globals, 12, [&](reports::excel::Context& context) {
    reports::excel::EXCEL12(context);
  });
}

// The same cells, number formats, formulas (with their results), widths and the look of the
// two AutoFormat 10 blocks (bold grey heading row with a line under it, banded body rows).
void writeDirect(lxw_workbook* wb, const reports::data::WeightedCost& d) {
  // Rows and columns below are 1-based, as in the report; the text, number and formula helpers
  // convert them to libxlsxwriter's 0-based indices.
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  constexpr lxw_color_t kGrey = 0xC0C0C0;
  struct Look {
    lxw_format* plain;
    lxw_format* banded;
  };
  // Each number format gets a plain variant and a grey banded variant; general has no number
  // format set.
  const auto look = [&](const char* numberFormat) {
    Look l{workbook_add_format(wb), workbook_add_format(wb)};
    if (numberFormat) {
      format_set_num_format(l.plain, numberFormat);
      format_set_num_format(l.banded, numberFormat);
    }
    format_set_bg_color(l.banded, kGrey);
    return l;
  };
  const Look general = look(nullptr);
  const Look code = look("###0");
  const Look kg = look("###,###,##0");
  const Look money = look("###,###,##0.00");
  const Look fine = look("###,###,##0.0000");
  lxw_format* heading = workbook_add_format(wb);
  format_set_bold(heading);
  format_set_bg_color(heading, kGrey);
  format_set_bottom(heading, LXW_BORDER_THIN);
  format_set_align(heading, LXW_ALIGN_CENTER);
  // Banding counts from a block's first body row: with first = 8, rows 8, 10 and so on are grey
  // and rows 9, 11 and so on plain, and the totals row follows the same rule.
  const auto pick = [](const Look& l, int row, int first) {
    return (row - first) % 2 == 0 ? l.banded : l.plain;
  };
  const auto text = [&](int r, int c, const std::string& s, lxw_format* f) {
    worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text::toUtf8(s).c_str(), f);
  };
  const auto number = [&](int r, int c, double v, lxw_format* f) {
    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v, f);
  };
  // The result is stored with the formula, so readers see values without recalculating.
  const auto formula = [&](int r, int c, const std::string& f, double v, lxw_format* fmt) {
    worksheet_write_formula_num(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f.c_str(), fmt, v);
  };
  text(3, 1, "Complejo: Planta", nullptr);
  text(4, 1, "Empresa: Empresa", nullptr);
  text(5, 1, "Reporte de Costos Ponderados", nullptr);
  for (int c = 1; c <= 6; ++c) text(7, c, "Heading", heading);
  // The first block's heading is row 7, so its body starts at row 8.
  int row = 7;
  for (const auto& r : d.rations) {
    ++row;
    const std::string s = std::to_string(row);
    number(row, 1, r.code, pick(code, row, 8));
    text(row, 2, r.name, pick(general, row, 8));
    number(row, 3, r.kgBatch, pick(kg, row, 8));
    number(row, 4, r.tonnes, pick(money, row, 8));
    number(row, 5, r.costTn, pick(money, row, 8));
    // Each ration's total is tonnes times cost per tonne: row 8 gets =(D8*E8), with r.totalCost as
    // its stored result.
    formula(row, 6, "=(D" + s + "*E" + s + ")", r.totalCost, pick(money, row, 8));
  }
  const int R = row;
  // With two rations R is 9, so the totals go in row 10 as =SUM(D8:D9) and =SUM(F8:F9).
  formula(R + 1, 4, "=SUM(D8:D" + std::to_string(R) + ")", d.rationTonnes, pick(money, R + 1, 8));
  formula(R + 1, 6, "=SUM(F8:F" + std::to_string(R) + ")", d.rationCost, pick(money, R + 1, 8));
  text(R + 1, 1, "Totales", pick(general, R + 1, 8));
  // The ingredient block's heading sits three rows below the totals (row 13 in the two-ration
  // example) and spans seven columns.
  const int h = R + 4;
  for (int c = 1; c <= 7; ++c) text(h, c, "Heading", heading);
  row = h;
  for (const auto& i : d.ingredients) {
    ++row;
    number(row, 1, i.code, pick(code, row, h + 1));
    text(row, 2, i.name, pick(general, row, h + 1));
    number(row, 3, i.priceKg, pick(fine, row, h + 1));
    number(row, 4, i.tonnes, pick(fine, row, h + 1));
    number(row, 5, i.mixPercent, pick(money, row, h + 1));
    number(row, 6, i.totalCost, pick(money, row, h + 1));
    number(row, 7, i.costPercent, pick(money, row, h + 1));
  }
  // u is the ingredient totals row, the one after the last ingredient; its sums run from the row
  // after the heading to u − 1.
  const int u = row + 1;
  const std::string range = std::to_string(h + 1) + ":";
  formula(u, 4, "=SUM(D" + range + "D" + std::to_string(u - 1) + ")", d.ingredientTonnes,
          pick(money, u, h + 1));
  formula(u, 6, "=SUM(F" + range + "F" + std::to_string(u - 1) + ")", d.ingredientCost,
          pick(money, u, h + 1));
  text(u, 1, "Totales", pick(general, u, h + 1));
  text(u + 2, 1, text::ansi("Costo Ponderado de Producción"), nullptr);
  // The weighted cost divides total cost by total tonnes of the ingredient block; when weighted is
  // empty, the stored result is 0.
  formula(u + 2, 6, "=(F" + std::to_string(u) + "/D" + std::to_string(u) + ")",
          d.weighted.value_or(0), money.plain);
  // Widths for the seven used columns, set after all cells are written.
  const double widths[] = {6, 20, 14, 14, 14, 14, 14};
  for (int c = 0; c < 7; ++c) {
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
  }
}

void BM_Report12Direct(benchmark::State& state) {
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  // runDirect times the same table read followed by writeDirect on the loaded rows.
  bench::runDirect(
      state, [] { return reports::data::loadWeightedCost(reports::data::reportTables()); },
      [](lxw_workbook* wb, const auto& rows) { writeDirect(wb, rows); });
}

// The table's share of both: the loader alone.
void BM_Report12Load(benchmark::State& state) {
  DataFolder folder(int(state.range(0)));
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  // Opening and closing the tables is inside the loop, as in both full runs.
  for (auto _ : state) {
    tables::dctInit();
    benchmark::DoNotOptimize(reports::data::loadWeightedCost(reports::data::reportTables()));
    tables::dctKill();
  }
}

}  // namespace

// Each one runs 100000 OUTPUT records for three iterations.
BENCHMARK(BM_Report12)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report12Direct)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report12Load)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program runs without transcripts (orvex01 switches them off); measure it that way.
int main(int argc, char** argv) {
  // Set before any benchmark runs, so all three measure the same setting.
  ole::setRecordTranscripts(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
