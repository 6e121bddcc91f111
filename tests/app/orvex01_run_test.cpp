// The built program in an empty folder: no velm.ini, no tables.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tables/layouts.h"
#include "tables/table_fields.h"
#include "tests/app/program_run.h"

namespace {

namespace PAR = tables::PAR;

TEST(Orvex01, FirstRunInAnEmptyFolderCreatesTheTablesAndTheDefaultParameters) {
  classlib_test::TempFolder folder;
  // Runs the built program through the shell, with its config folder inside the temporary folder,
  // stdin from /dev/null and stderr captured to a file.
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
    // Names starting with '.' are skipped, so hidden temporary files do not count as tables.
    if (entry.path().extension() == ".TPS" && name.front() != '.') tableFiles.insert(name);
  }
  std::set<std::string> expected;
  for (const files::Layout& layout : tables::layouts()) expected.insert(layout.fileName);
  EXPECT_EQ(tableFiles, expected);

  const auto records = apptest::allRecords(tables::parametrosLayout());
  // The default parameters are one record with CODIGO 1, ULTCOMPLEJO 0 and each listed flag set to
  // 1.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(PAR::CODIGO.get(PAR::record(records[0])), 1);
  EXPECT_EQ(PAR::ULTCOMPLEJO.get(PAR::record(records[0])), 0);
  for (const files::ByteField& flag :
       {PAR::RECHAZADOS, PAR::PRECIOSSOMBRA, PAR::PRECIOS, PAR::KILOS, PAR::PORCENTAJES,
        PAR::LIMITES, PAR::ANALISISLIMITES, PAR::NUTRIENTES, PAR::LIMITESN,
        PAR::ANALISISNUTRIENTES}) {
    EXPECT_EQ(flag.get(records[0]), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "orvex01.INI"));
}

// A table it could not open makes a run end with status 3 and say so, though it went to its
// end; a killed run's leftover temporary file is gone after it.
TEST(Orvex01, ATableThatCouldNotBeOpenedGivesStatusThree) {
  classlib_test::TempFolder folder;
  // 4096 bytes of 'x' put a PARAMETR.TPS in place that cannot be opened as a table.
  std::ofstream(folder.path() / "PARAMETR.TPS", std::ios::binary) << std::string(4096, 'x');
  // The child exits at once and is reaped, so its pid belongs to no running process. The leftover
  // file's name carries that pid, so it stands for the temporary file of a run that was killed.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const auto leftover = folder.path() / (".FORMULAS.TPS.tmp" + std::to_string(gone) + ".0");
  std::ofstream(leftover, std::ios::binary) << std::string(1 << 16, 'z');
  const auto err = folder.path() / "stderr.txt";
  const std::string command = "XDG_CONFIG_HOME='" + (folder.path() / "config").string() +
                              "' '" ORVEX01_PATH "' </dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::ifstream in(err);
  const std::string said((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(said.find("could not open PARAMETROS"), std::string::npos) << said;
  // The failure must be told as an open error, without a retrieval error following it.
  EXPECT_EQ(said.find("Record Retrieval Error"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

// Unlike the commands above, this one changes into the folder first. It returns the captured
// stderr, and exitStatus is -1 if the program did not exit normally.
std::string runIn(const std::filesystem::path& folder, int& exitStatus) {
  const auto err = folder / "stderr.txt";
  const std::string command = "cd '" + folder.string() + "' && XDG_CONFIG_HOME='" +
                              (folder / "config").string() + "' '" ORVEX01_PATH "' </dev/null 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search restarts one character after each hit, so overlapping matches count: "aa" in "aaa"
  // gives 2.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The line with the file names the report it holds; a table that cannot be opened (a folder in
// its place) is told once, though every procedure of the run opens it again.
TEST(Orvex01, NamesTheReportBesideItsFileAndATableItCannotOpenOnce) {
  struct Case {
    int reporte;
    const char* file;
    const char* line;
  };
  // With reporte 0, the line names report 21 and Document1.docx; with reporte 5, it names report 5
  // (sensitivity) and Book1.xlsx.
  for (const Case& c : {Case{0, "Document1.docx", "report 21 (REPORTE DE SOLUCION): "},
                        Case{5, "Book1.xlsx", "report 5 (sensitivity): "}}) {
    SCOPED_TRACE(c.reporte);
    classlib_test::TempFolder folder;
    // velm.ini is written with CRLF line ends.
    std::ofstream(folder.path() / "velm.ini") << "[parametros]\r\nreporte=" << c.reporte << "\r\n";
    // Folders in place of the FORMULAS and INGREDIENTES table files make both tables impossible to
    // open, so two "File Open Error" lines are expected, one for each table.
    std::filesystem::create_directory(folder.path() / tables::formulasLayout().fileName);
    std::filesystem::create_directory(folder.path() / tables::ingredientesLayout().fileName);
    int status = 0;
    const std::string said = runIn(folder.path(), status);
    EXPECT_EQ(status, 3) << said;
    // The expected line uses the folder's canonical path followed by the report file's name.
    const std::string path = (std::filesystem::canonical(folder.path()) / c.file).string();
    EXPECT_EQ(count(said, c.line + path + "\n"), 1u) << said;
    EXPECT_EQ(count(said, "File Open Error"), 2u) << said;
  }
}

}  // namespace
