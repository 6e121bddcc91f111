#pragma once
// One iteration loop for the reports' direct references: the tables opened, the loader's rows
// read and written straight with libxlsxwriter, the workbook closed, in every iteration.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "tables/objects.h"

namespace bench {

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
