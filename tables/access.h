#pragma once
// An access object seen through its table's layout: its record buffer comes tagged with that
// layout, so the table's field constants read and write it and no other table's do.
#include "platform/classlib/file_manager.h"
#include "platform/files/fields.h"

namespace tables {

template <auto Layout>
class Access {
 public:
  explicit Access(classlib::FileManager& manager) : manager_(&manager) {}
  operator classlib::FileManager&() const { return *manager_; }
  classlib::FileManager* operator->() const { return manager_; }
  classlib::FileManager& manager() const { return *manager_; }
  files::RecordOf<Layout> buffer() const { return files::RecordOf<Layout>(manager_->buffer()); }

 private:
  classlib::FileManager* manager_;
};

}  // namespace tables
