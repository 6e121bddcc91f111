// The nutrient matrix import of a 300 x 400 workbook (workbook opened, every cell read through
// the automation texts, every record checked and written through the access objects) beside
// raw SQLite inserting the same records into tables of the same shape.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/number.h"
#include "reports/excel/nutrient_matrix_transfers.h"
#include "tables/objects.h"
#include "tools/data_set.h"

namespace {

// Matrix size shared by the workbook, the import's item count and the raw SQLite run: 300 × 400
// gives 120000 contents per iteration.
constexpr int kNutrients = 300;
constexpr int kIngredients = 400;

// Content for ingredient i and nutrient k, used in both the workbook and the SQLite rows so the
// two runs store the same numbers; for example valueOf(2, 4) = 1 + 0.5 + 1 = 2.5.
double valueOf(int ingredient, int nutrient) {
  return ingredient * 0.5 + nutrient * 0.125 + 1;
}

namespace fs = std::filesystem;

// A per-process folder under the system temp directory, so concurrent runs of this binary keep
// their files apart; both benchmarks place their files beneath it.
fs::path benchRoot() {
  return fs::temp_directory_path() / ("matrix-bench-" + std::to_string(::getpid()));
}

// The tables (nutrients and ingredients, no contents yet) and the workbook, made once.
bool prepare(const fs::path& pristine) {
  fs::create_directories(pristine);
  // The current folder is switched to pristine so the relative file names used below (the saved
  // workbook, velm.ini) are created there, and it is restored before returning.
  const fs::path previous = fs::current_path();
  fs::current_path(pristine);
  demo::DataSet d;
  d.complexes = {{1, "Planta", "Empresa", 1000}};
  for (int i = 1; i <= kIngredients; ++i) {
    d.ingredients.push_back(
        {1, static_cast<std::int16_t>(i), "Ingrediente " + std::to_string(i), 88, 1, true, 0.5});
  }
  for (int k = 1; k <= kNutrients; ++k) {
    d.nutrients.push_back({static_cast<std::int16_t>(k), "Nutriente " + std::to_string(k), "%"});
  }
  std::string error;
  // The result is kept, but the workbook is still built when it fails; prepare returns false if
  // either the tables failed or matriz.xlsx is missing.
  bool ok = demo::writeTables(d, error);
  sheet::registerExcelServer();
  int window = 0;
  {
    office::MSEXCELCLASS x;
    x.INIT(&window, 2, 1, 1, 1);
    x.CREATEFILE();
    // The first ASSIGN argument indexes nutrients at k + 4 and the fixed slots 2 to 4, and the
    // second indexes ingredients at i + 2, with 2 kept for the nutrient names; ingredient 1,
    // nutrient 1 lands at (5, 3) holding numberText(1.625).
    for (int k = 1; k <= kNutrients; ++k) x.ASSIGN(k + 4, 2, "Nutriente " + std::to_string(k));
    for (int i = 1; i <= kIngredients; ++i) {
      const int c = i + 2;
      x.ASSIGN(2, c, std::to_string(i));
      x.ASSIGN(3, c, "Ingrediente " + std::to_string(i));
      x.ASSIGN(4, c, "0.5");
      for (int k = 1; k <= kNutrients; ++k) x.ASSIGN(k + 4, c, text::numberText(valueOf(i, k)));
    }
    x.SENDCOMMAND("ActiveWorkbook.SaveAs(\"matriz.xlsx\")");
  }
  // Runs after the block closes, so the MSEXCELCLASS object is destroyed before its controls and
  // the servers are released.
  ole::releaseControls(&window);
  ole::shutdownServers();
  // The parameters file handed to the import names the workbook; it is written into pristine so
  // every fresh copy carries it.
  std::ofstream("velm.ini") << "[parametros]\r\nreporte=92\r\nplanilla=matriz.xlsx\r\n";
  fs::current_path(previous);
  return ok && fs::exists(pristine / "matriz.xlsx");
}

// Each iteration starts from a copy of pristine, so the import always meets tables with no
// contents and the unchanged workbook; files left by the previous iteration are removed first.
void fresh(const fs::path& pristine, const fs::path& work) {
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& e : fs::directory_iterator(pristine))
    fs::copy(e.path(), work / e.path().filename());
}

void BM_Report92(benchmark::State& state) {
  const fs::path root = benchRoot(), pristine = root / "pristine", work = root / "work";
  // Preparation runs once per benchmark run, outside the timed loop.
  if (!prepare(pristine)) {
    state.SkipWithError("data not written");
    return;
  }
  const fs::path previous = fs::current_path();
  // Transcripts are switched off for the timed loop and back on after it.
  ole::setRecordTranscripts(false);
  int window = 0;
  for (auto _ : state) {
    // Copying and the folder change are untimed; only opening the tables, the import and the
    // teardown are measured.
    state.PauseTiming();
    fresh(pristine, work);
    fs::current_path(work);
    state.ResumeTiming();
    // dctInit and dctKill bracket each import, so opening and closing the tables is part of every
    // timed iteration.
    tables::dctInit();
    {
      office::MSEXCELCLASS x;
      x.INIT(&window, 2, 1, 1, 1);
      reports::excel::importNutrientMatrix(x, reports::data::reportTables(), 1, "velm.ini");
    }
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
    state.PauseTiming();
    fs::current_path(previous);
    state.ResumeTiming();
  }
  ole::setRecordTranscripts(true);
  fs::remove_all(root);
  // Items are matrix contents, so three iterations report 360000.
  state.SetItemsProcessed(state.iterations() * kNutrients * kIngredients);
}

// The same records (300 nutrient names, 400 ingredients, 120000 contents) into SQLite tables
// with a record blob and two unique key columns each, in one transaction per table.
void BM_RawSqlite(benchmark::State& state) {
  // Under the same per-process root as BM_Report92, but in its own subfolder, which is removed at
  // the end.
  const fs::path root = benchRoot() / "raw";
  fs::create_directories(root);
  for (auto _ : state) {
    state.PauseTiming();
    // Deleting the three files untimed makes every iteration create its tables from scratch.
    for (const char* f : {"n.db", "i.db", "v.db"}) fs::remove(root / f);
    state.ResumeTiming();
    // fill creates one table with a record blob and two unique keys, then inserts rows records of
    // width bytes inside a single transaction; row fills in data, k1 and k2 for record i.
    const auto fill =
        [&](const char* file, int rows, int width,
            const std::function<void(int, std::string&, std::string&, std::string&)>& row) {
          sqlite3* db = nullptr;
          sqlite3_open((root / file).c_str(), &db);
          sqlite3_exec(
              db,
              "PRAGMA journal_mode=DELETE;"
              "CREATE TABLE rec(id INTEGER PRIMARY KEY, data BLOB NOT NULL, k1 BLOB, k2 BLOB);"
              "CREATE UNIQUE INDEX rec_k1 ON rec(k1); CREATE UNIQUE INDEX rec_k2 ON rec(k2);"
              "BEGIN",
              nullptr, nullptr, nullptr);
          sqlite3_stmt* st = nullptr;
          sqlite3_prepare_v2(db, "INSERT INTO rec(data, k1, k2) VALUES(?,?,?)", -1, &st, nullptr);
          // data keeps its width across rows; the callbacks overwrite only a slice of it, so the
          // rest stays spaces.
          std::string data(static_cast<std::size_t>(width), ' '), k1, k2;
          for (int i = 0; i < rows; ++i) {
            row(i, data, k1, k2);
            // SQLITE_STATIC is enough because data, k1 and k2 stay untouched until the next row
            // call, after step and reset.
            sqlite3_bind_blob(st, 1, data.data(), int(data.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 2, k1.data(), int(k1.size()), SQLITE_STATIC);
            sqlite3_bind_blob(st, 3, k2.data(), int(k2.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
          }
          sqlite3_finalize(st);
          sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
          sqlite3_close(db);
        };
    // Two-byte big-endian key with the top bit flipped: be16(1) gives bytes 0x80 0x01, so bytewise
    // order of keys matches the numeric order of int16 values.
    const auto be16 = [](int v) {
      const unsigned u = static_cast<unsigned>(v) ^ 0x8000u;
      return std::string{char((u >> 8) & 0xFF), char(u & 0xFF)};
    };
    fill("n.db", kNutrients, 87, [&](int i, std::string& data, std::string& k1, std::string& k2) {
      data.replace(0, 2, be16(i + 1));
      k1 = be16(i + 1);
      k2 = "NUTRIENTE " + std::to_string(i + 1);
    });
    fill("i.db", kIngredients, 56, [&](int i, std::string& data, std::string& k1, std::string& k2) {
      data.replace(0, 2, be16(i + 1));
      // Ingredient keys are prefixed with complex 1, so k1 for ingredient 5 is be16(1) + be16(5).
      k1 = be16(1) + be16(i + 1);
      k2 = be16(1) + "INGREDIENTE " + std::to_string(i + 1);
    });
    fill("v.db", kNutrients * kIngredients, 73,
         [&](int n, std::string& data, std::string& k1, std::string& k2) {
           // The flat index n walks nutrients fastest: n = 301 gives ingredient 2, nutrient 2.
           const int i = n / kNutrients + 1, k = n % kNutrients + 1;
           const double v = valueOf(i, k);
           // The value's eight native bytes overwrite offsets 6 to 13 of the record.
           data.replace(6, 8, std::string(reinterpret_cast<const char*>(&v), 8));
           // k1 orders contents by complex, ingredient and nutrient, and k2 by nutrient, complex
           // and ingredient; both are unique per record.
           k1 = be16(1) + be16(i) + be16(k);
           k2 = be16(k) + be16(1) + be16(i);
         });
  }
  fs::remove_all(root);
  state.SetItemsProcessed(state.iterations() * kNutrients * kIngredients);
}

}  // namespace

// Both run exactly three iterations, so their items processed can be compared directly.
BENCHMARK(BM_Report92)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
