// CREATE, COPY and REMOVE: names, atomic replacement and refusals.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;
namespace fs = std::filesystem;

class ReplaceTest : public TempFolder {
 protected:
  // Names in the folder that are neither table files nor their lock files.
  static std::vector<std::string> leftovers() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) {
      const std::string n = e.path().filename().string();
      if (n.ends_with(".TPS") || n.ends_with(".lock")) continue;
      out.push_back(n);
    }
    return out;
  }
};

TEST_F(ReplaceTest, OpenOfAMissingFileGivesFileNotFoundAndCreatesNothing) {
  // A lower-case name is asked for; the created file is named upper case.
  TableFile t(linesLayout(), "conv0001");
  t.open();
  EXPECT_EQ(errorCode(), files::kFileNotFound);
  EXPECT_FALSE(fs::exists("CONV0001.TPS"));
  t.create();
  ASSERT_EQ(errorCode(), 0);
  EXPECT_TRUE(fs::exists("CONV0001.TPS"));  // new files get upper-case names
  t.open();
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(t.records(), 0);
}

TEST_F(ReplaceTest, NamesAreFoundWithoutRegardToCase) {
  {
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}});
  }
  // The file now exists only under a mixed-case name.
  fs::rename("LINES.TPS", "Lines.tps");
  TableFile t(linesLayout(), "LINES.TPS");
  t.open();
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(t.records(), 1);
  t.close();
  t.create();  // replaces the file under its existing name
  // create keeps the existing mixed-case name instead of adding an upper-case one beside it.
  EXPECT_EQ(errorCode(), 0);
  EXPECT_TRUE(fs::exists("Lines.tps"));
  EXPECT_FALSE(fs::exists("LINES.TPS"));
}

TEST_F(ReplaceTest, CreateReplacesAnExistingFileButNotAnOpenOne) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1}, {1, 1, 2}});
  TableFile again(linesLayout());
  again.create();
  // t still has the file open, so create is refused and t's two records stay.
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(t.records(), 2);
  t.close();
  again.create();
  ASSERT_EQ(errorCode(), 0);
  again.open();
  EXPECT_EQ(again.records(), 0);
}

TEST_F(ReplaceTest, CopyReplacesTheTargetAndKeepsTheSource) {
  TableFile target(linesLayout());
  makeLines(target, {{9, 9, 9}});
  target.close();
  TableFile conv(linesLayout(), "CONV0001");
  makeLines(conv, {{1, 1, 1}, {1, 1, 2}});
  conv.close();
  files::copy(conv, "LINES.TPS");
  ASSERT_EQ(errorCode(), 0);
  target.open();
  ASSERT_EQ(errorCode(), 0);
  target.setFile();
  EXPECT_EQ(readIngredients(target), (std::vector<int>{1, 2}));
  conv.open();
  EXPECT_EQ(conv.records(), 2);
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(ReplaceTest, AnInterruptedCopyLeavesTheTargetIntact) {
  TableFile target(linesLayout());
  makeLines(target, {{9, 9, 9}});
  target.close();
  TableFile conv(linesLayout(), "CONV0001");
  makeLines(conv, {{1, 1, 1}});
  conv.close();
  const std::string before = readBytes("LINES.TPS");
  // The hook returns EIO only at the chosen step and 0 at every other step. Each failure must
  // leave the target byte for byte as it was and no temporary.
  for (files::ReplaceStep failAt : {files::ReplaceStep::Written, files::ReplaceStep::Synced}) {
    files::setReplaceFaultHook([&](files::ReplaceStep s) { return s == failAt ? EIO : 0; });
    files::copy(conv, "LINES");
    EXPECT_EQ(errorCode(), files::kFileSystemError);
    EXPECT_FALSE(files::fileErrorText().empty());
    // errorText gives the file-system text for this code.
    EXPECT_EQ(files::errorText(), files::fileErrorText());
    EXPECT_EQ(readBytes("LINES.TPS"), before);
    EXPECT_TRUE(leftovers().empty());
  }
  // An empty hook clears the fault before the target is reopened.
  files::setReplaceFaultHook({});
  target.open();
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(target.records(), 1);
}

TEST_F(ReplaceTest, CopyRemovesAStaleJournalOfTheTarget) {
  TableFile conv(linesLayout(), "CONV0001");
  makeLines(conv, {{1, 1, 1}});
  conv.close();
  // The target is not a table at all, and a journal sits beside it.
  writeBytes("LINES.TPS", "old");
  writeBytes("LINES.TPS-journal", std::string(512, 'j'));
  files::copy(conv, "LINES");
  ASSERT_EQ(errorCode(), 0);
  // The journal is deleted with the old file, and the new file opens with its one record.
  EXPECT_FALSE(fs::exists("LINES.TPS-journal"));
  TableFile t(linesLayout());
  t.open();
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(t.records(), 1);
}

TEST_F(ReplaceTest, CopyAndRemoveRefuseWhatIsInUse) {
  TableFile conv(linesLayout(), "CONV0001");
  makeLines(conv, {{1, 1, 1}});
  files::copy(conv, "LINES");  // the source itself is still open
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  files::remove(conv);
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  conv.close();

  TableFile target(linesLayout());
  // makeLines leaves target open, so copying onto it is refused and its record stays.
  makeLines(target, {{9, 9, 9}});
  files::copy(conv, "LINES");
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(target.records(), 1);

  TableFile missing(linesLayout(), "NOSUCH");
  // A missing source gives file-not-found, for copy and remove alike.
  files::copy(missing, "LINES");
  EXPECT_EQ(errorCode(), files::kFileNotFound);
  files::remove(missing);
  EXPECT_EQ(errorCode(), files::kFileNotFound);
}

TEST_F(ReplaceTest, RemoveDeletesTheFile) {
  TableFile conv(linesLayout(), "CONV0001");
  makeLines(conv, {{1, 1, 1}});
  conv.close();
  files::remove(conv);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_FALSE(fs::exists("CONV0001.TPS"));
  conv.open();
  EXPECT_EQ(errorCode(), files::kFileNotFound);
}

}  // namespace
