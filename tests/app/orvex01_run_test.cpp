// The built program in an empty folder: no velm.ini, no tables.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>

#include <filesystem>
#include <set>
#include <string>

#include "tables/layouts.h"
#include "tables/table_fields.h"
#include "tests/app/program_run.h"

namespace {

namespace PAR = tables::PAR;

TEST(Orvex01, FirstRunInAnEmptyFolderCreatesTheTablesAndTheDefaultParameters) {
  classlib_test::TempFolder folder;
  const std::string command = "XDG_CONFIG_HOME='" + (folder.path() / "config").string() +
                              "' '" ORVEX01_PATH "' </dev/null 2>'" +
                              (folder.path() / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Every table: MAIN opens all but TAGING, which the report window opens.
  std::set<std::string> tableFiles;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".TPS" && name.front() != '.') tableFiles.insert(name);
  }
  std::set<std::string> expected;
  for (const files::Layout& layout : tables::layouts()) expected.insert(layout.fileName);
  EXPECT_EQ(tableFiles, expected);

  const auto records = apptest::allRecords(tables::parametrosLayout());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(PAR::CODIGO.get(records[0]), 1);
  EXPECT_EQ(PAR::ULTCOMPLEJO.get(records[0]), 0);
  for (const files::ByteField& flag :
       {PAR::RECHAZADOS, PAR::PRECIOSSOMBRA, PAR::PRECIOS, PAR::KILOS, PAR::PORCENTAJES,
        PAR::LIMITES, PAR::ANALISISLIMITES, PAR::NUTRIENTES, PAR::LIMITESN,
        PAR::ANALISISNUTRIENTES}) {
    EXPECT_EQ(flag.get(records[0]), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "orvex01.INI"));
}

}  // namespace
