#pragma once
// Access objects over the report tables of the current folder, for the listing loaders, in a
// fresh temporary folder that the tables of a data set are written into.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "reports/data/report_tables.h"
#include "tables/layouts.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tools/data_set.h"

namespace reports::data::testing {

class ListingTables {
 public:
  ListingTables() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      managers_[i].init(files_[i], classlib::globalErrors());
    }
  }
  ReportTables view() {
    return {managers_[0], managers_[1], managers_[2], managers_[3], managers_[4],
            managers_[5], managers_[6], managers_[7], managers_[8]};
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

// Writes the tables of a data set into the current folder.
inline void writeData(const demo::DataSet& data) {
  std::string error;
  ASSERT_TRUE(demo::writeTables(data, error)) << error;
}

// velm.ini of the current folder with "reporte" 3 and `keys`.
inline void writeIni(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string error;
  ASSERT_TRUE(demo::writeVelmIni(".", 3, keys, error)) << error;
}

// The tests of a suite share one folder holding the tables of `Fixture()`, written once; a
// test that needs other tables makes a folder of its own (classlib_test::TempFolder).
template <demo::DataSet (*Fixture)()>
class ListingLoaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new classlib_test::TempFolder;
    writeData(Fixture());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

 private:
  static inline classlib_test::TempFolder* folder_ = nullptr;
};

inline std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

}  // namespace reports::data::testing
