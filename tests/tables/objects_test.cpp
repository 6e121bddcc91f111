/*
 * Tests the per-thread table objects that dctInit builds (one access object and one relation
 * object per table) and dctKill removes. TableObjectsTest runs each test in its own TempFolder and
 * records error messages through a RecordingSink installed on the global error object. The tests
 * cover the modules' creation order, key registration on first use, a separate object set on a
 * second thread, and the opening of related groups with their open counts. They also cover
 * relations added once on first need, field check messages, auto-numbering, duplicate and restrict
 * messages, defaults, and cascading updates. addRaw writes records through its own TableFile, so
 * the access objects see them only by reading the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/error_class.h"
#include "tables/complex_code.h"
#include "tables/objects.h"
#include "tables/table_fields.h"
#include "tests/platform/classlib/temp_folder.h"

namespace {

using classlib::kLevelBenign;
using classlib::kLevelNotify;
using tables::TableId;

// Tables whose access object is not built are skipped; the rest count as open when openCount is
// above zero.
std::set<std::string> openTables() {
  std::set<std::string> open;
  for (TableId id : tables::allTables()) {
    if (tables::accessOf(id) && tables::accessOf(id)->openCount() > 0) {
      open.emplace(tables::labelOf(id));
    }
  }
  return open;
}

// These are the tables that opening FORMULAS with open-related set must open. COMPLEJOS and
// EMPRESAS are not in the group.
const std::set<std::string> kFormulasGroup = {
    "FORMULAS", "FOR_NUT",  "FOR_ING", "NUTRIENTES", "INGREDIENTES", "TABLASN",
    "TABLASN2", "BORRADOR", "BOR_NUT", "BOR_ING",    "HISTORICO",    "HIS_NUT",
    "HIS_ING",  "EST_NUT",  "EST_ING", "ING_NUT",    "PRECIOS"};

class TableObjectsTest : public ::testing::Test {
 protected:
  // The sink is installed before dctInit so messages raised while building are recorded too.
  void SetUp() override {
    sink = std::make_shared<classlib::RecordingSink>();
    classlib::globalErrors().setSink(sink);
    tables::dctInit();
  }
  // globalErrors is shared by every test. The sink and the status are reset here so a field name
  // or status left by one test, such as "untouched" in FieldChecks, does not reach the next.
  void TearDown() override {
    tables::dctKill();
    classlib::globalErrors().setSink(nullptr);
    classlib::globalErrors().status() = classlib::ErrorStatusClass();
  }
  // The ids come back in the order the sink recorded them.
  std::vector<int> messageIds() const {
    std::vector<int> ids;
    for (const auto& m : sink->messages()) ids.push_back(m.id);
    return ids;
  }
  // A record written past the access object (as another program writes it).
  template <typename Fill>
  void addRaw(TableId id, Fill fill) {
    // A TableFile of its own on the table's layout, separate from the access object's file. When
    // the file does not exist yet it is created, and it is opened only if create left it closed.
    files::TableFile f(tables::fileOf(id).layout());
    f.open();
    if (files::errorCode() == files::kFileNotFound) {
      f.create();
      if (!f.isOpen()) f.open();
    }
    f.clear();
    // fill receives the bytes just cleared, so every field it does not set keeps the value clear
    // leaves, for example TIPO 0 in the INGREDIENTES record below.
    fill(f.record());
    f.add();
    // An ASSERT failing here returns from addRaw only, and the calling test goes on.
    ASSERT_EQ(files::errorCode(), 0);
    f.close();
  }

  // As members, folder and sink are built before SetUp and destroyed after TearDown, so dctInit
  // and every file the test creates fall inside the temporary folder.
  classlib_test::TempFolder folder;
  std::shared_ptr<classlib::RecordingSink> sink;
};

// This test runs outside the fixture, so it makes its own folder and calls dctInit and dctKill
// itself.
TEST(TableObjectsLifecycle, FirstThreadBuildsOnlyThroughDctInitAndKillClearsEverything) {
  classlib_test::TempFolder folder;
  { tables::Dictionary onFirstThread; }  // builds nothing, and its kill is harmless
  // Before dctInit every accessor on this thread returns nullptr.
  for (TableId id : tables::allTables()) {
    EXPECT_EQ(tables::accessOf(id), nullptr);
    EXPECT_EQ(tables::relateOf(id), nullptr);
  }
  tables::dctInit();
  for (TableId id : tables::allTables()) {
    SCOPED_TRACE(tables::labelOf(id));
    ASSERT_NE(tables::accessOf(id), nullptr);
    ASSERT_NE(tables::relateOf(id), nullptr);
    EXPECT_EQ(tables::relateOf(id)->me(), tables::accessOf(id));
    // Newly built objects are not yet initialized and have no keys; keys arrive on first use.
    EXPECT_FALSE(tables::accessOf(id)->initialized);
    EXPECT_TRUE(tables::accessOf(id)->keys().empty());
    EXPECT_FALSE(tables::relateOf(id)->relationsAdded());
    EXPECT_EQ(tables::accessOf(id)->fileNameValue, tables::labelOf(id));
  }
  // A repeated build leaves the live objects as they are.
  classlib::FileManager* nutrientes = tables::access::NUTRIENTES();
  // NUTRIENTES is opened for work so the second dctInit meets a live object with an open file and
  // registered keys.
  nutrientes->useFile(classlib::kUseForWork);
  tables::dctInit();
  EXPECT_EQ(tables::access::NUTRIENTES(), nutrientes);
  EXPECT_TRUE(nutrientes->isOpen());
  // NUTRIENTES registered its two keys on that first use, and the repeated dctInit kept them.
  EXPECT_EQ(nutrientes->keys().size(), 2u);
  tables::dctKill();
  tables::dctKill();  // again: nothing left to kill
  for (TableId id : tables::allTables()) {
    EXPECT_EQ(tables::accessOf(id), nullptr);
    EXPECT_EQ(tables::relateOf(id), nullptr);
  }
  // dctInit and dctKill create no files, so the only file on disk is NUTRIENTES.TPS from useFile.
  for (TableId id : tables::allTables()) {
    // Killing touched no file: only the one table used has one.
    EXPECT_EQ(std::filesystem::exists(tables::fileOf(id).layout().fileName),
              id == TableId::NUTRIENTES)
        << tables::labelOf(id);
  }
}

// module0 and module1 fix each module's order. The set of both lists must have kTableCount
// members, so no label appears twice and together they name as many tables as there are.
TEST(TableObjectsLifecycle, ModulesCoverEveryTableOnceInTheirCreationOrder) {
  const std::vector<std::string> module0 = {
      "INGREDIENTES", "COMPLEJOS", "HISTORICO", "EST_ING",    "HIS_ING",    "EST_NUT", "HIS_NUT",
      "EMPRESAS",     "TABLASN2",  "BORRADOR",  "NUTRIENTES", "BOR_ING",    "PRECIOS", "ING_NUT",
      "BOR_NUT",      "FORMULAS",  "FOR_ING",   "FOR_NUT",    "PARAMETROS", "TABLASN"};
  const std::vector<std::string> module1 = {"OUTPUT", "TAGING"};
  auto labels = [](std::span<const TableId> order) {
    std::vector<std::string> out;
    for (TableId id : order) out.emplace_back(tables::labelOf(id));
    return out;
  };
  EXPECT_EQ(labels(tables::orvexbc0::creationOrder()), module0);
  EXPECT_EQ(labels(tables::orvexbc1::creationOrder()), module1);
  std::set<std::string> all(module0.begin(), module0.end());
  all.insert(module1.begin(), module1.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(tables::kTableCount));
}

// For each table the registration count goes from 0 to 1 across a work use, a read and a second
// use for init only, so a repeated useFile registers nothing.
TEST_F(TableObjectsTest, KeysAreRegisteredOnceOnFirstUseInOrderWithTheirNames) {
  const struct {
    TableId id;
    std::vector<std::string> names;
    std::vector<bool> numbered;
  } cases[] = {
      {TableId::NUTRIENTES, {"NUT:KCODIGO", "NUT:KNOMBRE"}, {true, false}},
      {TableId::COMPLEJOS, {"COM:KCODIGO", "COM:KNOMBRE", "COM:KEMPRESA"}, {true, false, false}},
      {TableId::FOR_ING, {"F_I:KFORMULA", "F_I:KINGREDIENTE", "F_I:KSOLUCION"}, {0, 0, 0}},
      {TableId::OUTPUT, {"OUT:K1", "OUT:K2"}, {false, false}},
      {TableId::TABLASN2, {"TAN2:KNOMBRE", "TAN2:KNUTRIENTE"}, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tables::labelOf(c.id));
    classlib::FileManager& a = *tables::accessOf(c.id);
    EXPECT_EQ(tables::keyRegistrations(c.id), 0);
    EXPECT_EQ(a.useFile(classlib::kUseForWork), kLevelBenign);
    // The file was just created empty in the temporary folder, so next finds no record and reports
    // at notify level.
    EXPECT_EQ(a.next(), kLevelNotify);
    EXPECT_EQ(a.useFile(classlib::kUseInitOnly), kLevelBenign);
    EXPECT_EQ(tables::keyRegistrations(c.id), 1);
    std::vector<std::string> names;
    std::vector<bool> numbered;
    for (const auto& k : a.keys()) {
      // Each key's number equals its position, so keys are numbered from 0 in registration order.
      EXPECT_EQ(k.key, static_cast<int>(names.size()));
      names.push_back(k.name);
      numbered.push_back(k.autoNumber);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(numbered, c.numbered);
    // Every table checked here gets create set and lockRecover 10.
    EXPECT_EQ(a.create, true);
    EXPECT_EQ(a.lockRecover, 10);
  }
  // Every other table is still untouched.
  EXPECT_EQ(tables::keyRegistrations(TableId::FORMULAS), 0);
  EXPECT_FALSE(std::filesystem::exists("FORMULAS.TPS"));
}

TEST_F(TableObjectsTest, ASecondThreadGetsItsOwnCompleteSet) {
  // This thread's objects and files are collected first so their addresses can be compared with
  // those built on the other thread.
  std::vector<classlib::FileManager*> mine;
  std::vector<files::TableFile*> myFiles;
  for (TableId id : tables::allTables()) {
    mine.push_back(tables::accessOf(id));
    myFiles.push_back(&tables::fileOf(id));
  }
  // NUTRIENTES is used here so its registration count is 1 on this thread while the other thread
  // must report 0.
  tables::accessOf(TableId::NUTRIENTES)->useFile(classlib::kUseForWork);
  bool complete = true, distinct = true;
  int otherRegistrations = -1, otherRelations = 0;
  // Everything the lambda finds goes into locals captured by reference, which are checked only
  // after join.
  std::thread([&] {
    // The new thread calls dictionary() before any lookup. Every accessor on it must then be
    // non-null, paired with its relation object and distinct from this thread's objects and files.
    tables::dictionary();
    for (TableId id : tables::allTables()) {
      complete = complete && tables::accessOf(id) && tables::relateOf(id) &&
                 tables::relateOf(id)->me() == tables::accessOf(id);
      distinct = distinct &&
                 std::find(mine.begin(), mine.end(), tables::accessOf(id)) == mine.end() &&
                 std::find(myFiles.begin(), myFiles.end(), &tables::fileOf(id)) == myFiles.end();
    }
    // It starts at -1 so a value the thread never wrote cannot pass as 0.
    otherRegistrations = tables::keyRegistrations(TableId::NUTRIENTES);
    // FORMULAS is used only on the other thread, so its file appears on disk while this thread's
    // count stays 0.
    tables::accessOf(TableId::FORMULAS)->useFile(classlib::kUseForWork);
    // Work through access objects alone needs no relation on this thread either.
    for (TableId id : tables::allTables()) otherRelations += tables::relationAdditions(id);
  }).join();
  EXPECT_TRUE(complete);
  EXPECT_TRUE(distinct);
  EXPECT_EQ(otherRegistrations, 0);
  EXPECT_EQ(otherRelations, 0);
  EXPECT_EQ(tables::keyRegistrations(TableId::NUTRIENTES), 1);
  EXPECT_EQ(tables::keyRegistrations(TableId::FORMULAS), 0);  // the other thread's use
  EXPECT_TRUE(std::filesystem::exists("FORMULAS.TPS"));
  // The thread's end killed its objects: nothing of it holds FORMULAS open any more.
  files::TableFile alone(tables::fileOf(TableId::FORMULAS).layout());
  // errorCode 0 from this open, which denies others write access, is what shows the other thread's
  // handle is gone.
  alone.open(files::kReadWriteDenyWrite);
  EXPECT_EQ(files::errorCode(), 0);
  alone.close();
}

TEST_F(TableObjectsTest, GroupsOpenEveryReachableTableOnceAndCloseSymmetrically) {
  auto* formulas = tables::relate::FORMULAS();
  auto* complejos = tables::relate::COMPLEJOS();
  // open-related is set on both objects before any open, so each open also opens its related
  // tables.
  formulas->setOpenRelated();
  complejos->setOpenRelated();
  // The first open of FORMULAS opens exactly the group, each table once, and creates its files in
  // the empty folder.
  ASSERT_EQ(formulas->open(), kLevelBenign);
  EXPECT_EQ(openTables(), kFormulasGroup);
  for (TableId id : tables::allTables()) {
    // A first run in an empty folder creates the files of the tables it opens.
    const bool inGroup = kFormulasGroup.count(std::string(tables::labelOf(id))) > 0;
    EXPECT_EQ(std::filesystem::exists(tables::fileOf(id).layout().fileName), inGroup)
        << tables::labelOf(id);
    if (inGroup) {
      EXPECT_EQ(tables::accessOf(id)->openCount(), 1) << tables::labelOf(id);
    }
  }
  // Opening COMPLEJOS adds it and EMPRESAS, and the second open of FORMULAS raises the group's
  // counts, which leaves INGREDIENTES at 2 and EMPRESAS at 1.
  ASSERT_EQ(complejos->open(), kLevelBenign);
  ASSERT_EQ(formulas->open(), kLevelBenign);
  std::set<std::string> expected = kFormulasGroup;
  expected.insert({"COMPLEJOS", "EMPRESAS"});
  EXPECT_EQ(openTables(), expected);
  EXPECT_EQ(tables::access::INGREDIENTES()->openCount(), 2);
  EXPECT_EQ(tables::access::EMPRESAS()->openCount(), 1);
  // The first close only lowers the counts, and the second closes the group, leaving what
  // COMPLEJOS opened.
  formulas->close();
  EXPECT_EQ(openTables(), expected);
  formulas->close();
  EXPECT_EQ(openTables(), (std::set<std::string>{"COMPLEJOS", "EMPRESAS"}));
  EXPECT_FALSE(tables::access::INGREDIENTES()->isOpen());
  complejos->close();
  EXPECT_TRUE(openTables().empty());
  // Tables without relations open alone.
  for (auto* r :
       {tables::relate::PARAMETROS(), tables::relate::OUTPUT(), tables::relate::TAGING()}) {
    r->setOpenRelated();
    ASSERT_EQ(r->open(), kLevelBenign);
    EXPECT_EQ(openTables().size(), 1u);
    r->close();
  }
  // None of the opens or closes raised an error message.
  EXPECT_TRUE(sink->messages().empty());
}

TEST_F(TableObjectsTest, RelationsAreAddedOnFirstNeedOnlyOnce) {
  // Record work through the access objects needs no relation.
  tables::file::EMPRESAS().clear();
  tables::EMP::NOMBRE.set(tables::EMP::record(tables::file::EMPRESAS().record()), "acme");
  ASSERT_EQ(tables::access::EMPRESAS()->insert(), kLevelBenign);
  for (TableId id : tables::allTables()) EXPECT_EQ(tables::relationAdditions(id), 0);

  // COMPLEJOS is opened and closed twice, yet COMPLEJOS and EMPRESAS each get their relations
  // added once and no other table gets any.
  tables::relate::COMPLEJOS()->setOpenRelated();
  tables::relate::COMPLEJOS()->open();
  tables::relate::COMPLEJOS()->close();
  tables::relate::COMPLEJOS()->open();
  tables::relate::COMPLEJOS()->close();
  for (TableId id : tables::allTables()) {
    const bool reached = id == TableId::COMPLEJOS || id == TableId::EMPRESAS;
    EXPECT_EQ(tables::relationAdditions(id), reached ? 1 : 0) << tables::labelOf(id);
  }
  // EMPRESAS is the parent side of a single relation to COMPLEJOS. Updates cascade, deletes are
  // restricted, and the child is found through KEMPRESA.
  const auto& entries = tables::relate::EMPRESAS()->relations();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].parentSide);
  EXPECT_EQ(entries[0].related, tables::relate::COMPLEJOS());
  EXPECT_EQ(entries[0].updateRule, classlib::kRuleCascade);
  EXPECT_EQ(entries[0].deleteRule, classlib::kRuleRestrict);
  EXPECT_EQ(entries[0].childKey, tables::COM::KEMPRESA);

  tables::relate::FORMULAS()->setOpenRelated();
  tables::relate::FORMULAS()->open();
  tables::relate::FORMULAS()->close();
  // Entries on both sides, in their order.
  const struct {
    TableId id;
    std::vector<TableId> related;
  } cases[] = {
      {TableId::NUTRIENTES,
       {TableId::TABLASN2, TableId::BOR_NUT, TableId::EST_NUT, TableId::HIS_NUT, TableId::FOR_NUT,
        TableId::ING_NUT}},
      {TableId::ING_NUT, {TableId::INGREDIENTES, TableId::NUTRIENTES}},
      {TableId::TABLASN2, {TableId::NUTRIENTES, TableId::TABLASN}},
      {TableId::FOR_NUT, {TableId::FORMULAS, TableId::NUTRIENTES}},
  };
  // Each relation entry is mapped back to its TableId by comparing relation object pointers,
  // keeping the entries' order, since the expected vectors are ordered.
  for (const auto& c : cases) {
    std::vector<TableId> related;
    for (const auto& e : tables::relateOf(c.id)->relations()) {
      for (TableId id : tables::allTables()) {
        if (tables::relateOf(id) == e.related) related.push_back(id);
      }
    }
    EXPECT_EQ(related, c.related) << tables::labelOf(c.id);
  }
  // Opening FORMULAS as well still leaves every table with relations added at most once.
  for (TableId id : tables::allTables()) EXPECT_LE(tables::relationAdditions(id), 1);
}

TEST_F(TableObjectsTest, FieldChecksGiveTheirMessages) {
  const std::string range = "The value of NUT:CODIGO must be higher than 1.";
  const std::string list = "The value of ING:TIPO must be in the list : '1','2','3','4','5','6'.";
  const struct {
    TableId id;
    // Field numbers as validateFieldServer takes them. The cases use 1 with NUTRIENTES, whose
    // CODIGO is set, and 7 with INGREDIENTES, whose TIPO is set.
    int field;
    int value;
    const std::string* text;  // nullptr: passes
  } cases[] = {
      {TableId::NUTRIENTES, 1, 1, nullptr},   {TableId::NUTRIENTES, 1, 0, &range},
      {TableId::NUTRIENTES, 1, -1, &range},   {TableId::INGREDIENTES, 7, 0, &list},
      {TableId::INGREDIENTES, 7, 1, nullptr}, {TableId::INGREDIENTES, 7, 6, nullptr},
      {TableId::INGREDIENTES, 7, 7, &list},   {TableId::INGREDIENTES, 7, 255, &list},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(tables::labelOf(c.id)) + " " + std::to_string(c.value));
    sink->clear();
    classlib::FileManager& a = *tables::accessOf(c.id);
    tables::fileOf(c.id).clear();
    if (c.id == TableId::NUTRIENTES) {
      tables::NUT::CODIGO.set(tables::NUT::record(a.buffer()), static_cast<std::int16_t>(c.value));
    } else {
      tables::ING::TIPO.set(tables::ING::record(a.buffer()), static_cast<std::uint8_t>(c.value));
    }
    // With the second argument false the level is the same but no message is posted, and with true
    // a failing value posts exactly one.
    EXPECT_EQ(a.validateFieldServer(c.field, false), c.text ? kLevelNotify : kLevelBenign);
    EXPECT_TRUE(sink->messages().empty());
    EXPECT_EQ(a.validateFieldServer(c.field, true), c.text ? kLevelNotify : kLevelBenign);
    ASSERT_EQ(sink->messages().size(), c.text ? 1u : 0u);
    if (c.text) {
      EXPECT_EQ(sink->messages()[0].text, *c.text);
    }
    // Any other field: the base's result, and the field name is left alone.
    classlib::globalErrors().setField("untouched");
    EXPECT_EQ(a.validateFieldServer(c.field + 1, true), kLevelBenign);
    EXPECT_EQ(classlib::globalErrors().status().field, "untouched");
  }
}

TEST_F(TableObjectsTest, AStoredTypeZeroMakesUpdateRefuseAndLeavesTheRecord) {
  // The raw record never sets TIPO, so the stored type is the 0 that clear leaves.
  addRaw(TableId::INGREDIENTES, [](files::RecordBytes& r) {
    tables::ING::COMPLEJO.set(tables::ING::record(r), 1);
    tables::ING::CODIGO.set(tables::ING::record(r), 10);
    tables::ING::NOMBRE.set(tables::ING::record(r), "maiz");
  });
  files::TableFile& f = tables::file::INGREDIENTES();
  classlib::FileManager& a = *tables::access::INGREDIENTES();
  a.useFile(classlib::kUseForWork);
  f.clear();
  tables::ING::COMPLEJO.set(tables::ING::record(f.record()), 1);
  tables::ING::CODIGO.set(tables::ING::record(f.record()), 10);
  // The stored record is read into the file buffer by KCODIGO, and only its name is changed before
  // the update.
  f.get(tables::ING::KCODIGO);
  ASSERT_EQ(files::errorCode(), 0);
  tables::ING::NOMBRE.set(tables::ING::record(f.record()), "sorgo");
  // The update is refused with message 17. The buffer keeps the caller's "sorgo", and a fresh read
  // below still finds "maiz" on disk.
  EXPECT_EQ(a.update(), kLevelNotify);
  EXPECT_EQ(messageIds(), std::vector<int>{17});
  EXPECT_EQ(tables::ING::NOMBRE.get(tables::ING::record(f.record())),
            text::fixed("sorgo", 25));  // caller's values
  f.clear();
  tables::ING::COMPLEJO.set(tables::ING::record(f.record()), 1);
  tables::ING::CODIGO.set(tables::ING::record(f.record()), 10);
  f.get(tables::ING::KCODIGO);
  EXPECT_EQ(tables::ING::NOMBRE.get(tables::ING::record(f.record())), text::fixed("maiz", 25));
}

TEST_F(TableObjectsTest, AutoNumberAndTheImportFlow) {
  const struct {
    TableId id;
    files::ShortField code;
    files::StringField name;
    int key;
  } cases[] = {
      {TableId::NUTRIENTES, tables::NUT::CODIGO, tables::NUT::NOMBRE, tables::NUT::KCODIGO},
      {TableId::COMPLEJOS, tables::COM::CODIGO, tables::COM::NOMBRE, tables::COM::KCODIGO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tables::labelOf(c.id));
    classlib::FileManager& a = *tables::accessOf(c.id);
    files::TableFile& f = tables::fileOf(c.id);
    std::vector<int> codes;
    // With the code left as clear sets it, insert numbers from 1 upward: "uno" gets 1 and "dos"
    // gets 2.
    for (const char* name : {"uno", "dos"}) {
      f.clear();
      c.name.set(f.record(), name);
      ASSERT_EQ(a.insert(), kLevelBenign);
      codes.push_back(c.code.get(f.record()));
    }
    EXPECT_EQ(codes, (std::vector<int>{1, 2}));
    // INSERT, then UPDATE to the code the import wants.
    f.clear();
    c.name.set(f.record(), "tres");
    ASSERT_EQ(a.insert(), kLevelBenign);
    EXPECT_EQ(c.code.get(f.record()), 3);
    // Changing the third record's code to 70 makes the next insert take 71, not 4, so numbering
    // continues after the highest stored code.
    c.code.set(f.record(), 70);
    ASSERT_EQ(a.update(), kLevelBenign);
    f.clear();
    c.name.set(f.record(), "cuatro");
    ASSERT_EQ(a.insert(), kLevelBenign);
    EXPECT_EQ(c.code.get(f.record()), 71);
    // Four inserts and one update leave four records with no message.
    EXPECT_EQ(f.records(), 4);
    EXPECT_TRUE(sink->messages().empty());
  }
}

TEST_F(TableObjectsTest, NumberingPastTheLastCodeIsRefused) {
  // 32767 is the largest std::int16_t, so no next code exists.
  addRaw(TableId::NUTRIENTES, [](files::RecordBytes& r) {
    tables::NUT::CODIGO.set(tables::NUT::record(r), 32767);
    tables::NUT::NOMBRE.set(tables::NUT::record(r), "ultimo");
  });
  files::TableFile& f = tables::file::NUTRIENTES();
  f.clear();
  tables::NUT::NOMBRE.set(tables::NUT::record(f.record()), "otro");
  // The insert is refused with message 35, the buffer's code stays 0 and the file keeps its single
  // record.
  EXPECT_EQ(tables::access::NUTRIENTES()->insert(), kLevelNotify);
  EXPECT_EQ(messageIds(), std::vector<int>{35});
  EXPECT_EQ(tables::NUT::CODIGO.get(tables::NUT::record(f.record())), 0);
  EXPECT_EQ(f.records(), 1);
}

TEST_F(TableObjectsTest, DuplicatesNameTheirKey) {
  const struct {
    TableId id;
    const char* key;
  } cases[] = {{TableId::NUTRIENTES, "NUT:KNOMBRE"}, {TableId::INGREDIENTES, "ING:KCODIGO"}};
  // In NUTRIENTES the codes are auto-numbered, so only the repeated name clashes, on KNOMBRE. In
  // INGREDIENTES the fixed code 5 in complex 1 clashes on KCODIGO while the names differ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    sink->clear();
    classlib::FileManager& a = *tables::accessOf(c.id);
    files::TableFile& f = tables::fileOf(c.id);
    for (const char* name : {"maiz", "sorgo"}) {
      f.clear();
      if (c.id == TableId::NUTRIENTES) {
        tables::NUT::NOMBRE.set(tables::NUT::record(f.record()), "maiz");  // the same name twice
      } else {
        tables::ING::COMPLEJO.set(tables::ING::record(f.record()), 1);
        tables::ING::CODIGO.set(tables::ING::record(f.record()), 5);  // the same code twice
        tables::ING::TIPO.set(tables::ING::record(f.record()), 1);
        tables::ING::NOMBRE.set(tables::ING::record(f.record()), name);
      }
      a.insert();
    }
    // The first insert succeeds and only the second posts message 15, whose text must contain the
    // key as prefix:name.
    ASSERT_EQ(messageIds(), std::vector<int>{15});
    EXPECT_NE(sink->messages()[0].text.find(c.key), std::string::npos);
    EXPECT_EQ(f.records(), 1);
  }
}

TEST_F(TableObjectsTest, DefaultsAndBoundNames) {
  classlib::FileManager& ing = *tables::access::INGREDIENTES();
  // primeRecord fills the defaults without the file being opened for work first.
  ing.primeRecord();
  const auto& r = ing.buffer();
  EXPECT_EQ(tables::ING::UNIDAD.get(tables::ING::record(r)), "T");
  EXPECT_EQ(tables::ING::MATSECA.get(tables::ING::record(r)), 100.0);
  EXPECT_EQ(tables::ING::TIPO.get(tables::ING::record(r)), 1);
  EXPECT_EQ(tables::ING::SENSIBILIDAD.get(tables::ING::record(r)), 1.0);
  EXPECT_EQ(tables::ING::DISPONIBLE.get(tables::ING::record(r)), 1);
  tables::access::NUTRIENTES()->primeRecord();
  EXPECT_EQ(tables::NUT::EXPRESADO.get(tables::NUT::record(tables::file::NUTRIENTES().record())),
            "%    ");
  tables::access::COMPLEJOS()->primeRecord();
  EXPECT_EQ(tables::COM::BATCH.get(tables::COM::record(tables::file::COMPLEJOS().record())), 1000);
  tables::access::FORMULAS()->primeRecord();
  EXPECT_EQ(tables::FOR::ACTIVA.get(tables::FOR::record(tables::file::FORMULAS().record())), 1);
  EXPECT_EQ(tables::FOR::FASE.get(tables::FOR::record(tables::file::FORMULAS().record())), 1);

  // boundNames is read after useFile. Its first entry is the first field and its last the memo.
  ASSERT_EQ(tables::access::FORMULAS()->useFile(classlib::kUseForWork), kLevelBenign);
  const auto& names = tables::access::FORMULAS()->boundNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "FOR:COMPLEJO");
  EXPECT_EQ(names.back(), "FOR:COMENTARIOS");
}

TEST_F(TableObjectsTest, CascadeUpdateAndRestrictedDelete) {
  // A formula of complex 1 with two nutrients, a formula of complex 2 with one.
  addRaw(TableId::FORMULAS, [](files::RecordBytes& r) {
    tables::FOR::COMPLEJO.set(tables::FOR::record(r), 1);
    tables::FOR::CODIGO.set(tables::FOR::record(r), 5);
    tables::FOR::NOMBRE.set(tables::FOR::record(r), "engorde");
  });
  // Two FOR_NUT children belong to complex 1 and formula 5 and one to complex 2 and formula 5.
  // COMPLEJO is a string field, so setComplexCode writes it.
  for (auto [complex, formula, nutrient] : {std::tuple{1, 5, 1}, {1, 5, 2}, {2, 5, 1}}) {
    addRaw(TableId::FOR_NUT, [&](files::RecordBytes& r) {
      tables::setComplexCode(r, tables::F_N::COMPLEJO, complex);
      tables::F_N::FORMULA.set(tables::F_N::record(r), static_cast<std::int16_t>(formula));
      tables::F_N::NUTRIENTE.set(tables::F_N::record(r), static_cast<std::int16_t>(nutrient));
    });
  }
  files::TableFile& f = tables::file::FORMULAS();
  f.clear();
  tables::FOR::COMPLEJO.set(tables::FOR::record(f.record()), 1);
  tables::FOR::CODIGO.set(tables::FOR::record(f.record()), 5);
  // fetch loads the formula into the buffer, and then both key fields change from (1, 5) to (3,
  // 9).
  ASSERT_EQ(tables::access::FORMULAS()->fetch(tables::FOR::KCODIGO), kLevelBenign);
  tables::FOR::COMPLEJO.set(tables::FOR::record(f.record()), 3);
  tables::FOR::CODIGO.set(tables::FOR::record(f.record()), 9);
  // The update through the relation object carries the new key to the two children of (1, 5) and
  // leaves the child of (2, 5) alone.
  ASSERT_EQ(tables::relate::FORMULAS()->update(), kLevelBenign);
  EXPECT_TRUE(sink->messages().empty());

  files::TableFile& n = tables::file::FOR_NUT();
  n.clear();
  // Reading from the start in KNUTRIENTE order, the expected list follows that key's order, and
  // clip removes the padding of the string COMPLEJO.
  n.setKey(tables::F_N::KNUTRIENTE);
  std::vector<std::string> children;
  // next returns something other than benign once no record is left, which ends the loop.
  while (tables::access::FOR_NUT()->next() == kLevelBenign) {
    children.push_back(
        std::string(text::clip(tables::F_N::COMPLEJO.get(tables::F_N::record(n.record())))) + "/" +
        std::to_string(tables::F_N::FORMULA.get(tables::F_N::record(n.record()))) + "/" +
        std::to_string(tables::F_N::NUTRIENTE.get(tables::F_N::record(n.record()))));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"2/5/1", "3/9/1", "3/9/2"}));

  // A company still named by a complex cannot be deleted; one that is not, can.
  for (const char* name : {"acme", "vacia"}) {
    addRaw(TableId::EMPRESAS,
           [&](files::RecordBytes& r) { tables::EMP::NOMBRE.set(tables::EMP::record(r), name); });
  }
  addRaw(TableId::COMPLEJOS, [](files::RecordBytes& r) {
    tables::COM::CODIGO.set(tables::COM::record(r), 1);
    tables::COM::NOMBRE.set(tables::COM::record(r), "planta");
    // The complex names its company "ACME" in capitals while the company was stored as "acme", yet
    // the check below still finds the reference.
    tables::COM::EMPRESA.set(tables::COM::record(r), "ACME");
  });
  const struct {
    const char* name;
    int result;
  } cases[] = {{"acme", kLevelNotify}, {"vacia", kLevelBenign}};
  for (const auto& c : cases) {
    sink->clear();
    tables::file::EMPRESAS().clear();
    tables::EMP::NOMBRE.set(tables::EMP::record(tables::file::EMPRESAS().record()), c.name);
    // checkDelete only checks and deletes nothing. "acme" is refused with message 33 naming
    // COMPLEJOS, while "vacia", which no complex names, passes.
    EXPECT_EQ(tables::relate::EMPRESAS()->checkDelete(), c.result) << c.name;
    if (c.result != kLevelBenign) {
      ASSERT_EQ(messageIds(), std::vector<int>{33});
      EXPECT_EQ(sink->messages()[0].text,
                "This record is referenced from the file COMPLEJOS. This record cannot be "
                "deleted while these references exist.");
    }
  }
}

}  // namespace
