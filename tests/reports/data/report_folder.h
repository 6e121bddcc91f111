#pragma once
// A temporary data folder holding a data set's table files, with access objects over every
// table the reports read, for the loader tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "tests/reports/data/report_tables_fixture.h"
#include "tools/data_set.h"

namespace reports::data::testing {

class ReportFolder {
 public:
  explicit ReportFolder(const demo::DataSet& data) {
    dir_ = std::filesystem::temp_directory_path() /
           ("report_folder_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::string error;
    written_ = demo::writeTables(data, error);
    EXPECT_TRUE(written_) << error;
  }
  ~ReportFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  ReportFolder(const ReportFolder&) = delete;
  ReportFolder& operator=(const ReportFolder&) = delete;

  bool written() const { return written_; }

 private:
  std::filesystem::path dir_, previous_;
  bool written_ = false;
};

// Access objects over the tables of the current folder.
using AccessObjects = TestTables;

}  // namespace reports::data::testing
