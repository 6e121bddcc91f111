#pragma once
// The access objects the report loaders read and write through, checked once.
#include "platform/classlib/file_manager.h"

namespace reports::data {

struct ReportTables {
  classlib::FileManager& formulas;
  classlib::FileManager& forIng;
  classlib::FileManager& ingredientes;
  classlib::FileManager& forNut;
  classlib::FileManager& nutrientes;
  classlib::FileManager& ingNut;
  classlib::FileManager& tagIng;
  classlib::FileManager& output;
  classlib::FileManager& complejos;
};

// The calling thread's access objects. Throws std::runtime_error naming the first table whose
// object is missing (the thread's dictionary has not been built).
ReportTables reportTables();

}  // namespace reports::data
