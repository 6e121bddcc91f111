#pragma once
// What each table adds to the base classes: new-record defaults, field checks, the memo name
// bound for expressions, and the relations between tables.
#include <initializer_list>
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
// A relation row whose links pair a field of the parent's layout with one of the child's: a
// field of any other table does not compile.
template <TableId Parent, TableId Child>
struct RelationLink {
  template <typename P, typename C>
  RelationLink(const files::LayoutField<LayoutOf<Parent>::fields, P>& parent,
               const files::LayoutField<LayoutOf<Child>::fields, C>& child)
      : fields(static_cast<const P&>(parent), static_cast<const C&>(child)) {}
  std::pair<classlib::FieldRef, classlib::FieldRef> fields;
};
template <TableId Parent, TableId Child>
RelationRow relation(int childKey, int updateRule, int deleteRule,
                     std::initializer_list<RelationLink<Parent, Child>> links) {
  RelationRow row{Parent, Child, childKey, updateRule, deleteRule, {}};
  for (const auto& link : links) row.links.push_back(link.fields);
  return row;
}

// Every relation; within one parent in the order its entries are added.
std::span<const RelationRow> relationRows();
// The parents of a child table, in the order the child adds them.
std::span<const TableId> parentsOf(TableId child);

}  // namespace tables
