/*
 * Tests the INI reader. runtime::findIniValue looks up a key in a section of a text and returns a
 * default when nothing matches, and runtime::getIni does the same for a file named by path.
 * Section and key names compare without regard to letter case or surrounding blanks, and lines
 * that start with a semicolon are skipped. Values come back trimmed and in Windows-1252. The
 * IniFile fixture gives each test its own folder, so getIni is checked against real files, missing
 * files and folders, and paths built with shortPath and joinPath.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/ini.h"
#include "platform/text/cp1252.h"

namespace {

namespace fs = std::filesystem;

// The text mixes LF and CRLF line ends, repeats both the section and the key, and ends with a
// header that lacks its closing bracket.
const char* const kIni =
    "; report settings\n"
    "[otros]\n"
    "reporte=5\n"
    "[ Parametros ]\r\n"
    "  REPORTE  =  21  \r\n"
    ";tipoing1=commented out\n"
    "  ; tipoing2=also commented\n"
    "tipoing1 = Forrajes   \n"
    "no equals sign here\n"
    "empty=\n"
    "selectnut=3 ; not a comment\n"
    "reporte=99\n"
    "planilla=C:\\datos\\matriz.xls\n"
    "[parametros]\n"
    "reporte=77\n"
    "tipoing2=Granos\n"
    "[unclosed\n"
    "tipoing3=hidden\n";

TEST(Ini, Lookups) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"parametros", "reporte", "21"},  // case-blind, blanks trimmed, first match wins
      {"PARAMETROS", "Reporte", "21"},
      {"otros", "reporte", "5"},
      {"parametros", "tipoing1", "Forrajes"},  // comments skipped, trailing blanks gone
      {"parametros", "tipoing2", "Granos"},    // found in a repeated section
      {"parametros", "empty", ""},             // present but empty: not the default
      {"parametros", "selectnut", "3 ; not a comment"},
      {"parametros", "planilla", "C:\\datos\\matriz.xls"},
      {"parametros", "tipoing3", "dflt"},  // under a broken section header
      {"parametros", "missing", "dflt"},
      {"nosuch", "reporte", "dflt"},
      {"parametros", "no equals sign here", "dflt"},
      {"", "reporte", "dflt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::findIniValue(kIni, c.section, c.key, "dflt"), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(Ini, ValuesComeBackAsWindows1252) {
  // UTF-8 with or without a byte order mark and a Windows-1252 file must all give the same
  // Windows-1252 value, so the reader tells the encodings apart from the bytes alone.
  const std::string utf8 = "[p]\nname=Año»ó\n";
  const std::string bom = "\xEF\xBB\xBF[p]\nname=Año»ó\n";
  const std::string ansiFile = text::ansi("[p]\nname=Año»ó\n");
  const std::string expected = text::ansi("Año»ó");
  EXPECT_EQ(runtime::findIniValue(utf8, "p", "name", ""), expected);
  EXPECT_EQ(runtime::findIniValue(bom, "p", "name", ""), expected);
  EXPECT_EQ(runtime::findIniValue(ansiFile, "p", "name", ""), expected);
  // Names compare by the Windows-1252 upper-case table, also beyond ASCII.
  EXPECT_EQ(runtime::findIniValue(text::ansi("[SECCIÓN]\nAÑO=1\n"), text::ansi("sección"),
                                  text::ansi("año"), ""),
            "1");
}

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the current test, so tests do not share files, and anything left
    // from an earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("orvex_ini_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& contents) {
    const auto path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  fs::path dir_;
};

TEST_F(IniFile, ReadsTheFileAndNeverWritesIt) {
  const std::string contents = "[parametros]\nreporte=21\n";
  const auto path = write("velm.ini", contents);
  // The modification time and the bytes are compared afterwards to show that getIni only reads the
  // file.
  const auto before = fs::last_write_time(path);
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "", path), "21");
  EXPECT_EQ(runtime::getIni("parametros", "planilla", "none", path), "none");
  EXPECT_EQ(fs::last_write_time(path), before);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), contents);
}

TEST_F(IniFile, MissingFileOrFolderGivesTheDefault) {
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "dflt", (dir_ / "velm.ini").string()), "dflt");
  // Looking up a key in a missing file does not create the file.
  EXPECT_FALSE(fs::exists(dir_ / "velm.ini"));
  // A folder path and an empty path also give the default.
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "dflt", dir_.string()), "dflt");
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "dflt", ""), "dflt");
}

TEST_F(IniFile, FolderJoinedAsTheReportsNameIt) {
  write("velm.ini", "[parametros]\nreporte=7\n");
  const auto folder = runtime::shortPath(dir_.string());
  // A path joined with a backslash is found, so getIni accepts the Windows separator as well as
  // the result of joinPath.
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "", folder + "\\velm.ini"), "7");
  EXPECT_EQ(runtime::getIni("parametros", "reporte", "", runtime::joinPath(folder, "velm.ini")),
            "7");
}

TEST(Ini, ShortPathAndJoin) {
  // With no argument, shortPath gives the current folder; a trailing slash is dropped, except for
  // the root.
  EXPECT_EQ(runtime::shortPath(), fs::current_path().string());
  EXPECT_EQ(runtime::shortPath("/data/feeds/"), "/data/feeds");
  EXPECT_EQ(runtime::shortPath("/"), "/");
  EXPECT_EQ(runtime::joinPath("/data", "velm.ini"), "/data/velm.ini");
  EXPECT_EQ(runtime::joinPath("/data/", "velm.ini"), "/data/velm.ini");
  // joinPath adds a slash only when the folder lacks one, and an empty folder leaves the bare
  // name.
  EXPECT_EQ(runtime::joinPath("", "velm.ini"), "velm.ini");
}

}  // namespace
