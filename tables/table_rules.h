#pragma once
// What each table adds to the base classes: new-record defaults, field checks, the memo name
// bound for expressions, and the relations between tables.
#include <span>
#include <utility>
#include <vector>

#include "platform/classlib/field_ref.h"
#include "platform/classlib/file_manager.h"
#include "tables/objects.h"

namespace tables {

struct TableRules {
  TableId id;
  void (*prime)(files::RecordBytes& record) = nullptr;
  // The check of field `field`, given the base's result.
  int (*check)(classlib::FileManager& access, int field, bool handleErrors, int base) = nullptr;
  const char* memoName = nullptr;
};
const TableRules& rulesOf(TableId id);

// Whether a key numbers new records itself.
bool isAutoNumbered(TableId id, int key);

struct RelationRow {
  TableId parent;
  TableId child;
  int childKey;
  int updateRule;
  int deleteRule;
  std::vector<std::pair<classlib::FieldRef, classlib::FieldRef>> links;  // parent, child
};
// Every relation; within one parent in the order its entries are added.
std::span<const RelationRow> relationRows();
// The parents of a child table, in the order the child adds them.
std::span<const TableId> parentsOf(TableId child);

}  // namespace tables
