#pragma once
// The routines' test bench: the calling thread's table objects over a data folder of the
// test's own, the spreadsheet server in process, and the calls a routine sends to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "reports/catalogue.h"
#include "reports/excel/context.h"
#include "reports/excel/routines.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"

namespace reports::excel::testing {

// Reads and property writes as "read X" and "write X := value", in the order sent.
inline std::vector<std::string> asked(const std::vector<ole::Call>& calls) {
  std::vector<std::string> out;
  for (const ole::Call& c : calls) {
    if (c.kind == ole::CallKind::Read) out.push_back("read " + c.text);
    if (c.kind == ole::CallKind::Write) out.push_back("write " + c.text + " := " + c.value);
  }
  return out;
}

// The lines of `all` from the first that equals `from`, `count` of them.
inline std::vector<std::string> slice(const std::vector<std::string>& all, const std::string& from,
                                      std::size_t count) {
  const auto start = std::find(all.begin(), all.end(), from);
  if (start == all.end()) return {"(not sent) " + from};
  const auto end = all.end() - start < std::ptrdiff_t(count) ? all.end() : start + count;
  return {start, end};
}

class WorkbookFixture : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // The table objects and the spreadsheet, once the test has written its tables; complex 1.
  void start() {
    tables::dctInit();
    sheet::registerExcelServer();
    excel.INIT(&window, 2, 1, 1, 1);
    control().clearTranscript();
    globals.selectComplejo = 1;
  }
  void stop() {
    ole::releaseControls(&window);
    ole::shutdownServers();
    tables::dctKill();
  }
  ole::OleControl& control() { return ole::oleControl(&window, 2); }

  // What `routine` sent, run for report number `informe`.
  std::vector<std::string> run(Routine routine, std::uint8_t informe = 0) {
    Context context{excel,     globals, [this] { ++displays; }, informe, data::reportTables,
                    "velm.ini"};
    routine(context);
    return asked(control().transcript());
  }
  // The routine the catalogue names for `informe`.
  std::vector<std::string> run(std::uint8_t informe) {
    const Routine routine = excelRoutine(informe);
    EXPECT_NE(routine, nullptr) << int(informe);
    if (!routine) return {};
    return run(routine, informe);
  }

  classlib_test::TempFolder folder;
  int window = 0;
  office::MSEXCELCLASS excel;
  data::ReportGlobals globals;
  int displays = 0;
};

}  // namespace reports::excel::testing
