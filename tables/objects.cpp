/*
 * Keeps each thread's table objects in one thread-local record and drives their life cycle.
 * buildObjects creates the access and relation objects of a module's tables, and initObjects runs
 * each relation object's INIT, which first initializes and publishes its access object.
 * killObjects tears them down. dctInit builds both modules before initializing either. File
 * instances are made lazily per thread by fileOf. The access and relation classes feed each
 * table's key names, field rules, memo name and relation rows into the base managers.
 */
#include "tables/objects.h"

#include <memory>
#include <string>

#include "platform/classlib/error_class.h"
#include "platform/classlib/thread_number.h"
#include "tables/layouts.h"
#include "tables/table_objects.h"

namespace tables {

namespace {

using T = TableId;

// Stringized from the same TABLES_EACH list that defines TableId, so kLabels[at(id)] is id's own
// label.
constexpr std::array<std::string_view, kTableCount> kLabels = {
#define TABLES_LABEL(LABEL, PREFIX) #LABEL,
    TABLES_EACH(TABLES_LABEL)
#undef TABLES_LABEL
};

constexpr std::array<TableId, kTableCount> kAll = {
#define TABLES_ID(LABEL, PREFIX) T::LABEL,
    TABLES_EACH(TABLES_ID)
#undef TABLES_ID
};

// Module 0's creation order. Together with module 1's two tables, each of the 22 tables appears in
// exactly one module.
constexpr TableId kModule0[] = {T::INGREDIENTES, T::COMPLEJOS, T::HISTORICO,  T::EST_ING,
                                T::HIS_ING,      T::EST_NUT,   T::HIS_NUT,    T::EMPRESAS,
                                T::TABLASN2,     T::BORRADOR,  T::NUTRIENTES, T::BOR_ING,
                                T::PRECIOS,      T::ING_NUT,   T::BOR_NUT,    T::FORMULAS,
                                T::FOR_ING,      T::FOR_NUT,   T::PARAMETROS, T::TABLASN};
constexpr TableId kModule1[] = {T::OUTPUT, T::TAGING};

std::size_t at(TableId id) {
  return static_cast<std::size_t>(id);
}

// Everything of one thread. The file instances are declared first so that they outlive the
// objects that use them.
struct ThreadTables {
  std::array<std::unique_ptr<files::TableFile>, kTableCount> files;
  std::array<std::unique_ptr<TableAccess>, kTableCount> hideAccess;  // owning
  std::array<std::unique_ptr<TableRelate>, kTableCount> hideRelate;  // owning
  // Non-owning views handed out by accessOf and relateOf. access is filled only by
  // TableAccess::init and relate by buildObjects, so accessOf returns null between a build and its
  // INIT.
  std::array<classlib::FileManager*, kTableCount> access{};
  std::array<classlib::RelationManager*, kTableCount> relate{};
  std::array<bool, kTableCount> awaitingInit{};  // built, INIT not yet run

  ~ThreadTables() {
    // A thread that ends without its DICTIONARY still closes its files cleanly.
    for (auto& a : hideAccess) {
      // The qualified call runs only the base kill, skipping TableAccess::kill and its write back
      // into this thread's access array.
      if (a) a->FileManager::kill();
    }
  }
};

ThreadTables& thisThread() {
  thread_local ThreadTables tables;
  return tables;
}

void buildObjects(std::span<const TableId> order) {
  ThreadTables& t = thisThread();
  for (TableId id : order) {
    if (t.hideRelate[at(id)]) continue;  // a repeated build keeps the live objects
    t.hideAccess[at(id)] = std::make_unique<TableAccess>(id);
    t.hideRelate[at(id)] = std::make_unique<TableRelate>(id);
    t.awaitingInit[at(id)] = true;
  }
  for (TableId id : order) t.relate[at(id)] = t.hideRelate[at(id)].get();
}

void initObjects(std::span<const TableId> order) {
  ThreadTables& t = thisThread();
  for (TableId id : order) {
    // The flag makes each build's INIT run once; a second filesInit without a new build does
    // nothing.
    if (!t.awaitingInit[at(id)]) continue;
    t.awaitingInit[at(id)] = false;
    t.hideRelate[at(id)]->init();
  }
}

void killObjects(std::span<const TableId> order) {
  ThreadTables& t = thisThread();
  for (TableId id : order) {
    // Tables never built or already killed are skipped, which makes a repeated dctKill harmless;
    // TableRelate::kill also frees the access object.
    if (!t.hideRelate[at(id)]) continue;
    t.hideRelate[at(id)]->kill();
    t.hideRelate[at(id)].reset();
  }
}

}  // namespace

std::string_view labelOf(TableId id) {
  return kLabels[at(id)];
}
std::span<const TableId> allTables() {
  return kAll;
}

classlib::FileManager* accessOf(TableId id) {
  return thisThread().access[at(id)];
}
classlib::RelationManager* relateOf(TableId id) {
  return thisThread().relate[at(id)];
}

files::TableFile& fileOf(TableId id) {
  auto& f = thisThread().files[at(id)];
  // Made on first request from the layout whose label equals the table's label, then reused for
  // the rest of the thread.
  if (!f) f = std::make_unique<files::TableFile>(*findLayout(labelOf(id)));
  return *f;
}

void dctInit() {
  // Both builds come before both INITs, so relateOf already finds every table's relation object
  // while any INIT runs.
  orvexbc0::dctInit();
  orvexbc1::dctInit();
  orvexbc0::filesInit();
  orvexbc1::filesInit();
}

void dctKill() {
  orvexbc0::dctKill();
  orvexbc1::dctKill();
}

namespace orvexbc0 {
std::span<const TableId> creationOrder() {
  return kModule0;
}
void dctInit() {
  buildObjects(kModule0);
}
void filesInit() {
  initObjects(kModule0);
}
void dctKill() {
  killObjects(kModule0);
}
}  // namespace orvexbc0

namespace orvexbc1 {
std::span<const TableId> creationOrder() {
  return kModule1;
}
void dctInit() {
  buildObjects(kModule1);
}
void filesInit() {
  initObjects(kModule1);
}
void dctKill() {
  killObjects(kModule1);
}
}  // namespace orvexbc1

Dictionary::Dictionary() {
  (void)thisThread();  // the thread's tables outlive its DICTIONARY
  // On thread number 1 the constructor builds nothing, yet the destructor still runs dctKill,
  // which skips tables never built.
  if (classlib::threadNumber() != 1) dctInit();
}

Dictionary::~Dictionary() {
  dctKill();
}

Dictionary& dictionary() {
  thread_local Dictionary d;
  return d;
}

int keyRegistrations(TableId id) {
  const auto& a = thisThread().hideAccess[at(id)];
  return a ? a->keyRegistrations() : 0;
}

int relationAdditions(TableId id) {
  const auto& r = thisThread().hideRelate[at(id)];
  return r ? r->additions() : 0;
}

// The access class.

void TableAccess::init() {
  // Resets the one-time flag, names the file after the table's label, attaches the global error
  // object and the thread's file instance, and runs the base INIT. Only then does it publish
  // itself in the access array.
  initialized = false;
  fileNameValue = std::string(labelOf(id_));
  setErrors(classlib::globalErrors());
  setFile(fileOf(id_));
  FileManager::init();
  thisThread().access[at(id_)] = this;
}

int TableAccess::useFile(int useType) {
  // Every use type first runs the init-only pass, and that inner call does not recurse because its
  // type is init-only. Its one-time block registers each layout key as prefix:name, e.g.
  // FOR:KCODIGO, with that key's auto-number flag.
  if (useType != classlib::kUseInitOnly) useFile(classlib::kUseInitOnly);
  if (useType == classlib::kUseInitOnly && !initialized) {
    inUseFile = true;
    init(fileOf(id_), classlib::globalErrors());
    create = true;
    lockRecover = 10;
    const files::Layout& layout = fileOf(id_).layout();
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      const int key = static_cast<int>(k);
      addKey(key, layout.prefix + ":" + layout.keys[k].name, isAutoNumbered(id_, key));
    }
    ++keyRegistrations_;
  }
  return FileManager::useFile(useType);
}

void TableAccess::kill() {
  FileManager::kill();
  thisThread().access[at(id_)] = nullptr;
}

void TableAccess::primeFields() {
  // The table's own priming, when it has one, writes the tagged buffer before the base priming
  // runs.
  if (rulesOf(id_).prime) rulesOf(id_).prime(buffer());
  FileManager::primeFields();
}

int TableAccess::validateFieldServer(int field, bool handleErrors) {
  // The base check runs first and its result goes to the table's check, which may replace it;
  // without a table check the base result stands.
  const int base = FileManager::validateFieldServer(field, handleErrors);
  const auto check = rulesOf(id_).check;
  return check ? check(*this, field, handleErrors, base) : base;
}

void TableAccess::bindFields() {
  FileManager::bindFields();
  if (rulesOf(id_).memoName) bindName(rulesOf(id_).memoName);
}

// The relation class.

void TableRelate::init() {
  ThreadTables& t = thisThread();
  // The access object's INIT must come first, because it stores the pointer dereferenced on the
  // next line, which is null before then.
  t.hideAccess[at(id_)]->init();
  RelationManager::init(*t.access[at(id_)], true);
}

void TableRelate::kill() {
  ThreadTables& t = thisThread();
  // Kills the access object, clearing its access slot, before the base relation kill. It then
  // clears the relation slot and frees the access object; killObjects frees this object
  // afterwards.
  if (t.hideAccess[at(id_)]) t.hideAccess[at(id_)]->kill();
  RelationManager::kill();
  t.relate[at(id_)] = nullptr;
  t.hideAccess[at(id_)].reset();
}

void TableRelate::deferedAddRelations() {
  // For each relation row with this table as parent, adds a relation to a child that has a
  // relation object on this thread, with the row's update and delete rules, child key and field
  // links. It then adds one to each built parent. The counter feeds relationAdditions.
  ++additions_;
  for (const RelationRow& row : relationRows()) {
    if (row.parent != id_) continue;
    classlib::RelationManager* child = relateOf(row.child);
    if (!child) continue;
    addRelation(*child, row.updateRule, row.deleteRule, row.childKey);
    for (const auto& [p, c] : row.links) addRelationLink(p, c);
  }
  for (TableId parent : parentsOf(id_)) {
    if (classlib::RelationManager* p = relateOf(parent)) addRelation(*p);
  }
  RelationManager::deferedAddRelations();
}

}  // namespace tables
