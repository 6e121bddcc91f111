// The solution workbook and the solution document as the user gets them: the built orvex01 run
// as a whole process on the bench complex (formulas x 40 ingredients x 25 nutrients), each run
// beside a reference process writing the same file the plainest way, in the same benchmark.
// Counters: seconds and peak memory of both, their ratios and whether they are within budget.
//
// This program is also its own reference: "--reference-xlsx LIST" reads the same tables as the
// run and writes the cells listed in LIST (every cell of the workbook our run produced, with
// its format) with libxlsxwriter in constant-memory mode in the current folder; "--list-cells
// XLSX LIST" makes that list; "--reference-docx DIR OUT" zips the document parts kept in DIR
// with libzip at deflate's usual level.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_support.h"
#include "bench/cell_list.h"
#include "platform/text/cp1252.h"
#include "reports/data/report_tables.h"
#include "reports/data/solution.h"
#include "tables/objects.h"
#include "tools/demo_content.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// ---- the references ----

int writeReferenceXlsx(const std::string& list) {
  // The run reads these tables before it writes a cell; so does its reference.
  tables::dctInit();
  const auto blocks = reports::data::loadSolution(reports::data::reportTables(), 1, {});
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt("Reference.xlsx", &options);
  std::string error;
  const bool written = bench::writeCellList(list, wb, error);
  if (!written) std::fprintf(stderr, "%s\n", error.c_str());
  tables::dctKill();
  return workbook_close(wb) == LXW_NO_ERROR && written && !blocks.empty() ? 0 : 1;
}

int listCells(const std::string& xlsx, const std::string& list) {
  std::string error;
  if (bench::saveCellList(xlsx, list, error)) return 0;
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}

// Every part of `from` kept as a plain file under `dir` (names listed in dir/parts.txt).
bool unpackParts(const std::string& from, const std::string& dir) {
  int err = 0;
  zip_t* z = zip_open(from.c_str(), ZIP_RDONLY, &err);
  if (!z) return false;
  std::filesystem::create_directories(dir);
  std::ofstream list(dir + "/parts.txt");
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    if (!f) continue;
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    const std::string flat = std::to_string(i);
    std::ofstream(dir + "/" + flat, std::ios::binary) << bytes;
    list << flat << ' ' << st.name << '\n';
  }
  zip_close(z);
  return true;
}

int writeReferenceDocx(const std::string& dir, const std::string& out) {
  std::vector<std::pair<std::string, std::string>> parts;  // part name, file holding it
  std::ifstream list(dir + "/parts.txt");
  std::string flat, name;
  while (list >> flat >> name) parts.emplace_back(name, dir + "/" + flat);
  int err = 0;
  zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return 1;
  for (const auto& [part, file] : parts) {
    // Read from its file while the archive is written, as a streaming writer would.
    zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
    const zip_int64_t index = src ? zip_file_add(z, part.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) < 0) {
      if (src && index < 0) zip_source_free(src);
      zip_discard(z);
      return 1;
    }
  }
  return zip_close(z) == 0 ? 0 : 1;
}

// ---- the benchmarks ----

std::string selfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

bench::ChildRun runSelf(const std::string& folder, const std::vector<std::string>& args) {
  return bench::runChild(selfPath(), folder, args);
}

struct Totals {
  std::vector<double> ours, reference;
  double oursPeak = 0, referencePeak = 0;
  // One iteration: its time is ours, the peaks are the largest seen.
  void add(benchmark::State& state, const bench::ChildRun& o, const bench::ChildRun& r) {
    state.SetIterationTime(o.seconds);
    ours.push_back(o.seconds);
    reference.push_back(r.seconds);
    oursPeak = std::max(oursPeak, o.peakBytes);
    referencePeak = std::max(referencePeak, r.peakBytes);
  }
  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
  void report(benchmark::State& state, double timeBudget, double memoryBudget,
              double memoryCeiling) const {
    const double o = median(ours), r = median(reference);
    state.counters["ours_s"] = o;
    state.counters["reference_s"] = r;
    state.counters["time_ratio"] = r > 0 ? o / r : 0;
    state.counters["ours_MiB"] = oursPeak / kMiB;
    state.counters["reference_MiB"] = referencePeak / kMiB;
    state.counters["memory_ratio"] = referencePeak > 0 ? oursPeak / referencePeak : 0;
    const bool timeOk = r > 0 && o / r <= timeBudget;
    const bool memoryOk = (memoryBudget <= 0 || oursPeak <= memoryBudget * referencePeak) &&
                          (memoryCeiling <= 0 || oursPeak < memoryCeiling);
    state.counters["within_budget"] = timeOk && memoryOk ? 1 : 0;
  }
};

demo::DataSet benchComplex(int formulas) {
  return demo::generatedDataSet(formulas, 40, 25);
}

// The bench complex set up for `report`; null, with the benchmark skipped, when it could not
// be written.
std::unique_ptr<bench::DataFolder> benchFolder(benchmark::State& state, int formulas, int report) {
  auto folder = std::make_unique<bench::DataFolder>(
      "report" + std::to_string(report) + "-process-", [&](std::string& error) {
        return bench::writeData(benchComplex(formulas), error) &&
               demo::writeVelmIni(".", report, error);
      });
  if (folder->ok()) return folder;
  state.SkipWithError(("data not written: " + folder->error()).c_str());
  return nullptr;
}

void BM_Report1Process(benchmark::State& state) {
  const int formulas = int(state.range(0));
  const auto folder = benchFolder(state, formulas, 1);
  if (!folder) return;
  const std::string where = folder->path().string();
  const std::string list = (folder->path() / "cells.list").string();
  Totals t;
  bool listed = false;
  for (auto _ : state) {
    std::filesystem::remove(folder->path() / "Book1.xlsx");
    const bench::ChildRun ours = bench::runChild(ORVEX01_PATH, where, {});
    if (ours.ok && !listed) {
      // The reference writes exactly the cells our run produced.
      listed = runSelf(where, {"--list-cells", (folder->path() / "Book1.xlsx").string(), list}).ok;
    }
    const bench::ChildRun ref = runSelf(where, {"--reference-xlsx", list});
    if (!ours.ok || !listed || !ref.ok) {
      state.SkipWithError((!ours.ok ? ours.failure
                           : listed ? ref.failure
                                    : "no cell list")
                              .c_str());
      return;
    }
    t.add(state, ours, ref);
  }
  t.report(state, 2.0, 1.5, 0);
}

void BM_Report21Process(benchmark::State& state) {
  const int formulas = int(state.range(0));
  const auto folder = benchFolder(state, formulas, 21);
  if (!folder) return;
  const std::string where = folder->path().string();
  const std::string parts = (folder->path() / "parts").string();
  Totals t;
  bool unpacked = false;
  for (auto _ : state) {
    std::filesystem::remove(folder->path() / "Document1.docx");
    const bench::ChildRun ours = bench::runChild(ORVEX01_PATH, where, {});
    if (ours.ok && !unpacked) {
      // The reference zips exactly the parts our run produced.
      unpacked = unpackParts((folder->path() / "Document1.docx").string(), parts);
    }
    const bench::ChildRun ref =
        runSelf(where, {"--reference-docx", parts, (folder->path() / "Reference.docx").string()});
    if (!ours.ok || !unpacked || !ref.ok) {
      state.SkipWithError((!ours.ok ? ours.failure : unpacked ? ref.failure : "no parts").c_str());
      return;
    }
    t.add(state, ours, ref);
  }
  t.report(state, 3.0, 0, state.range(0) >= 3000 ? 100 * kMiB : 0);
}

}  // namespace

// The 3000-formula cases take tens of seconds a run: select them with --benchmark_filter.
BENCHMARK(BM_Report1Process)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report21Process)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--reference-xlsx") == 0)
    return writeReferenceXlsx(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--list-cells") == 0) return listCells(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--reference-docx") == 0)
    return writeReferenceDocx(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "--make-folder") == 0) {
    // A data folder for profiling by hand: --make-folder DIR FORMULAS REPORT.
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);
    std::string error;
    const bool ok = bench::writeData(benchComplex(std::atoi(argv[3])), error) &&
                    demo::writeVelmIni(".", std::atoi(argv[4]), error);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
