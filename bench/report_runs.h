#pragma once
// The iteration loops of the report benchmarks: a report routine through the spreadsheet class
// and our server, and its direct reference through libxlsxwriter.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "bench/bench_support.h"
#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "reports/data/procedure_locals.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "tables/objects.h"

namespace bench {

// Each iteration: the tables opened, `call` given the context of report `number` (it runs the
// routine), the workbook written, the server shut down.
template <class Call>
void runThroughClass(benchmark::State& state, const reports::data::ReportGlobals& globals,
                     int number, Call call) {
  registerBenchServer();
  int window = 0;
  for (auto _ : state) {
    tables::dctInit();
    office::MSEXCELCLASS excel;
    excel.INIT(&window, 2, 1, 1, 1);
    reports::excel::Context context{
        excel, globals, nullptr, std::uint8_t(number), reports::data::reportTables, "velm.ini"};
    call(context);
    if (!writeActiveBook("Book1.xlsx")) state.SkipWithError("workbook not written");
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
  }
}

// Each iteration: the tables opened, the loader's rows read and written straight with
// libxlsxwriter, the workbook closed.
template <class Load, class Write>
void runDirect(benchmark::State& state, Load load, Write write) {
  for (auto _ : state) {
    tables::dctInit();
    const auto rows = load();
    lxw_workbook* wb = workbook_new("Direct.xlsx");
    write(wb, rows);
    if (workbook_close(wb) != LXW_NO_ERROR) state.SkipWithError("workbook not written");
    tables::dctKill();
  }
}

}  // namespace bench
