// Printing the active sheet through stand-in programs: the converter's profile URL holds
// whatever the temporary folder is called.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "driver.h"
#include "temp_dir.h"
#include "tests/platform/launch/stand_ins.h"

namespace sheettest {
namespace {

namespace fs = std::filesystem;

// Reads a whole file in binary mode into a string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using Print = ExcelDriver;

TEST_F(Print, PrintOutWorksWhateverTheTemporaryFolderIsCalled) {
  const TempDir dir;
  const fs::path bin = dir.path() / "bin", spaced = dir.path() / "tmp with space";
  fs::create_directories(bin);
  fs::create_directories(spaced);
  fs::create_directories(dir.path() / "cwd" / "rel tmp");
  launchtest::writeStandInOffice(bin);
  launchtest::writeStandInLp(bin, dir.path() / "lp.args", dir.path() / "lp.pdf");
  read("Workbooks.Add");
  write("ActiveCell.Value", "printed");
  const launchtest::ScopedCwd cwd(dir.path() / "cwd");
  const launchtest::ScopedEnv path("PATH", bin.string());
  for (const std::string& tmp : {spaced.string(), std::string("rel tmp")}) {
    SCOPED_TRACE("TMPDIR=" + tmp);
    const launchtest::ScopedEnv tmpdir("TMPDIR", tmp);
    // Removed each round so the check below sees the PDF this print made.
    fs::remove(dir.path() / "lp.pdf");
    EXPECT_NE(read("ActiveSheet.PrintOut(,,2)"), "GetPropertyFailed");
    EXPECT_EQ(slurp(dir.path() / "lp.args"), "-n 2\n");
    EXPECT_EQ(slurp(dir.path() / "lp.pdf"), "%PDF-1.4 from sheet.xlsx\n");
    EXPECT_TRUE(fs::is_empty(fs::absolute(tmp))) << "a work folder was left behind";
  }
}

}  // namespace
}  // namespace sheettest
