/*
 * Tests doc::writeFirstFree, which writes bytes to the lowest-numbered "<stem><n><ext>" name not
 * yet taken in a folder. It also tests the server's persistUnsavedIn and persistUnsaved, which
 * write each unsaved document once under such names and log every path written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "driver.h"
#include "platform/doc/first_free.h"

namespace {

namespace fs = std::filesystem;
using doctest::Driver;
using doctest::TempFolder;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct FreeNameCase {
  std::set<int> existing;
  int expected;
};

TEST(FirstFree, TakesTheFirstFreeNumberAndNeverReplaces) {
  // The lowest gap wins: {1, 2, 4} gives 3 and {2} gives 1. Each case gets a fresh folder and
  // checks that the existing files still hold "keep".
  const FreeNameCase cases[] = {{{}, 1}, {{1}, 2}, {{1, 2, 4}, 3}, {{2}, 1}};
  for (const FreeNameCase& c : cases) {
    TempFolder dir;
    for (int n : c.existing)
      std::ofstream(dir.path() / ("Document" + std::to_string(n) + ".docx")) << "keep";
    std::string error;
    const auto path = doc::writeFirstFree(dir.path(), "Document", ".docx", "new", error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(path->filename(), "Document" + std::to_string(c.expected) + ".docx");
    EXPECT_EQ(slurp(*path), "new");
    for (int n : c.existing)
      EXPECT_EQ(slurp(dir.path() / ("Document" + std::to_string(n) + ".docx")), "keep");
  }
}

TEST(FirstFree, ADirectoryInTheWayIsSkippedAndAMissingFolderFails) {
  TempFolder dir;
  // A folder with the file's name counts as taken, while a missing target folder fails with its
  // name in the error.
  fs::create_directory(dir.path() / "Document1.docx");
  std::string error;
  const auto path = doc::writeFirstFree(dir.path(), "Document", ".docx", "x", error);
  ASSERT_TRUE(path) << error;
  EXPECT_EQ(path->filename(), "Document2.docx");
  EXPECT_FALSE(doc::writeFirstFree(dir.path() / "missing", "Document", ".docx", "x", error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(Persist, EachUnsavedDocumentOnceUnderAFreeNameWithItsPathPrinted) {
  TempFolder dir;
  // Document1.docx is already there, so the two added documents, the second still empty, take 2
  // and 3 in order, each path on its own line. "PK" is the zip signature of the written package.
  std::ofstream(dir.path() / "Document1.docx") << "keep";
  Driver w;
  w.get("DOCUMENTS.ADD");
  w.type("uno");
  w.get("DOCUMENTS.ADD");
  std::ostringstream log;
  ASSERT_TRUE(w.server().persistUnsavedIn(dir.path(), log));
  const std::string expected = (dir.path() / "Document2.docx").string() + "\n" +
                               (dir.path() / "Document3.docx").string() + "\n";
  EXPECT_EQ(log.str(), expected);
  EXPECT_EQ(slurp(dir.path() / "Document1.docx"), "keep");
  EXPECT_EQ(slurp(dir.path() / "Document2.docx").substr(0, 2), "PK");
  // Written documents count as saved: a second pass writes nothing.
  std::ostringstream again;
  EXPECT_TRUE(w.server().persistUnsavedIn(dir.path(), again));
  EXPECT_EQ(again.str(), "");
  EXPECT_FALSE(fs::exists(dir.path() / "Document4.docx"));
}

TEST(Persist, AFailedWriteIsReportedAndReturnsFalse) {
  TempFolder dir;
  Driver w;
  w.get("DOCUMENTS.ADD");
  std::ostringstream log;
  EXPECT_FALSE(w.server().persistUnsavedIn(dir.path() / "missing", log));
  EXPECT_NE(log.str().find("Cannot write the document"), std::string::npos);
}

TEST(Persist, CurrentFolderIsTheDefault) {
  TempFolder dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  Driver w;
  w.get("DOCUMENTS.ADD");
  std::ostringstream log;
  // With no folder given, the current directory is used. It is restored before any assertion so
  // later tests run where they started.
  const bool ok = w.server().persistUnsaved(log);
  fs::current_path(before);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(fs::exists(dir.path() / "Document1.docx"));
}

}  // namespace
