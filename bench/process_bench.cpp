// The solution workbook and the solution document as the user gets them: the built orvex01 run
// as a whole process on the bench complex (formulas x 40 ingredients x 25 nutrients), each run
// beside a reference process writing the same file the plainest way, in the same benchmark.
// Counters: seconds and peak memory of both, their ratios and whether they are within budget.
//
// This program is also its own reference: "--reference-xlsx" writes the solution cells with
// libxlsxwriter in constant-memory mode in the current folder; "--reference-docx DIR OUT" zips
// the document parts kept in DIR with libzip at deflate's usual level.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_support.h"
#include "platform/text/cp1252.h"
#include "reports/data/report_tables.h"
#include "reports/data/solution.h"
#include "tables/objects.h"
#include "tools/demo_content.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr const char* kMoney = "$###,##0.0000";

// ---- the references ----

// One cell of the reference workbook, kept until its block is written in row order (the
// constant-memory mode takes rows in order only).
struct RefCell {
  int row, col;
  enum class Kind { Text, Number, Formula } kind;
  std::string text;
  double number;
  lxw_format* format;
};

int writeReferenceXlsx() {
  tables::dctInit();
  const auto blocks = reports::data::loadSolution(reports::data::reportTables(), 1, {});
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt("Reference.xlsx", &options);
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
  for (int c = 0; c < 24; ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
  std::vector<RefCell> cells;
  const auto text = [&](int r, int c, const std::string& s, lxw_format* f = nullptr) {
    cells.push_back({r, c, RefCell::Kind::Text, text::toUtf8(s), 0, f});
  };
  const auto number = [&](int r, int c, double v, lxw_format* f) {
    cells.push_back({r, c, RefCell::Kind::Number, {}, v, f});
  };
  const auto formula = [&](int r, int c, std::string f, double v, lxw_format* fmt) {
    cells.push_back({r, c, RefCell::Kind::Formula, std::move(f), v, fmt});
  };
  int row = 1;
  for (const auto& b : blocks) {
    cells.clear();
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
        number(r, 1, l.code, code);
        text(r, 2, l.name);
        number(r, 3, l.solucion, pct);
        number(r, 4, l.kilos, pct);
        number(r, 5, l.precio, money);
        formula(r, 6, "=10*C" + rs + "*E" + rs, l.costoTn, money);
        number(r, 7, l.minSens, money);
        number(r, 8, l.maxSens, money);
        number(r, 9, l.minimo, pct);
        number(r, 10, l.maximo, pct);
        number(r, 11, -l.ahorroMax, limit);
        sumC += l.solucion, sumD += l.kilos, sumF += l.costoTn;
      } else {
        const int r = ++rejected;
        number(r, 13, l.code, plainCode);
        text(r, 14, l.name);
        number(r, 15, l.precio, plainMoney);
        number(r, 16, l.minSens, plainMoney);
      }
    }
    const std::string first = std::to_string(H + 1), last = std::to_string(used);
    formula(used + 1, 3, "=SUM(C" + first + ":C" + last + ")", sumC, total);
    formula(used + 1, 4, "=SUM(D" + first + ":D" + last + ")", sumD, total);
    formula(used + 1, 6, "=SUM(F" + first + ":F" + last + ")", sumF, total);
    for (const auto& n : b.nutrients) {
      const int r = ++nutrients;
      number(r, 18, n.code, plainCode);
      text(r, 19, n.name);
      number(r, 20, n.solucion, nutValue);
      text(r, 21, n.unit);
      number(r, 22, n.minimo, nutLimit);
      number(r, 23, n.maximo, nutLimit);
      number(r, 24, -n.ahorroMax, plainMoney);
    }
    std::stable_sort(cells.begin(), cells.end(), [](const RefCell& a, const RefCell& b) {
      return std::tie(a.row, a.col) < std::tie(b.row, b.col);
    });
    for (const RefCell& c : cells) {
      const auto r = lxw_row_t(c.row - 1);
      const auto col = lxw_col_t(c.col - 1);
      switch (c.kind) {
        case RefCell::Kind::Text:
          worksheet_write_string(ws, r, col, c.text.c_str(), c.format);
          break;
        case RefCell::Kind::Number:
          worksheet_write_number(ws, r, col, c.number, c.format);
          break;
        case RefCell::Kind::Formula:
          worksheet_write_formula_num(ws, r, col, c.text.c_str(), c.format, c.number);
          break;
      }
    }
    row = std::max({used + 1, rejected, nutrients}) + 4;
  }
  tables::dctKill();
  return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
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

void BM_Report1Process(benchmark::State& state) {
  const int formulas = int(state.range(0));
  bench::DataFolder folder("report1-process-", [&](std::string& error) {
    return bench::writeData(benchComplex(formulas), error) && demo::writeVelmIni(".", 1, error);
  });
  if (!folder.ok()) {
    state.SkipWithError(("data not written: " + folder.error()).c_str());
    return;
  }
  const std::string where = folder.path().string();
  Totals t;
  for (auto _ : state) {
    std::filesystem::remove(folder.path() / "Book1.xlsx");
    const bench::ChildRun ours = bench::runChild(ORVEX01_PATH, where, {});
    const bench::ChildRun ref = runSelf(where, {"--reference-xlsx"});
    if (!ours.ok || !ref.ok) {
      state.SkipWithError((ours.ok ? ref.failure : ours.failure).c_str());
      return;
    }
    state.SetIterationTime(ours.seconds);
    t.ours.push_back(ours.seconds);
    t.reference.push_back(ref.seconds);
    t.oursPeak = std::max(t.oursPeak, ours.peakBytes);
    t.referencePeak = std::max(t.referencePeak, ref.peakBytes);
  }
  t.report(state, 2.0, 1.5, 0);
}

void BM_Report21Process(benchmark::State& state) {
  const int formulas = int(state.range(0));
  bench::DataFolder folder("report21-process-", [&](std::string& error) {
    return bench::writeData(benchComplex(formulas), error) && demo::writeVelmIni(".", 21, error);
  });
  if (!folder.ok()) {
    state.SkipWithError(("data not written: " + folder.error()).c_str());
    return;
  }
  const std::string where = folder.path().string();
  const std::string parts = (folder.path() / "parts").string();
  Totals t;
  bool unpacked = false;
  for (auto _ : state) {
    std::filesystem::remove(folder.path() / "Document1.docx");
    const bench::ChildRun ours = bench::runChild(ORVEX01_PATH, where, {});
    if (ours.ok && !unpacked) {
      // The reference zips exactly the parts our run produced.
      unpacked = unpackParts((folder.path() / "Document1.docx").string(), parts);
    }
    const bench::ChildRun ref =
        runSelf(where, {"--reference-docx", parts, (folder.path() / "Reference.docx").string()});
    if (!ours.ok || !unpacked || !ref.ok) {
      state.SkipWithError((!ours.ok ? ours.failure : unpacked ? ref.failure : "no parts").c_str());
      return;
    }
    state.SetIterationTime(ours.seconds);
    t.ours.push_back(ours.seconds);
    t.reference.push_back(ref.seconds);
    t.oursPeak = std::max(t.oursPeak, ours.peakBytes);
    t.referencePeak = std::max(t.referencePeak, ref.peakBytes);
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
  if (argc >= 2 && std::strcmp(argv[1], "--reference-xlsx") == 0) return writeReferenceXlsx();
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
