#pragma once
// The table objects: per table and per thread an access object (derived from FILEMANAGER) and
// a relation object (derived from RELATIONMANAGER), the thread's file instance of the table,
// and the procedures that build and tear them down for the calling thread.
//
// The public references, null before dctInit() and after dctKill() on the calling thread:
//   tables::access::FORMULAS()  the access object   (classlib::FileManager*)
//   tables::relate::FORMULAS()  the relation object (classlib::RelationManager*)
//   tables::file::FORMULAS()    the thread's file instance with its record and memo buffers
#include <array>
#include <span>
#include <string_view>

#include "platform/classlib/file_manager.h"
#include "platform/classlib/relation_manager.h"
#include "platform/files/table_file.h"
#include "tables/access.h"
#include "tables/table_fields.h"

// Every table once: its label and the namespace of its field constants.
#define TABLES_EACH(X) \
  X(TABLASN, TAN)      \
  X(PARAMETROS, PAR)   \
  X(FOR_NUT, F_N)      \
  X(FOR_ING, F_I)      \
  X(FORMULAS, FOR)     \
  X(BOR_NUT, B_N)      \
  X(ING_NUT, I_N)      \
  X(PRECIOS, PRE)      \
  X(BOR_ING, B_I)      \
  X(NUTRIENTES, NUT)   \
  X(BORRADOR, BOR)     \
  X(TABLASN2, TAN2)    \
  X(EMPRESAS, EMP)     \
  X(HIS_NUT, H_N)      \
  X(EST_NUT, E_N)      \
  X(HIS_ING, H_I)      \
  X(EST_ING, E_I)      \
  X(HISTORICO, HIS)    \
  X(COMPLEJOS, COM)    \
  X(INGREDIENTES, ING) \
  X(TAGING, TAG1)      \
  X(OUTPUT, OUT)

namespace tables {

enum class TableId : int {
#define TABLES_ENUM(LABEL, PREFIX) LABEL,
  TABLES_EACH(TABLES_ENUM)
#undef TABLES_ENUM
};
inline constexpr int kTableCount = 22;

std::string_view labelOf(TableId id);
std::span<const TableId> allTables();

classlib::FileManager* accessOf(TableId id);
classlib::RelationManager* relateOf(TableId id);
files::TableFile& fileOf(TableId id);

#define TABLES_DECLARE(LABEL, PREFIX)         \
  namespace access {                          \
  inline classlib::FileManager* LABEL() {     \
    return accessOf(TableId::LABEL);          \
  }                                           \
  }                                           \
  namespace relate {                          \
  inline classlib::RelationManager* LABEL() { \
    return relateOf(TableId::LABEL);          \
  }                                           \
  }                                           \
  namespace file {                            \
  inline files::TableFile& LABEL() {          \
    return fileOf(TableId::LABEL);            \
  }                                           \
  }
TABLES_EACH(TABLES_DECLARE)
#undef TABLES_DECLARE

// Each table's layout, so an access object or a record buffer is tagged by its table:
//   tables::AccessTo<TableId::FORMULAS>  an access object whose buffer holds FOR's records
//   tables::recordOf<TableId::FORMULAS>() the thread's FORMULAS record buffer, tagged
template <TableId Id>
struct LayoutOf;
#define TABLES_LAYOUT(LABEL, PREFIX)                        \
  template <>                                               \
  struct LayoutOf<TableId::LABEL> {                         \
    static constexpr const auto* fields = &PREFIX::kFields; \
  };
TABLES_EACH(TABLES_LAYOUT)
#undef TABLES_LAYOUT

template <TableId Id>
using AccessTo = Access<LayoutOf<Id>::fields>;
template <TableId Id>
files::RecordOf<LayoutOf<Id>::fields> recordOf() {
  return files::RecordOf<LayoutOf<Id>::fields>(fileOf(Id).record());
}

// Builds the calling thread's objects: both modules' objects first, then their INITs.
void dctInit();
// Kills and frees the calling thread's objects; safe for tables never used and when repeated.
void dctKill();

// The two table modules, each over its own tables in its creation order.
namespace orvexbc0 {
std::span<const TableId> creationOrder();
void dctInit();
void filesInit();
void dctKill();
}  // namespace orvexbc0
namespace orvexbc1 {
std::span<const TableId> creationOrder();
void dctInit();
void filesInit();
void dctKill();
}  // namespace orvexbc1

// The per-thread DICTIONARY: built when a thread starts, gone when it ends. Building it on any
// thread but the first runs dctInit(); it runs dctKill() when it goes, on every thread.
class Dictionary {
 public:
  Dictionary();
  ~Dictionary();
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
};
// The calling thread's DICTIONARY, built on the first call on that thread.
Dictionary& dictionary();

// For tests and diagnostics: how often the thread's objects have done their one-time work.
int keyRegistrations(TableId id);  // 0 or 1 until the object is killed
int relationAdditions(TableId id);

}  // namespace tables
