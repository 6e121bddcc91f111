#pragma once
// The classes of the table objects: one access class and one relation class serve every
// table, each object knowing its table and that table's rules.
#include "platform/classlib/file_manager.h"
#include "platform/classlib/relation_manager.h"
#include "tables/objects.h"
#include "tables/table_rules.h"

namespace tables {

class TableAccess : public classlib::FileManager {
 public:
  explicit TableAccess(TableId id) : id_(id) {}
  void init() override;
  using FileManager::init;
  int useFile(int useType) override;
  void kill() override;
  void primeFields() override;
  int validateFieldServer(int field, bool handleErrors) override;
  void bindFields() override;
  int keyRegistrations() const { return keyRegistrations_; }

 private:
  TableId id_;
  int keyRegistrations_ = 0;
};

class TableRelate : public classlib::RelationManager {
 public:
  explicit TableRelate(TableId id) : id_(id) {}
  // Binds the access object (initialising it first); adds no relation.
  void init();
  void kill() override;
  void deferedAddRelations() override;
  int additions() const { return additions_; }

 private:
  TableId id_;
  int additions_ = 0;
};

}  // namespace tables
