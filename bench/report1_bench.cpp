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

constexpr int kColumns = 10;
constexpr const char* kMoney = "$###,##0.0000";

using bench::registerBenchServer;
using bench::tempName;
using bench::writeActiveBook;

double cellValue(int r, int c) {
  return r * 1.25 + c;
}

void BM_CellsThroughClass(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempName("cells-class.xlsx");
  registerBenchServer();
  int window = 0;
  for (auto _ : state) {
    office::MSEXCELCLASS excel;
    excel.INIT(&window, 2, 1, 1, 1);
    excel.CREATEFILE();
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns + 1, c = i % kColumns + 1;
      excel.ASSIGNWITHFORMAT(r, c, text::numberText(cellValue(r, c)), kMoney);
    }
    if (!writeActiveBook(path)) state.SkipWithError("workbook not written");
    ole::releaseControls(&window);
    ole::shutdownServers();
  }
  std::filesystem::remove(path);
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
      const int r = i / kColumns, c = i % kColumns;
      worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cellValue(r + 1, c + 1), money);
    }
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * cells);
}

// A data folder with the generated complex, made once per benchmark.
struct DataFolder : bench::DataFolder {
  DataFolder(int formulas, int ingredients, int nutrients)
      : bench::DataFolder("report1-bench-", [=](std::string& error) {
          return bench::writeData(demo::generatedDataSet(formulas, ingredients, nutrients), error);
        }) {}
};

void BM_Report1(benchmark::State& state) {
  DataFolder folder(int(state.range(0)), 40, 25);
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  registerBenchServer();
  reports::data::ReportGlobals globals;
  globals.selectComplejo = 1;
  globals.parSol.fill(1);
  int window = 0;
  for (auto _ : state) {
    tables::dctInit();
    office::MSEXCELCLASS excel;
    excel.INIT(&window, 2, 1, 1, 1);
    reports::excel::Context context{excel, globals, nullptr, 1};
    reports::excel::EXCEL1(context);
    if (!writeActiveBook("Book1.xlsx")) state.SkipWithError("workbook not written");
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
  }
}

// The same cells, formats and formulas (with their results) written directly.
void writeDirect(lxw_workbook* wb, const std::vector<reports::data::SolutionBlock>& blocks) {
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  const auto format = [&](const char* numberFormat, bool centred, bool bold = false,
                          bool heading = false) {
    lxw_format* f = workbook_add_format(wb);
    if (numberFormat) format_set_num_format(f, numberFormat);
    if (centred) format_set_align(f, LXW_ALIGN_CENTER);
    if (bold) format_set_bold(f);
    if (heading) {
      format_set_bg_color(f, 0x808080);
      format_set_font_color(f, LXW_COLOR_WHITE);
    }
    format_set_font_size(f, 12);
    return f;
  };
  lxw_format* bold = format(nullptr, false, true);
  lxw_format* head = format(nullptr, true, true, true);
  lxw_format* pct = format("##0.000", true);
  lxw_format* money = format(kMoney, true);
  lxw_format* code = format("###0", true);
  lxw_format* limit = format("$###,###0.0000", true);
  lxw_format* total = format(nullptr, true, true);
  lxw_format* plainMoney = format(kMoney, false);
  lxw_format* plainCode = format("###0", false);
  lxw_format* nutValue = format("###,##0.0000", false);
  lxw_format* nutLimit = format("###,###0.0000", false);
  const auto text = [&](int r, int c, const std::string& s, lxw_format* f = nullptr) {
    worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), text::toUtf8(s).c_str(), f);
  };
  const auto number = [&](int r, int c, double v, lxw_format* f) {
    worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v, f);
  };
  const auto formula = [&](int r, int c, const std::string& f, double v, lxw_format* fmt) {
    worksheet_write_formula_num(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), f.c_str(), fmt, v);
  };
  int row = 1;
  for (const auto& b : blocks) {
    const int R = row, H = R + 5;
    text(R, 1, "Complejo: Planta", bold);
    text(R + 1, 1, "Empresa: Empresa", bold);
    text(R + 2, 1, "Formula " + b.nombre, bold);
    text(R + 2, 5, "Batch: 1,000 Kgs.", bold);
    for (int c = 1; c <= 11; ++c) text(H, c, "HEAD", head);
    text(R + 4, 14, "Ingredientes Rechazados");
    text(R + 4, 19, "Especificaciones Nutricionales");
    int used = H, rejected = H, nutrients = H;
    double sumC = 0, sumD = 0, sumF = 0;
    for (const auto& l : b.lines) {
      if (l.used()) {
        const int r = ++used;
        const std::string rs = std::to_string(r);
        number(r, 3, l.solucion, pct);
        number(r, 5, l.precio, money);
        formula(r, 6, "=10*C" + rs + "*E" + rs, l.costoTn, money);
        number(r, 7, l.minSens, money);
        number(r, 8, l.maxSens, money);
        number(r, 9, l.minimo, pct);
        number(r, 10, l.maximo, pct);
        number(r, 11, -l.ahorroMax, limit);
        number(r, 4, l.kilos, pct);
        number(r, 1, l.code, code);
        text(r, 2, l.name);
        sumC += l.solucion, sumD += l.kilos, sumF += l.costoTn;
      } else {
        const int r = ++rejected;
        number(r, 15, l.precio, plainMoney);
        number(r, 16, l.minSens, plainMoney);
        number(r, 13, l.code, plainCode);
        text(r, 14, l.name);
      }
    }
    const std::string first = std::to_string(H + 1), last = std::to_string(used);
    formula(used + 1, 6, "=SUM(F" + first + ":F" + last + ")", sumF, total);
    formula(used + 1, 3, "=SUM(C" + first + ":C" + last + ")", sumC, total);
    formula(used + 1, 4, "=SUM(D" + first + ":D" + last + ")", sumD, total);
    for (const auto& n : b.nutrients) {
      const int r = ++nutrients;
      text(r, 19, n.name);
      text(r, 21, n.unit);
      number(r, 18, n.code, plainCode);
      number(r, 20, n.solucion, nutValue);
      number(r, 22, n.minimo, nutLimit);
      number(r, 23, n.maximo, nutLimit);
      number(r, 24, -n.ahorroMax, plainMoney);
    }
    row = std::max({used, rejected, nutrients}) + 4;
  }
  for (int c = 0; c < 24; ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
}

void BM_Report1Direct(benchmark::State& state) {
  DataFolder folder(int(state.range(0)), 40, 25);
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  for (auto _ : state) {
    tables::dctInit();
    const auto blocks = reports::data::loadSolution(reports::data::reportTables(), 1, {});
    lxw_workbook* wb = workbook_new("Direct.xlsx");
    writeDirect(wb, blocks);
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
    tables::dctKill();
  }
}

// The tables' share of both: the loader alone.
void BM_Report1Load(benchmark::State& state) {
  DataFolder folder(int(state.range(0)), 40, 25);
  if (!folder.ok()) {
    state.SkipWithError("data not written");
    return;
  }
  for (auto _ : state) {
    tables::dctInit();
    benchmark::DoNotOptimize(reports::data::loadSolution(reports::data::reportTables(), 1, {}));
    tables::dctKill();
  }
}

}  // namespace

BENCHMARK(BM_CellsThroughClass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellsDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report1)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report1Direct)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Report1Load)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program runs without transcripts (orvex01 switches them off); measure it that way.
int main(int argc, char** argv) {
  ole::setRecordTranscripts(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
