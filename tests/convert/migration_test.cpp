/*
 * Drives convert::Migration in-process against table files the fixture writes, checking each
 * numbered program's conversion and each way it can be refused or stop. A test writes old-layout
 * tables, calls run with a program number and, when needed, a checkpoint hook that acts at Copied,
 * Opened or Closed as another program or a failing disk would. It then inspects the returned
 * status, the cumulative count, the RecordingScreen's messages, notes, windows and closes, and the
 * files left in the folder. The fixture installs its own screen as the global ui screen for its
 * lifetime, so everything a run reports lands in `screen`. CONV0001.TPS holds the converted copy
 * until the table is replaced: success removes it, and failures after the copy was written keep
 * it.
 */
#include "convert/migration.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "convert/program.h"
#include "tables/layouts.h"
#include "tables/old_layouts.h"
#include "tables/table_fields.h"
#include "tests/convert/fixture.h"

namespace {

using namespace converttest;
using convert::Checkpoint;
using files::Layout;

// What one run leaves for a test: the program's return status, the record count the migration
// reached (cumulative across a program's tables), and whether its progress window was still open
// when run returned.
struct Outcome {
  int status;
  std::int32_t count;
  bool windowLeftOpen;  // for the program's end to close
};

// Fixture over TempFolder whose screen records every message, note, window count and close, so
// tests read a run's output from `screen` instead of a terminal.
class MigrationTest : public TempFolder {
 protected:
  MigrationTest() {
    // The no-op deleter keeps the shared pointer from freeing the member; the screen lives and
    // dies with the fixture.
    ui::setScreen(std::shared_ptr<ui::Screen>(&screen, [](ui::Screen*) {}));
  }
  // Clearing the global screen keeps later code from reaching the destroyed member.
  ~MigrationTest() override { ui::setScreen(nullptr); }

  // One program run: its window closes when the program ends.
  Outcome run(int program, std::function<void(Checkpoint)> hook = {}) {
    // A fresh progress window per run; isOpen is read before the window goes out of scope, so the
    // result tells whether the migration left it open for the program's end.
    ui::Window progress(convert::progressWindow());
    convert::Migration m(progress);
    // An empty hook means no checkpoint callbacks; tests pass one to act between the migration's
    // steps.
    m.setCheckpoint(std::move(hook));
    const int status = m.run(*convert::program(program));
    return {status, m.COUNT, progress.isOpen()};
  }

  void clearFolder() {
    // remove_all also takes subdirectories such as the `shared` folder the permissions test
    // creates, so each case starts from an empty folder.
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      std::filesystem::remove_all(e.path());
    }
  }

  RecordingScreen screen;
  Samples samples;
};

// The same records, carried over one by one, in the same physical order.
void expectConverted(const Layout& from, const std::vector<Row>& old, const Layout& to,
                     const std::string& file) {
  // Each old field is looked up by name in the new layout and compared over the old field's width,
  // so fields the new layout adds are not checked here; records are matched by position, which
  // makes this a check of physical order too.
  const std::vector<Row> now = readTable(to, file);
  ASSERT_EQ(now.size(), old.size()) << file;
  for (std::size_t i = 0; i < old.size(); ++i) {
    for (const files::FieldDecl& f : from.fields) {
      const files::FieldDecl& t = to.fields[static_cast<std::size_t>(to.fieldIndex(f.name))];
      EXPECT_EQ(
          std::string(now[i].data.begin() + t.offset, now[i].data.begin() + t.offset + f.width),
          std::string(old[i].data.begin() + f.offset, old[i].data.begin() + f.offset + f.width))
          << file << " record " << i << " " << f.name;
    }
    // The memo travels with its record unchanged.
    EXPECT_EQ(now[i].memo, old[i].memo) << file << " record " << i;
  }
}

// Table-driven over all five programs; program 5 converts three tables in one run, so its count
// must equal their sum, 12 + 15 + 30 = 57.
TEST_F(MigrationTest, EveryProgramConvertsItsTablesAndLeavesNoTemporaryFile) {
  struct Table {
    const char* file;
    const Layout& from;
    const Layout& to;
    // Sample maker handed to Samples::many, one per old layout.
    Row (Samples::*make)(int);
    int records;
  };
  struct Case {
    int program;
    std::vector<Table> tables;
  };
  const Case cases[] = {
      {1,
       {{"FORMULAS.TPS", tables::old::formulasL1Layout(), tables::old::formulasL2TargetLayout(),
         &Samples::formulasL1, 25}}},
      {2,
       {{"FORMULAS.TPS", tables::old::formulasL2Layout(), tables::old::formulasL3TargetLayout(),
         &Samples::formulasL2, 25}}},
      {3,
       {{"FOR_NUT.TPS", tables::old::forNut2Layout(), tables::forNutLayout(), &Samples::forNut2,
         40}}},
      {4,
       {{"FOR_ING.TPS", tables::old::forIng2Layout(), tables::forIngLayout(), &Samples::forIng2,
         40}}},
      {5,
       {{"FORMULAS.TPS", tables::old::formulasL3Layout(), tables::formulasLayout(),
         &Samples::formulasL3, 12},
        {"INGREDIE.TPS", tables::old::ingredientes2Layout(), tables::ingredientesLayout(),
         &Samples::ingredientes2, 15},
        {"ING_NUT.TPS", tables::old::ingNut2Layout(), tables::ingNutLayout(), &Samples::ingNut2,
         30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("convert" + std::to_string(c.program));
    std::vector<std::vector<Row>> old;
    int total = 0;
    for (const Table& t : c.tables) {
      old.push_back(samples.many(t.records, t.make));
      writeTable(t.from, t.file, old.back());
      total += t.records;
    }
    // Resetting the recorder keeps one case's messages from failing the next.
    screen = {};
    const Outcome r = run(c.program);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, total);
    // The streamed front() is only evaluated when the expectation fails, that is when messages is
    // non-empty.
    EXPECT_TRUE(screen.messages.empty()) << screen.messages.front();
    EXPECT_FALSE(exists("CONV0001.TPS"));
    for (std::size_t i = 0; i < c.tables.size(); ++i) {
      expectConverted(c.tables[i].from, old[i], c.tables[i].to, c.tables[i].file);
      // The file no longer opens as its old layout, so it was replaced and not only copied.
      EXPECT_FALSE(opensAs(c.tables[i].from, c.tables[i].file));
    }
  }
}

// Each program takes the file the one before it in the chain wrote.
TEST_F(MigrationTest, FormulasGoFromLayoutOneToTheCurrentLayoutOnDisk) {
  namespace FOR = tables::FOR;
  // Nine formulas go through programs 1, 2 and 5 in turn; each run reads the layout the run before
  // it wrote.
  const std::vector<Row> old = samples.many(9, &Samples::formulasL1);
  writeTable(tables::old::formulasL1Layout(), "FORMULAS.TPS", old);
  // Program 5 converts these two tables as well, so they must exist, empty, in the layouts it
  // accepts.
  writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS", {});
  writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", {});
  for (int program : {1, 2, 5}) {
    SCOPED_TRACE(program);
    ASSERT_EQ(run(program).status, 0);
    // The screen is not reset between runs, so all three must stay silent.
    EXPECT_TRUE(screen.messages.empty());
  }
  expectConverted(tables::old::formulasL1Layout(), old, tables::formulasLayout(), "FORMULAS.TPS");
  // Beyond the carried fields, these three must read as zero in every record of the final layout.
  for (const Row& r : readTable(tables::formulasLayout(), "FORMULAS.TPS")) {
    EXPECT_EQ(FOR::FECHA.get(FOR::record(r.data)), 0);
    EXPECT_EQ(FOR::CONSUMO.scaled(FOR::record(r.data)), 0);
    EXPECT_EQ(FOR::BASE.scaled(FOR::record(r.data)), 0);
  }
}

TEST_F(MigrationTest, EmptyOldFileBecomesEmptyNewFileAndCountStays) {
  writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", {});
  // With no records the window still opens and shows only the starting count 0, and the returned
  // count stays 0.
  const Outcome r = run(3);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(readTable(tables::forNutLayout(), "FOR_NUT.TPS").empty());
  ASSERT_EQ(screen.windows.size(), 1u);
  EXPECT_EQ(screen.windows[0], std::vector<std::int32_t>{0});
  EXPECT_TRUE(r.windowLeftOpen);  // the last table's window stays open
  EXPECT_FALSE(exists("CONV0001.TPS"));
}

TEST_F(MigrationTest, CountRunsOnAcrossTheThreeTablesOfConvert5) {
  // 10, 20 and 30 records make the running count pass 10 and 30 before it ends at 60.
  writeTable(tables::old::formulasL3Layout(), "FORMULAS.TPS",
             samples.many(10, &Samples::formulasL3));
  writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS",
             samples.many(20, &Samples::ingredientes2));
  writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", samples.many(30, &Samples::ingNut2));
  const Outcome r = run(5);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 60);
  ASSERT_EQ(screen.windows.size(), 3u);
  // Inclusive list from..to: each window starts at the total carried over from the tables before
  // it and shows every count up to its own end.
  auto range = [](int from, int to) {
    std::vector<std::int32_t> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  };
  EXPECT_EQ(screen.windows[0], range(0, 10));
  EXPECT_EQ(screen.windows[1], range(10, 30));
  EXPECT_EQ(screen.windows[2], range(30, 60));
  EXPECT_EQ(screen.closes, 3);  // two between the tables, one when the program ends
  EXPECT_TRUE(r.windowLeftOpen);
}

// Every case must fail with the same message before any window opens and leave each non-lock file
// with the bytes it had before the run.
TEST_F(MigrationTest, FileInAnotherLayoutIsRefusedAndLeftByteIdentical) {
  struct Case {
    const char* what;
    int program;
    std::function<void()> make;
  };
  Samples& s = samples;
  const Case cases[] = {
      {"older", 2,
       [&] {
         // A layout-one file given to program 2, which takes layout two.
         writeTable(tables::old::formulasL1Layout(), "FORMULAS.TPS",
                    s.many(3, &Samples::formulasL1));
       }},
      {"newer", 2, [&] { writeTable(tables::formulasLayout(), "FORMULAS.TPS", {}); }},
      {"already converted", 2,
       [&] {
         // A file already in program 2's target layout.
         writeTable(tables::old::formulasL3TargetLayout(), "FORMULAS.TPS",
                    s.many(3, &Samples::formulasL3));
       }},
      {"already converted", 3, [&] { writeTable(tables::forNutLayout(), "FOR_NUT.TPS", {}); }},
      {"not a table file", 4, [&] { writeBytes("FOR_ING.TPS", std::string(3000, 'x')); }},
      {"another table", 4, [&] { writeTable(tables::old::ingNut2Layout(), "FOR_ING.TPS", {}); }},
      {"convert5 on layout 2", 5,
       [&] {
         // Program 5 takes layout three for FORMULAS; a layout-two file must stop it before it
         // touches the other two tables, which the byte comparison also covers.
         writeTable(tables::old::formulasL2Layout(), "FORMULAS.TPS",
                    s.many(3, &Samples::formulasL2));
         writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS", {});
         writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearFolder();
    c.make();
    // Snapshot of every file by name before the run.
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      before[e.path().filename()] = readBytes(e.path());
    }
    screen = {};
    EXPECT_EQ(run(c.program).status, 1);
    const std::string name = "convert" + std::to_string(c.program);
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{name + "|Error: Invalid Record Declaration"});
    EXPECT_TRUE(screen.windows.empty());
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      if (e.path().filename().string().starts_with(".")) continue;  // lock files
      after[e.path().filename()] = readBytes(e.path());
    }
    // Lock-file names are dropped from the snapshot as well, so both sides compare only the tables
    // and any other files.
    for (auto it = before.begin(); it != before.end();) {
      it = it->first.starts_with(".") ? before.erase(it) : std::next(it);
    }
    EXPECT_EQ(after, before);
  }
}

// Another writer of the stored format may number records from anywhere, 0 and below too.
TEST_F(MigrationTest, RecordsNumberedBelowOneAreCarriedOverToo) {
  const std::vector<Row> old = samples.many(5, &Samples::formulasL1);
  writeTable(tables::old::formulasL1Layout(), "FORMULAS.TPS", old);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("FORMULAS.TPS", &db), SQLITE_OK);
  // The stored file is an SQLite database; lowering each id in table rec by 3 turns ids 1 to 3
  // into -2 to 0 while the physical order stays, and all five records must still come across.
  EXPECT_EQ(sqlite3_exec(db, "UPDATE rec SET id = id - 3", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const Outcome r = run(1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.count, 5);
  expectConverted(tables::old::formulasL1Layout(), old, tables::old::formulasL2TargetLayout(),
                  "FORMULAS.TPS");
}

// The table's file is replaced, not its permissions, owner and group, nor the link to a shared
// table; a table the user may not write is not converted at all.
TEST_F(MigrationTest, ReplacementKeepsWhoMayUseTheTableAndWhereItLives) {
  const std::vector<Row> old = samples.many(4, &Samples::formulasL1);
  // Root may give the file any group, so 100 is used; other users take their own group, which
  // chown allows without privilege.
  const gid_t group = ::getuid() == 0 ? 100 : ::getgid();
  struct Case {
    const char* what;
    std::string file;  // where the table lives
    mode_t mode;
    bool link;
    int status;
  } cases[] = {{"group-shared", "FORMULAS.TPS", 0660, false, 0},
               {"linked", "shared/FORMULAS.TPS", 0640, true, 0},
               {"read-only", "FORMULAS.TPS", 0444, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearFolder();
    screen = {};
    // Recreated each case because clearFolder removed it; only the linked case writes into it.
    std::filesystem::create_directory("shared");
    writeTable(tables::old::formulasL1Layout(), c.file, old);
    // In the linked case FORMULAS.TPS is a symlink to the real table in shared/, and every stat
    // check follows c.file, the real table.
    if (c.link) std::filesystem::create_symlink(c.file, "FORMULAS.TPS");
    // A uid of -1 leaves the owner unchanged and sets only the group.
    ASSERT_EQ(::chown(c.file.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(c.file.c_str(), c.mode), 0);
    struct stat before {};
    ASSERT_EQ(::stat(c.file.c_str(), &before), 0);
    const std::string bytes = readBytes(c.file);

    // The read-only case expects status 1: the table is refused, not swapped for a writable copy.
    EXPECT_EQ(run(1).status, c.status);
    struct stat after {};
    ASSERT_EQ(::stat(c.file.c_str(), &after), 0);
    // Masking with 07777 drops the file-type bits and compares the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, group);
    // The link must still be a link after a success or a refusal.
    EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status("FORMULAS.TPS")), c.link);
    if (c.status == 0) {
      EXPECT_TRUE(screen.messages.empty());
      expectConverted(tables::old::formulasL1Layout(), old, tables::old::formulasL2TargetLayout(),
                      c.file);
    } else {
      EXPECT_EQ(screen.messages, std::vector<std::string>{"convert1|Error: Access Denied"});
      EXPECT_EQ(readBytes(c.file), bytes);
      EXPECT_FALSE(exists("CONV0001.TPS"));
    }
  }
}

// The result of deleting CONV0001 is reported, and the tables after it are still converted.
TEST_F(MigrationTest, ConvertFiveGoesOnAfterAFailedRemoveAndEndsWithStatusOne) {
  // 4 + 5 + 6 records, so a run that converts every table counts 15.
  const auto formulas = samples.many(4, &Samples::formulasL3);
  const auto ingredientes = samples.many(5, &Samples::ingredientes2);
  const auto values = samples.many(6, &Samples::ingNut2);
  writeTable(tables::old::formulasL3Layout(), "FORMULAS.TPS", formulas);
  writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS", ingredientes);
  writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", values);
  // Another program has CONV0001 open from the first table's copy until the next table starts.
  files::TableFile holder(tables::formulasLayout(), "CONV0001");
  bool held = false;
  const Outcome r = run(5, [&](Checkpoint c) {
    // When the first copy is finished, a second handle opens CONV0001 read-only; held records
    // whether that open worked, and the test requires it.
    if (c == Checkpoint::Copied && !held) {
      holder.open(files::kReadOnlyDenyNone);
      held = files::errorCode() == 0;
    } else if (c == Checkpoint::Opened && held) {
      // The next table's open releases the handle, so the later tables' CONV0001 can be removed
      // and the file is gone at the end.
      holder.close();
    }
  });
  ASSERT_TRUE(held);
  EXPECT_EQ(r.status, 1);
  // All 15 records are still counted: the failed remove is reported but does not stop the tables
  // after it.
  EXPECT_EQ(r.count, 15);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"convert5|Error: Access Denied"});
  expectConverted(tables::old::formulasL3Layout(), formulas, tables::formulasLayout(),
                  "FORMULAS.TPS");
  expectConverted(tables::old::ingredientes2Layout(), ingredientes, tables::ingredientesLayout(),
                  "INGREDIE.TPS");
  expectConverted(tables::old::ingNut2Layout(), values, tables::ingNutLayout(), "ING_NUT.TPS");
  EXPECT_FALSE(exists("CONV0001.TPS"));
  EXPECT_EQ(screen.closes, 3);  // two between the tables, one when the program ends
  EXPECT_TRUE(r.windowLeftOpen);
}

TEST_F(MigrationTest, MissingTableIsReportedAndNotCreated) {
  // An empty folder: program 4 finds no FOR_ING.TPS and must create neither it nor its copy.
  EXPECT_EQ(run(4).status, 1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"convert4|Error: File Not Found"});
  EXPECT_FALSE(exists("FOR_ING.TPS"));
  EXPECT_FALSE(exists("CONV0001.TPS"));
}

TEST_F(MigrationTest, DuplicatesFoundAtBuildKeepTheOldTableAndConv0001) {
  std::vector<Row> rows = samples.many(6, &Samples::forIng2);
  rows[4] = rows[1];  // what the old file's unique keys should have refused
  // buildKeys false writes the rows without building keys, so the old file accepts the duplicate
  // and only the new file's key build meets it.
  writeTable(tables::old::forIng2Layout(), "FOR_ING.TPS", rows, /*buildKeys=*/false);
  const std::string before = readBytes("FOR_ING.TPS");
  EXPECT_EQ(run(4).status, 1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"convert4|Error: Creates Duplicate Key"});
  EXPECT_EQ(readBytes("FOR_ING.TPS"), before);
  // The converted copy stays when the replacement never happens.
  EXPECT_TRUE(exists("CONV0001.TPS"));
}

TEST_F(MigrationTest, LeftoverConv0001IsReplaced) {
  const std::vector<Row> rows = samples.many(7, &Samples::forNut2);
  // Two kinds of leftover: a valid table in the new layout holding two unrelated records, and
  // bytes that are no table at all; either must be overwritten by the run.
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", rows);
    if (variant == 0) {
      writeTable(tables::forNutLayout(), "CONV0001",
                 {{files::RecordBytes(269, 'q'), ""}, {files::RecordBytes(269, 'r'), ""}});
    } else {
      writeBytes("CONV0001.TPS", "left over by something else");
    }
    screen = {};
    EXPECT_EQ(run(3).status, 0);
    EXPECT_TRUE(screen.messages.empty());
    expectConverted(tables::old::forNut2Layout(), rows, tables::forNutLayout(), "FOR_NUT.TPS");
    EXPECT_FALSE(exists("CONV0001.TPS"));
  }
}

TEST_F(MigrationTest, TableWrittenElsewhereIsRefusedAtTheStart) {
  const std::vector<Row> rows = samples.many(5, &Samples::forNut2);
  writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", rows);
  // A second read-write handle, held open across the run, makes program 3 refuse before creating
  // CONV0001.
  files::TableFile other(tables::old::forNut2Layout(), "FOR_NUT.TPS");
  other.open(files::kReadWriteDenyNone);
  ASSERT_EQ(files::errorCode(), 0);
  EXPECT_EQ(run(3).status, 1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"convert3|Error: Access Denied"});
  EXPECT_FALSE(exists("CONV0001.TPS"));
  other.close();
  // Once that handle is closed the table reads back with its records unchanged.
  EXPECT_EQ(readTable(tables::old::forNut2Layout(), "FOR_NUT.TPS"), rows);
}

// Between the close of both files and the replacement another program may not write the table;
// a reader that opens it meanwhile makes the replacement wait and fail, with CONV0001 kept.
TEST_F(MigrationTest, TableOpenedBetweenCloseAndCopyIsNotReplaced) {
  const std::vector<Row> rows = samples.many(5, &Samples::forNut2);
  writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", rows);
  files::TableFile writer(tables::old::forNut2Layout(), "FOR_NUT.TPS");
  files::TableFile reader(tables::old::forNut2Layout(), "FOR_NUT.TPS");
  int writerCode = -1;
  const Outcome r = run(3, [&](Checkpoint c) {
    // Acts only at Closed, after the program has closed both files and before the replacement.
    if (c != Checkpoint::Closed) return;
    writer.open(files::kReadWriteDenyNone);
    // Kept for after the run: a writer must be shut out at this point.
    writerCode = files::errorCode();
    reader.open(files::kReadOnlyDenyNone);
    // An ASSERT here only returns from the lambda; the reader's open must succeed, and holding it
    // open makes the replacement fail.
    ASSERT_EQ(files::errorCode(), 0);
  });
  EXPECT_EQ(writerCode, files::kAccessDenied);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"convert3|Error: Access Denied"});
  reader.close();
  EXPECT_EQ(readTable(tables::old::forNut2Layout(), "FOR_NUT.TPS"), rows);
  // The converted records remain in CONV0001 for a later run.
  expectConverted(tables::old::forNut2Layout(), rows, tables::forNutLayout(), "CONV0001");
  // Once the run is over the table is free again.
  writer.open(files::kReadWriteDenyNone);
  EXPECT_EQ(files::errorCode(), 0);
}

TEST_F(MigrationTest, FailedCopyKeepsConv0001AndTheOldTable) {
  // A fault at each of the two replace steps, Written and Synced, in turn; the second pass also
  // starts with the first pass's CONV0001 left over.
  for (files::ReplaceStep failAt : {files::ReplaceStep::Written, files::ReplaceStep::Synced}) {
    SCOPED_TRACE(static_cast<int>(failAt));
    const std::vector<Row> rows = samples.many(9, &Samples::forIng2);
    writeTable(tables::old::forIng2Layout(), "FOR_ING.TPS", rows);
    const std::string before = readBytes("FOR_ING.TPS");
    screen = {};
    const Outcome r = run(4, [&](Checkpoint c) {
      if (c != Checkpoint::Closed) return;
      // Installed only at Closed, so the copy into CONV0001 runs without faults; the hook returns
      // EIO at the chosen step and 0 at every other.
      files::setReplaceFaultHook([failAt](files::ReplaceStep s) { return s == failAt ? EIO : 0; });
    });
    // Removed after the run so the next pass and later tests replace files normally.
    files::setReplaceFaultHook({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{std::string("convert4|Error: ") + std::strerror(EIO)});
    EXPECT_EQ(readBytes("FOR_ING.TPS"), before);
    expectConverted(tables::old::forIng2Layout(), rows, tables::forIngLayout(), "CONV0001");
  }
}

// A read that fails for any reason but the end of the file stops the run with its message:
// the loop never takes a damaged file for a short one, nor appends the same record again.
TEST_F(MigrationTest, DamagedOldFileStopsTheCopyWithItsMessage) {
  // 600 records make the file larger than one 4096-byte page, which the assert inside the hook
  // requires.
  const int n = 600;
  writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", samples.many(n, &Samples::forNut2));
  const Outcome r = run(3, [&](Checkpoint c) {
    if (c != Checkpoint::Opened) return;
    // Everything past the file's first page, where the records lie, turns to garbage.
    std::string bytes = readBytes("FOR_NUT.TPS");
    ASSERT_GT(bytes.size(), 4096u);
    // Overwritten in place after the program opened the file: a stream opened for input and output
    // does not truncate, so the size stays and only the bytes past 4096 change.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
    std::fstream f("FOR_NUT.TPS", std::ios::in | std::ios::out | std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_LT(r.count, n);
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_TRUE(screen.messages[0].starts_with("convert3|Error: ")) << screen.messages[0];
  EXPECT_EQ(screen.messages[0].find("Record Not Available"), std::string::npos);
  EXPECT_TRUE(exists("CONV0001.TPS"));
  // CONV0001 holds exactly as many records as were counted, so no record was appended twice before
  // the stop.
  EXPECT_EQ(readTable(tables::forNutLayout(), "CONV0001").size(),
            static_cast<std::size_t>(r.count));
}

TEST_F(MigrationTest, Convert5RunAgainAfterAStopFinishesTheSet) {
  const auto formulas = samples.many(4, &Samples::formulasL3);
  const auto ingredientes = samples.many(5, &Samples::ingredientes2);
  const auto values = samples.many(6, &Samples::ingNut2);
  writeTable(tables::old::formulasL3Layout(), "FORMULAS.TPS", formulas);
  writeTable(tables::old::ingredientes2Layout(), "INGREDIE.TPS", ingredientes);
  writeTable(tables::old::ingNut2Layout(), "ING_NUT.TPS", values);
  {
    // The first run stops at ING_NUT.TPS, held read-write by this handle, after the two tables
    // before it were replaced; leaving the scope closes the handle before the rerun.
    files::TableFile other(tables::old::ingNut2Layout(), "ING_NUT.TPS");
    other.open(files::kReadWriteDenyNone);
    ASSERT_EQ(files::errorCode(), 0);
    EXPECT_EQ(run(5).status, 1);
    EXPECT_EQ(screen.messages, std::vector<std::string>{"convert5|Error: Access Denied"});
  }
  // Kept to show the rerun leaves an already converted table byte for byte.
  const std::string formulasFile = readBytes("FORMULAS.TPS");
  screen = {};
  const Outcome r = run(5);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(screen.messages.empty());
  // The rerun notes the two finished tables instead of refusing them, and counts only ING_NUT's
  // six records.
  EXPECT_EQ(screen.notes,
            (std::vector<std::string>{"convert5: FORMULAS.TPS is already in the new layout",
                                      "convert5: INGREDIE.TPS is already in the new layout"}));
  EXPECT_EQ(r.count, 6);
  EXPECT_EQ(readBytes("FORMULAS.TPS"), formulasFile);
  expectConverted(tables::old::formulasL3Layout(), formulas, tables::formulasLayout(),
                  "FORMULAS.TPS");
  expectConverted(tables::old::ingredientes2Layout(), ingredientes, tables::ingredientesLayout(),
                  "INGREDIE.TPS");
  expectConverted(tables::old::ingNut2Layout(), values, tables::ingNutLayout(), "ING_NUT.TPS");
  EXPECT_FALSE(exists("CONV0001.TPS"));
}

TEST_F(MigrationTest, ForIngKeepsItsOrderInEveryKey) {
  namespace O = tables::old::FOR_ING2;
  namespace N = tables::F_I;
  // Forty rows; every third one (0, 3, ..., 39, fourteen rows) gets solution 0.25, so the
  // descending solution key has ties that fall back on the ingredient.
  std::vector<Row> rows = samples.many(40, &Samples::forIng2);
  // Equal solutions within a formula, so the descending key falls back on the ingredient.
  for (std::size_t i = 0; i < rows.size(); i += 3) O::SOLUCION.set(O::record(rows[i].data), 0.25);
  // A fixed seed shuffles the same way each run, so the physical order differs from every key's
  // order.
  std::shuffle(rows.begin(), rows.end(), std::mt19937(3));
  writeTable(tables::old::forIng2Layout(), "FOR_ING.TPS", rows);
  // Each layout's records are read with that layout's own fields.
  const auto oldKey = [](const files::RecordBytes& data) {
    const auto r = O::record(data);
    return std::array<int, 3>{O::COMPLEJO.get(r), O::FORMULA.get(r), O::INGREDIENTE.get(r)};
  };
  const auto newKey = [](const files::RecordBytes& data) {
    const auto r = N::record(data);
    return std::array<int, 3>{N::COMPLEJO.get(r), N::FORMULA.get(r), N::INGREDIENTE.get(r)};
  };
  // The records' key triples in the order the table returns them when read along the given key.
  auto keyOrder = [](const Layout& layout, int key, const auto& keyOf) {
    std::vector<std::array<int, 3>> order;
    for (const Row& r : readTable(layout, "FOR_ING.TPS", key)) order.push_back(keyOf(r.data));
    return order;
  };
  // Each pair names the same key in the old and new layouts.
  const int keys[][2] = {
      {O::KFORMULA, N::KFORMULA}, {O::KINGREDIENTE, N::KINGREDIENTE}, {O::KSOLUCION, N::KSOLUCION}};
  std::vector<std::vector<std::array<int, 3>>> before;
  for (const auto& k : keys) before.push_back(keyOrder(tables::old::forIng2Layout(), k[0], oldKey));
  ASSERT_EQ(run(4).status, 0);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(before[i].size(), rows.size());
    // Each key must list the records in the same order after the conversion as before it.
    EXPECT_EQ(keyOrder(tables::forIngLayout(), keys[i][1], newKey), before[i]);
  }
  for (const Row& r : readTable(tables::forIngLayout(), "FOR_ING.TPS")) {
    // ORDEN, read through the new layout, is 0 in every converted record.
    EXPECT_EQ(N::ORDEN.get(N::record(r.data)), 0);
  }
}

}  // namespace

namespace {

TEST_F(MigrationTest, NoRecordIsLostOrRepeatedWhateverTheCount) {
  // A single record, counts on either side of 256, and 512 and 600 beyond it.
  for (int n : {1, 255, 256, 257, 512, 600}) {
    SCOPED_TRACE(n);
    const std::vector<Row> rows = samples.many(n, &Samples::forNut2);
    writeTable(tables::old::forNut2Layout(), "FOR_NUT.TPS", rows);
    screen = {};
    const Outcome r = run(3);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, n);
    // The last count drawn in the only window equals the number of records.
    EXPECT_EQ(screen.windows.at(0).back(), n);
    expectConverted(tables::old::forNut2Layout(), rows, tables::forNutLayout(), "FOR_NUT.TPS");
  }
}

}  // namespace
