/*
 * Opens one file manager per report table layout when constructed, each reporting to the global
 * error object. view() wraps manager i in the table type that matches files_[i] and leaves the
 * last ReportTables member default-initialized. The loader tests build a new instance for each
 * load, so a load made after the files are rewritten reads the new data.
 */
#pragma once
// Access objects over the report tables of the current folder, without the thread's
// dictionary, as the loaders take them.
#include <array>

#include "platform/classlib/error_class.h"
#include "platform/classlib/file_manager.h"
#include "platform/files/table_file.h"
#include "reports/data/report_tables.h"
#include "tables/layouts.h"

namespace reports::data::testing {

class TestTables {
 public:
  TestTables() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      managers_[i].init(files_[i], classlib::globalErrors());
    }
  }
  ReportTables view() {
    auto& m = managers_;
    // The order of these table objects must match files_, since each one takes the manager opened
    // at the same index.
    return {FormulasTable(m[0]),     ForIngTable(m[1]),
            IngredientesTable(m[2]), ForNutTable(m[3]),
            NutrientesTable(m[4]),   IngNutTable(m[5]),
            TagIngTable(m[6]),       OutputTable(m[7]),
            ComplejosTable(m[8]),    {}};
  }

 private:
  std::array<files::TableFile, 9> files_{
      files::TableFile(tables::formulasLayout()),     files::TableFile(tables::forIngLayout()),
      files::TableFile(tables::ingredientesLayout()), files::TableFile(tables::forNutLayout()),
      files::TableFile(tables::nutrientesLayout()),   files::TableFile(tables::ingNutLayout()),
      files::TableFile(tables::tagingLayout()),       files::TableFile(tables::outputLayout()),
      files::TableFile(tables::complejosLayout())};
  std::array<classlib::FileManager, 9> managers_;
};

}  // namespace reports::data::testing
