// The table-file driver beside plain prepared statements doing the same work on the same file:
// a key-range scan, fetches by key and adds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/fields.h"
#include "platform/files/key_image.h"
#include "platform/files/table_file.h"

namespace {

// These are byte offsets in the 39-byte record: a 2-byte short at 0, a 4-byte long at 2, 25
// characters at 6 and an 8-byte real at 31, so 31 + 8 = 39.
constexpr files::ShortField COMPLEJO{0};
constexpr files::LongField CODIGO{2};
constexpr files::StringField NOMBRE{6, 25};
constexpr files::RealField PRECIO{31};
constexpr int kRecords = 20000;

const files::Layout& layout() {
  static const files::Layout l = [] {
    files::Layout l;
    l.label = "BENCH";
    l.prefix = "BEN";
    l.fileName = "BENCH.TPS";
    l.recordSize = 39;
    l.fields = {{"COMPLEJO", files::FieldType::Short, 0, 2},
                {"CODIGO", files::FieldType::Long, 2, 4},
                {"NOMBRE", files::FieldType::String, 6, 25},
                {"PRECIO", files::FieldType::Real, 31, 8}};
    // The raw benchmarks reach the first key as column k1 and the second as k2.
    l.keys = {{"KCODIGO", true, {{0}, {1}}}, {"KNOMBRE", true, {{0}, {2}}}};
    return l;
  }();
  return l;
}

void fillRecord(files::RecordBytes& r, int i) {
  // COMPLEJO alternates: even i gives 1 and odd i gives 2, so half the records fall in complejo 2.
  COMPLEJO.set(r, static_cast<std::int16_t>(1 + i % 2));
  CODIGO.set(r, i);
  NOMBRE.set(r, "NAME " + std::to_string(i));
  PRECIO.set(r, i * 0.25);
}

// One folder and one file for the whole run, filled through the driver.
struct Folder {
  std::filesystem::path path;
  Folder() {
    char pattern[] = "/tmp/orvex-bench-XXXXXX";
    path = mkdtemp(pattern);
    // The working folder becomes this folder, so every table name below is relative to it.
    std::filesystem::current_path(path);
    files::TableFile t(layout());
    t.create();
    t.open();
    t.stream();
    for (int i = 0; i < kRecords; ++i) {
      t.clear();
      fillRecord(t.record(), i);
      t.add();
    }
    t.flush();
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

Folder& folder() {
  // Built on first use and removed at program exit, so every benchmark shares one filled
  // BENCH.TPS.
  static Folder f;
  return f;
}

sqlite3* rawOpen(const char* name) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE, nullptr);
  return db;
}

std::string imageOf(int complejo, int codigo) {
  // A zeroed record with only the key fields set. For imageOf(2, 0) this is the lowest key in
  // complejo 2, where the range scan starts.
  files::RecordBytes r(39, 0);
  COMPLEJO.set(r, static_cast<std::int16_t>(complejo));
  CODIGO.set(r, codigo);
  return *files::keyImage(layout(), layout().keys[0], r);
}

void BM_ScanLayer(benchmark::State& state) {
  folder();
  files::TableFile t(layout());
  t.open(files::kReadOnlyDenyNone);
  std::int64_t n = 0;
  for (auto _ : state) {
    t.clear();
    COMPLEJO.set(t.record(), 2);
    // Positions at the first key of complejo 2, with the other fields cleared. The loop stops at
    // the first record outside complejo 2 or at an error.
    t.setKey(0);
    while (!t.eof()) {
      t.next();
      if (files::errorCode() != 0 || COMPLEJO.get(t.record()) != 2) break;
      benchmark::DoNotOptimize(PRECIO.get(t.record()));
      ++n;
    }
  }
  // n accumulates over all iterations, so it is the total number of records read.
  state.SetItemsProcessed(n);
}

void BM_ScanRaw(benchmark::State& state) {
  folder();
  sqlite3* db = rawOpen("BENCH.TPS");
  sqlite3_stmt* s = nullptr;
  // Covers the same range as the layer scan: from complejo 2's lowest key, in key order, stopping
  // at another complejo.
  sqlite3_prepare_v2(db, "SELECT id, data, memo FROM rec WHERE k1 >= ?1 ORDER BY k1", -1, &s,
                     nullptr);
  const std::string start = imageOf(2, 0);
  files::RecordBytes r(39);
  std::int64_t n = 0;
  for (auto _ : state) {
    sqlite3_bind_blob(s, 1, start.data(), static_cast<int>(start.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
      // Column 1 is the record's data, copied into a record buffer as the driver would.
      std::memcpy(r.data(), sqlite3_column_blob(s, 1),
                  static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
      if (COMPLEJO.get(r) != 2) break;
      benchmark::DoNotOptimize(PRECIO.get(r));
      ++n;
    }
    sqlite3_reset(s);
  }
  state.SetItemsProcessed(n);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

void BM_GetLayer(benchmark::State& state) {
  folder();
  files::TableFile t(layout());
  t.open(files::kReadOnlyDenyNone);
  // Both fetch benchmarks seed with 1, so they fetch the same sequence of keys.
  std::mt19937 rng(1);
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRecords);
    t.clear();
    COMPLEJO.set(t.record(), static_cast<std::int16_t>(1 + i % 2));
    CODIGO.set(t.record(), i);
    t.get(0);
    benchmark::DoNotOptimize(PRECIO.get(t.record()));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GetRaw(benchmark::State& state) {
  folder();
  sqlite3* db = rawOpen("BENCH.TPS");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, data, memo FROM rec WHERE k1 = ?1", -1, &s, nullptr);
  std::vector<std::string> images;
  // Key images are built before timing starts, so the loop measures only the lookups.
  for (int i = 0; i < kRecords; ++i) images.push_back(imageOf(1 + i % 2, i));
  std::mt19937 rng(1);
  files::RecordBytes r(39);
  for (auto _ : state) {
    const std::string& img = images[rng() % kRecords];
    sqlite3_bind_blob(s, 1, img.data(), static_cast<int>(img.size()), SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(r.data(), sqlite3_column_blob(s, 1),
                  static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(PRECIO.get(r));
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// Adds go to a fresh file each run, inside one transaction, as a batch of writes would.
void BM_AddLayer(benchmark::State& state) {
  folder();
  files::TableFile t(layout(), "ADDLAYER");
  t.create();
  t.open();
  t.stream();
  int i = 0;
  for (auto _ : state) {
    t.clear();
    fillRecord(t.record(), i++);
    t.add();
  }
  t.flush();
  state.SetItemsProcessed(state.iterations());
}

void BM_AddRaw(benchmark::State& state) {
  folder();
  {
    // The file is created through the driver so that its schema exists; the inserts then bypass
    // the driver.
    files::TableFile t(layout(), "ADDRAW");
    t.create();
  }
  sqlite3* db = rawOpen("ADDRAW.TPS");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO rec(data, memo, k1, k2) VALUES(?1, NULL, ?2, ?3)", -1, &s,
                     nullptr);
  // All inserts share one transaction, as the layer's streamed adds do. The id is left for SQLite
  // to assign.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  files::RecordBytes r(39);
  int i = 0;
  for (auto _ : state) {
    fillRecord(r, i++);
    // Both key columns are computed for each row.
    const std::string k1 = *files::keyImage(layout(), layout().keys[0], r);
    const std::string k2 = *files::keyImage(layout(), layout().keys[1], r);
    sqlite3_bind_blob(s, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, k2.data(), static_cast<int>(k2.size()), SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(s);
  sqlite3_close(db);
}

BENCHMARK(BM_ScanLayer);
BENCHMARK(BM_ScanRaw);
BENCHMARK(BM_GetLayer);
BENCHMARK(BM_GetRaw);
BENCHMARK(BM_AddLayer);
BENCHMARK(BM_AddRaw);

}  // namespace

BENCHMARK_MAIN();
