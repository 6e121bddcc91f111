// Migrating FOR_ING (convert4) beside the plainest copy the database engine can make of the
// same bytes into a file of the new layout: one INSERT ... SELECT with the two new fields
// appended, indexes built after the load. Budget: the migration within twice the plain copy.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "convert/migration.h"
#include "convert/program.h"
#include "convert/progress.h"
#include "platform/files/table_file.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tables/layouts.h"
#include "tables/old_fields.h"
#include "tables/old_layouts.h"

namespace {

namespace fs = std::filesystem;

// Keeps the migration from waiting on a user: stop questions are answered Ignore, and only message
// text reaches stderr.
class QuietScreen : public ui::Screen {
 public:
  void opened(const ui::Window&) override {}
  void displayed(const ui::Window&) override {}
  void closed(const ui::Window&) override {}
  ui::StopAnswer askStop(std::string_view) override { return ui::StopAnswer::Ignore; }
  void message(std::string_view, std::string_view text) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  void note(std::string_view) override {}
};

// A working folder holding PRISTINE.TPS: `n` FOR_ING records in the old layout.
class Folder {
 public:
  explicit Folder(std::int64_t n) {
    // A memory-backed folder is used when it is writable, so disk speed weighs less in the
    // timings; otherwise /tmp is used.
    const std::string root = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = root + "/orvex-convert-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(path_);
    namespace O = tables::old::FOR_ING2;
    files::TableFile t(tables::old::forIng2Layout(), "PRISTINE.TPS");
    t.create();
    t.open(files::kReadWriteDenyNone);
    t.stream();
    // Each record gets a distinct key triple. For i = 1234, COMPLEJO is 1 + 1234 % 7 = 3, FORMULA
    // is 1234 / 7 / 100 = 1, and INGREDIENTE is 1 + 176 % 100 = 77.
    for (std::int64_t i = 0; i < n; ++i) {
      t.clear();
      O::COMPLEJO.set(O::record(t.record()), static_cast<std::int16_t>(1 + i % 7));
      O::FORMULA.set(O::record(t.record()), static_cast<std::int16_t>(i / 7 / 100));
      O::INGREDIENTE.set(O::record(t.record()), static_cast<std::int16_t>(1 + (i / 7) % 100));
      O::PRECIO.set(O::record(t.record()), 0.125 * static_cast<double>(i));
      O::SOLUCION.set(O::record(t.record()), 1.0 / static_cast<double>(i + 1));
      (void)O::MINIMO.set(O::record(t.record()), 0.5);
      t.append();
    }
    t.flush();
    t.build();
    t.close();
    // Any driver error while filling the file stops the benchmark outright.
    if (files::errorCode() != 0) std::abort();
  }
  ~Folder() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  // Called with timing paused, so each iteration starts from the same old-layout FOR_ING.TPS.
  void restore() {
    fs::copy_file("PRISTINE.TPS", "FOR_ING.TPS", fs::copy_options::overwrite_existing);
  }

 private:
  fs::path path_;
  fs::path previous_;
};

void BM_Convert4(benchmark::State& state) {
  Folder folder(state.range(0));
  ui::setScreen(std::make_shared<QuietScreen>());
  for (auto _ : state) {
    state.PauseTiming();
    folder.restore();
    state.ResumeTiming();
    ui::Window progress(convert::progressWindow());
    convert::Migration m(progress);
    // Program 4 is the convert4 migration; a nonzero result marks the run as failed.
    if (m.run(*convert::program(4)) != 0) state.SkipWithError("migration failed");
  }
  ui::setScreen(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  // Any SQL error prints its message and aborts, so a broken copy is never timed as a success.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", err ? err : "?");
    std::abort();
  }
}

void BM_PlainCopy(benchmark::State& state) {
  Folder folder(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    folder.restore();
    fs::remove("PLAIN.TPS");
    state.ResumeTiming();
    {
      // The target is created through the driver so it has the new layout's tables and indexes. It
      // is closed at the end of this block, before SQLite opens it.
      files::TableFile target(tables::forIngLayout(), "PLAIN.TPS");
      target.create();
    }
    sqlite3* db = nullptr;
    sqlite3_open("PLAIN.TPS", &db);
    exec(db, "ATTACH 'FOR_ING.TPS' AS old");
    // All of this runs in one transaction. The indexes are dropped, each row is copied with 2 zero
    // bytes and 20 spaces appended to its data, and the three unique indexes are rebuilt after the
    // load.
    exec(db,
         "BEGIN; DROP INDEX rec_k1; DROP INDEX rec_k2; DROP INDEX rec_k3;"
         "INSERT INTO main.rec(id, data, memo, k1, k2, k3) "
         "SELECT id, data || zeroblob(2) || CAST('                    ' AS BLOB), memo, k1, k2, "
         "k3 FROM old.rec ORDER BY id;"
         "CREATE UNIQUE INDEX rec_k1 ON rec(k1); CREATE UNIQUE INDEX rec_k2 ON rec(k2);"
         "CREATE UNIQUE INDEX rec_k3 ON rec(k3); COMMIT");
    exec(db, "DETACH old");
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Convert4)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
