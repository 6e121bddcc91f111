#pragma once
// A temporary data folder holding a data set's table files, with access objects over every
// table the reports read, for the loader tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <string>

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "reports/data/report_tables.h"
#include "tables/layouts.h"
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
class AccessObjects {
 public:
  AccessObjects() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      managers_[i].init(files_[i], classlib::globalErrors());
    }
  }
  ReportTables view() {
    auto& m = managers_;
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
