/*
 * Tests IniClass against real files in temporary folders. Values given to update are held until
 * update() or kill() writes them. Section and key names match without regard to case. Comments,
 * other keys and other sections survive a write. A folder that cannot be written is reported by a
 * false result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/ui/ini_class.h"
#include "temp_dir.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
  // Binary mode keeps the "\r\n" endings, so they can be compared exactly.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& contents) {
  std::ofstream(p, std::ios::binary) << contents;
}

TEST(IniClass, NothingStoredCreatesNoFile) {
  uitest::TempDir dir;
  const auto file = dir.path() / "prog.INI";
  ui::IniClass ini;
  ini.init(file.string(), 0, 0);
  EXPECT_TRUE(ini.update());
  EXPECT_TRUE(ini.kill());
  // With nothing stored, update and kill succeed and still create no file.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ini.arguments(), std::make_pair(0, 0));
}

TEST(IniClass, StoredValuesAreWrittenAndReadBack) {
  struct Case {
    const char* before;  // nullptr: no file
    const char* after;
  } cases[] = {
      {nullptr, "[Main]\r\nX=10\r\n"},
      {"[other]\r\na=1\r\n", "[other]\r\na=1\r\n[Main]\r\nX=10\r\n"},
      {"; note\r\n[MAIN]\r\nx=3\r\ny=4\r\n", "; note\r\n[MAIN]\r\nX=10\r\ny=4\r\n"},
      {"[main]\r\ny=4\r\n[z]\r\n", "[main]\r\ny=4\r\nX=10\r\n[z]\r\n"},
  };
  for (const Case& c : cases) {
    uitest::TempDir dir;
    const auto file = dir.path() / "prog.INI";
    if (c.before) writeFile(file, c.before);
    ui::IniClass ini;
    ini.init(file.string());
    ini.update("Main", "X", "10");
    // The stored value can be fetched, under any case, before anything is written.
    EXPECT_EQ(ini.fetch("main", "x"), "10");
    // kill writes the file.
    ASSERT_TRUE(ini.kill());
    EXPECT_EQ(readFile(file), c.after) << (c.before ? c.before : "(none)");
    ui::IniClass again;
    again.init(file.string());
    // The third argument of fetch is what comes back when the key is missing, so "?" here would
    // mean the value was lost.
    EXPECT_EQ(again.fetch("MAIN", "x", "?"), "10");
  }
}

TEST(IniClass, AnUnwritableFolderIsReportedNotIgnored) {
  ui::IniClass ini;
  ini.init("/nonexistent-folder/prog.INI");
  ini.update("a", "b", "c");
  // update() with no arguments writes the file and returns false when the folder does not exist.
  EXPECT_FALSE(ini.update());
}

// Whatever the file holds, an update leaves a file from which the stored value reads back.
TEST(IniClass, RandomFilesTakeAnUpdate) {
  uitest::TempDir dir;
  const auto file = dir.path() / "r.ini";
  std::mt19937 rng(11);
  const std::string alphabet = "[]=;ab \t\r\n";
  for (int i = 0; i < 1000; ++i) {
    std::string contents(rng() % 60, ' ');
    for (char& ch : contents) {
      // One character in five is a random byte. The rest come from characters that mean something
      // in INI syntax.
      ch = rng() % 5 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
    }
    writeFile(file, contents);
    ui::IniClass ini;
    ini.init(file.string());
    ini.update("a", "b", "v");
    ASSERT_TRUE(ini.update());
    ui::IniClass reread;
    reread.init(file.string());
    ASSERT_EQ(reread.fetch("a", "b"), "v") << contents;
  }
}

}  // namespace
