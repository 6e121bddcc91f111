#pragma once
// The listing loaders' tests: the tables of a data set written once into a temporary folder
// that the tests of a suite share.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/classlib/temp_folder.h"
#include "tests/reports/data/report_tables_fixture.h"
#include "tools/data_set.h"

namespace reports::data::testing {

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
