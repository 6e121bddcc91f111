/*
 * Tests persistUnsaved, which writes unsaved workbooks into the current folder. The Persist
 * fixture moves the current folder into a temporary one after the base setup and back before the
 * base teardown, so files() lists what was written there. Tests cover the choice of free names,
 * which workbooks count as unsaved, and a failed write.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "driver.h"
#include "temp_dir.h"

namespace sheettest {
namespace {

namespace fs = std::filesystem;

// Unsaved workbooks are written into the current folder when the program ends.
class Persist : public ExcelDriver {
 protected:
  void SetUp() override {
    ExcelDriver::SetUp();
    old_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override {
    // Restored before the base teardown so later tests run in the old folder.
    fs::current_path(old_);
    ExcelDriver::TearDown();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir_;
  fs::path old_;
};

TEST_F(Persist, TakesTheFirstFreeNamesAndNeverOverwrites) {
  // Book1.xlsx already exists, so the two new workbooks, one edited and one not, are written as
  // Book2.xlsx and Book3.xlsx and the existing file keeps its text.
  std::ofstream(dir_.file("Book1.xlsx")) << "keep";
  read("Workbooks.Add");
  write("Range(\"A1\").FormulaR1C1", "first");
  read("Workbooks.Add");
  std::ostringstream log;
  ASSERT_TRUE(server_->persistUnsaved(log));
  EXPECT_EQ(log.str(), dir_.file("Book2.xlsx") + "\n" + dir_.file("Book3.xlsx") + "\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"Book1.xlsx", "Book2.xlsx", "Book3.xlsx"}));
  std::ifstream kept(dir_.file("Book1.xlsx"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "keep");
  // Written once: a second end writes nothing more.
  std::ostringstream again;
  ASSERT_TRUE(server_->persistUnsaved(again));
  EXPECT_EQ(again.str(), "");
}

TEST_F(Persist, OnlyChangedOpenedWorkbooksAndNothingSaved) {
  read("Workbooks.Add");
  // SaveAs answers "-1" when it succeeds.
  ASSERT_EQ(read("ActiveWorkbook.SaveAs(\"" + dir_.file("saved.xlsx") + "\")"), "-1");
  read("Workbooks.Open(\"" + dir_.file("saved.xlsx") + "\")");  // opened, unchanged
  read("Workbooks.Open(\"" + dir_.file("saved.xlsx") + "\")");  // opened, then changed
  write("Range(\"B2\").FormulaR1C1", "7");
  std::ostringstream log;
  ASSERT_TRUE(server_->persistUnsaved(log));
  EXPECT_EQ(log.str(), dir_.file("Book1.xlsx") + "\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"Book1.xlsx", "saved.xlsx"}));
}

TEST_F(Persist, AFailedWriteIsReported) {
  // The current folder is gone: nothing can be created in it, whoever runs the test.
  fs::create_directory(dir_.path() / "gone");
  fs::current_path(dir_.path() / "gone");
  fs::remove(dir_.path() / "gone");
  read("Workbooks.Add");
  std::ostringstream log;
  // persistUnsaved then returns false and logs the workbook it could not write, and nothing
  // appears in the temporary folder.
  EXPECT_FALSE(server_->persistUnsaved(log));
  EXPECT_NE(log.str().find("Could not write workbook Book1"), std::string::npos) << log.str();
  EXPECT_TRUE(files().empty());
}

}  // namespace
}  // namespace sheettest
