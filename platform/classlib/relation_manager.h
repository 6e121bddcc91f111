#pragma once
// RELATIONMANAGER: the base of every table's relation object. It wraps the table's access
// object, opens and closes the table together with its relatives when asked to, and holds the
// relation rules that updates and deletes made through it obey. The relations themselves are
// added by the derived class's deferedAddRelations, which runs once, the first time they are
// needed.
#include <utility>
#include <vector>

#include "platform/classlib/field_ref.h"
#include "platform/classlib/file_manager.h"

namespace classlib {

// Update and delete rules.
inline constexpr int kRuleNone = 0;
inline constexpr int kRuleClear = 1;
inline constexpr int kRuleRestrict = 2;
inline constexpr int kRuleCascade = 3;

class RelationManager;

struct RelationEntry {
  RelationManager* related = nullptr;
  bool parentSide = false;  // this object is the parent; rules, key and links are set
  int updateRule = kRuleNone;
  int deleteRule = kRuleNone;
  int childKey = -1;
  std::vector<std::pair<FieldRef, FieldRef>> links;  // (parent field, child field)
};

class RelationManager {
 public:
  RelationManager() = default;
  virtual ~RelationManager() = default;
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  void init(FileManager& me, bool useLogout);
  // Frees the relations; the access object is left to its owner.
  virtual void kill();
  // Adds the relations; the base has none.
  virtual void deferedAddRelations() {}

  // A relation held by `parent` (this object is the child).
  void addRelation(RelationManager& parent);
  // A relation to `child` with its rules and the child key that leads with the linking fields.
  void addRelation(RelationManager& child, int updateRule, int deleteRule, int childKey);
  // A linking pair of the entry added last.
  void addRelationLink(FieldRef parentField, FieldRef childField);

  // Whether OPEN and CLOSE reach every table linked by relations as well.
  void setOpenRelated(bool on = true) { openRelated_ = on; }
  int open();
  int close();

  // The access object's UPDATE with the update rules applied to the children: the old
  // linking values are those of the record as last read or written through the access object.
  int update();
  // The delete rules of the record in the buffer: a restricted child table that still holds
  // children refuses with message 33; 0 when nothing refuses.
  int checkDelete();

  FileManager* me() const { return me_; }
  bool useLogout() const { return useLogout_; }
  bool relationsAdded() const { return relationsAdded_; }
  const std::vector<RelationEntry>& relations() const { return relations_; }

 private:
  void ensureRelations();
  // Every relation object reachable from this one (itself first), each once.
  std::vector<RelationManager*> reachable();
  // Child records of `entry` linked to `values` (a record of this table) exist.
  bool hasChildren(const RelationEntry& entry, const files::RecordBytes& values);
  // Children linked to `oldValues` take the linking values of `newValues` (or blanks).
  int changeChildren(const RelationEntry& entry, const files::RecordBytes& oldValues,
                     const files::RecordBytes& newValues, bool clear);

  FileManager* me_ = nullptr;
  bool useLogout_ = false;
  bool openRelated_ = false;
  bool relationsAdded_ = false;
  bool adding_ = false;
  std::vector<RelationEntry> relations_;
};

}  // namespace classlib
