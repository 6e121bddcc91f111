/*
 * Tests how the report number read from velm.ini picks the WORD or EXCEL procedure, and which
 * number that procedure then sees. It also covers how the file is found by name, the side chosen
 * for every byte value, and a run with no procedures registered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/program_run.h"

namespace {

using apptest::ProgramRun;
using apptest::seen;

TEST(Dispatch, ReportNumberChoosesTheProcedure) {
  // The number reaches the procedure as a byte, so values wrap modulo 256: 277 gives 21, 300 gives
  // 44, -1 gives 255 and 256 gives 0. Every case that reads as 0 goes to WORD, whether the file is
  // absent, the value is empty or unparsable, or the key is in another section. The section and
  // key names match without regard to case.
  struct Case {
    const char* velmIni;  // nullptr: no file
    const char* procedure;
    std::uint8_t numberReadAgain;
  } cases[] = {
      {nullptr, "WORD", 0},
      {"[parametros]\nreporte=0\n", "WORD", 0},
      {"[parametros]\nreporte=256\n", "WORD", 0},
      {"[parametros]\nreporte=277\n", "WORD", 21},
      {"[parametros]\nreporte=300\n", "WORD", 44},
      {"[parametros]\nreporte=-1\n", "EXCEL", 255},
      {"[parametros]\nreporte=20\n", "WORD", 20},
      {"[parametros]\nreporte=90\n", "WORD", 90},
      {"[parametros]\nreporte=8\n", "EXCEL", 8},
      {"[parametros]\nreporte=19\n", "EXCEL", 19},
      {"[parametros]\nreporte=91\n", "EXCEL", 91},
      {"[parametros]\nreporte=92\n", "EXCEL", 92},
      {"[PARAMETROS]\nReporte=93\n", "EXCEL", 93},
      {"[parametros]\nreporte=abc\n", "WORD", 0},
      {"[parametros]\nreporte=\n", "WORD", 0},
      {"[otra]\nreporte=3\n", "WORD", 0},
  };
  // One folder for every case: the first run creates the tables, the others find them.
  ProgramRun run;
  for (const Case& c : cases) {
    seen().clear();
    // The folder is shared across cases, so the file is removed first to make a case without
    // velm.ini really see none.
    std::filesystem::remove(run.path() / "velm.ini");
    if (c.velmIni) run.writeVelmIni(c.velmIni);
    EXPECT_EQ(run.run(), app::Ending::Normal);
    const std::string label = c.velmIni ? c.velmIni : "(no velm.ini)";
    // Every run must call exactly one procedure.
    ASSERT_EQ(seen().size(), 1u) << label;
    EXPECT_EQ(seen()[0].procedure, c.procedure) << label;
    EXPECT_EQ(seen()[0].number, c.numberReadAgain) << label;
  }
}

// Table files are found without regard to case, and so is velm.ini (VELM.INI copied from
// Windows); the exact name wins when both are there.
TEST(Dispatch, VelmIniIsFoundWithoutRegardToCase) {
  ProgramRun run;
  std::ofstream(run.path() / "VELM.INI", std::ios::binary) << "[parametros]\nreporte=5\n";
  EXPECT_EQ(run.run(), app::Ending::Normal);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].procedure, "EXCEL");
  EXPECT_EQ(seen()[0].number, 5);
  seen().clear();
  run.writeVelmIni("[parametros]\nreporte=22\n");
  EXPECT_EQ(run.run(), app::Ending::Normal);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(seen()[0].number, 22);
}

TEST(Dispatch, SideOfEveryByte) {
  // Checks all 256 bytes: values below 20 or above 90 are Excel, and 20 to 90 inclusive are Word.
  for (int n = 0; n <= 255; ++n) {
    const auto expected = n < 20 || n > 90 ? app::ReportSide::Excel : app::ReportSide::Word;
    EXPECT_EQ(app::sideOf(static_cast<std::uint8_t>(n)), expected) << n;
  }
}

TEST(Dispatch, MissingProcedureStillClosesTheWindow) {
  ProgramRun run;
  // With no procedures registered, the run still ends normally, reports the request as completed,
  // and opens and closes the window.
  app::reportProcedures() = {};
  EXPECT_EQ(run.run(), app::Ending::Normal);
  EXPECT_EQ(app::GLOBALRESPONSE, ui::kRequestCompleted);
  EXPECT_EQ(run.screen()->log(),
            (std::vector<std::string>{"open Salidas Office", "close Salidas Office"}));
}

}  // namespace
