// Writing N cells through the automation server (texts built, parsed, applied, file
// written) beside libxlsxwriter writing the same cells and formats directly; and the model's
// memory per cell.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <string>

#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/number.h"

namespace {

constexpr int kColumns = 10;

// mkstemp replaces the Xs with a unique name and creates the file; only the name is needed, so the
// descriptor is closed at once.
std::string tempFile() {
  char name[] = "/tmp/sheet-bench-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd >= 0) ::close(fd);
  return name;
}

// Gives the same values as the report benchmark for the same 1-based row and column; r = 2, c = 5
// gives 7.5.
double cellValue(int r, int c) {
  return r * 1.25 + c;
}

// What a report costs: per cell the select, the value and the number format, as texts
// through the container control; then the file.
void BM_ThroughServer(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempFile();
  sheet::ExcelServer* server = nullptr;
  // The factory records each server it makes in `server`, so after setCreate the loop can reach
  // the model that the texts built.
  ole::registerServer("Excel.Application", [&server] {
    auto s = std::make_unique<sheet::ExcelServer>();
    server = s.get();
    return s;
  });
  for (auto _ : state) {
    ole::OleControl control;
    control.setCreate("Excel.Application");
    // A workbook must exist before any cell text can apply.
    control.getProperty("Workbooks.Add");
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns + 1, c = i % kColumns + 1;
      // Each cell costs three texts; for i = 23 the first is "Cells(3,4).Select".
      control.getProperty("Cells(" + text::numberText(r) + "," + text::numberText(c) + ").Select");
      control.setProperty("ActiveCell.FormulaR1C1", text::numberText(cellValue(r, c)));
      control.setProperty("Selection.NumberFormat", "$###,##0.0000");
    }
    // The file is written from the server's active workbook directly, not through another text.
    sheet::writeXlsx(*server->state()->active, path, nullptr);
    // After the shutdown `server` points to a destroyed server until the next setCreate runs the
    // factory again.
    ole::shutdownServers();
  }
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * cells);
}

// The model alone, then written: the server's share without the container.
void BM_ModelAndFile(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempFile();
  for (auto _ : state) {
    // Works on the model only: no container and no texts, just cells set and styled, then the file
    // written.
    sheet::Workbook book("Book1");
    auto& ws = *book.sheet(0);
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns + 1, c = i % kColumns + 1;
      ws.setValue(r, c, sheet::CellValue::ofNumber(cellValue(r, c)));
      // The format is changed through a callback on the cell's style rather than by passing a
      // whole style.
      ws.restyleCell(r, c, [](sheet::Style& s) { s.numberFormat = "$###,##0.0000"; });
    }
    sheet::writeXlsx(book, path, nullptr);
  }
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * cells);
}

void BM_LibxlsxwriterDirect(benchmark::State& state) {
  const int cells = int(state.range(0));
  const std::string path = tempFile();
  for (auto _ : state) {
    lxw_workbook* wb = workbook_new(path.c_str());
    // The sheet is named "Sheet1" here; the other direct benchmark passes nullptr.
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, "$###,##0.0000");
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns, c = i % kColumns;
      worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cellValue(r + 1, c + 1), f);
    }
    // The close result is not checked here, so a failed write still counts as a timed iteration.
    workbook_close(wb);
  }
  ::unlink(path.c_str());
  state.SetItemsProcessed(state.iterations() * cells);
}

// Measures heap growth with glibc's mallinfo2: allocated bytes before and after building a mixed
// sheet, divided by the cell count.
void BM_ModelBytesPerCell(benchmark::State& state) {
  const int cells = int(state.range(0));
  double perCell = 0;
  for (auto _ : state) {
    const auto before = mallinfo2().uordblks;
    auto book = std::make_unique<sheet::Workbook>("Book1");
    auto& ws = *book->sheet(0);
    for (int i = 0; i < cells; ++i) {
      const int r = i / kColumns + 1, c = i % kColumns + 1;
      // Column 2 holds text and column 6 a formula; every other column holds a number, so the
      // count covers all three kinds of cell.
      if (c == 2) {
        ws.setValue(r, c, sheet::CellValue::ofText("Ingrediente de nombre largo  "));
      } else if (c == 6) {
        // For row 3 this gives "10*C3*E3", the same shape as the cost formula of the solution
        // workbook.
        ws.setFormula(r, c, "10*C" + std::to_string(r) + "*E" + std::to_string(r));
      } else {
        ws.setValue(r, c, sheet::CellValue::ofNumber(cellValue(r, c)));
      }
      // Odd columns get "##0.000" and even columns "###0".
      ws.restyleCell(r, c, [c](sheet::Style& s) { s.numberFormat = c % 2 ? "##0.000" : "###0"; });
    }
    // computeAll runs before the second reading, so any memory taken by computing the formulas is
    // counted.
    ws.computeAll();
    // With 10000 cells, 2,500,000 extra bytes would give 250 bytes per cell.
    perCell = double(mallinfo2().uordblks - before) / cells;
    // Keeps the book alive up to this point; it is freed when the iteration ends, after the
    // reading.
    benchmark::DoNotOptimize(book);
  }
  // The counter holds the last iteration's figure; Iterations(1) makes that the only one.
  state.counters["bytes_per_cell"] = perCell;
}

}  // namespace

BENCHMARK(BM_ThroughServer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelAndFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibxlsxwriterDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// A single iteration is enough, because the figure is a memory amount, not a time.
BENCHMARK(BM_ModelBytesPerCell)->Arg(10000)->Iterations(1);

BENCHMARK_MAIN();
