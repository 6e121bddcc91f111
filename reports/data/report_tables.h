#pragma once
// The access objects of every table the reports read.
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

}  // namespace reports::data
