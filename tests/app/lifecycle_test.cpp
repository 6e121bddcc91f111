/*
 * Tests what a run sets up and takes down around the report. This covers the desktop dragging
 * setting on every kind of ending, the main window and procedure list while the report runs, and
 * flushing and closing tables when a run is cut short. It also covers the start-up objects,
 * per-thread table objects, and the program ini not being written. Each test builds a ProgramRun
 * and hooks into the report through apptest::duringReport, then inspects what the hook recorded
 * through seen().
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "platform/ui/fuzzy_class.h"
#include "platform/ui/ini_class.h"
#include "platform/ui/stop.h"
#include "tables/layouts.h"
#include "tables/objects.h"
#include "tables/table_fields.h"
#include "tests/app/program_run.h"

namespace {

using apptest::ProgramRun;
using apptest::seen;
using ui::desktop::Call;
constexpr auto kGet = ui::desktop::kGetDragFullWindows;
constexpr auto kSet = ui::desktop::kSetDragFullWindows;

// Start gives the dragging setting the desktop reports at start, or makes the query fail. During
// gives what the report hook does.
enum class Start { On, Off, QueryFails };
enum class During { Nothing, Abort, Ignore, Fatal, Interrupt };

TEST(Lifecycle, DraggingIsSwitchedOffForTheRunAndBackOnWhicheverWayItEnds) {
  // When dragging starts on, the log holds one query, one set that turns it off for the run, and
  // one set that turns it back on. When it starts off, only the query is logged. When the query
  // fails, nothing is set, so dragging stays on during the report.
  const std::vector<Call> onLog = {
      {kGet, 0, 1, 0, true}, {kSet, 0, 0, 3, true}, {kSet, 1, 1, 3, true}};
  const std::vector<Call> offLog = {{kGet, 0, 0, 0, true}};
  const std::vector<Call> failedLog = {{kGet, 0, 0, 0, false}};
  struct Case {
    Start start;
    During during;
    app::Ending ending;
    std::vector<Call> log;
    bool draggingDuringReport;
    bool draggingAfter;
  } cases[] = {
      {Start::On, During::Nothing, app::Ending::Normal, onLog, false, true},
      {Start::Off, During::Nothing, app::Ending::Normal, offLog, false, false},
      {Start::QueryFails, During::Nothing, app::Ending::Normal, failedLog, true, true},
      {Start::On, During::Ignore, app::Ending::Normal, onLog, false, true},
      {Start::On, During::Abort, app::Ending::Aborted, onLog, false, true},
      {Start::On, During::Fatal, app::Ending::Failed, onLog, false, true},
      {Start::On, During::Interrupt, app::Ending::Interrupted, onLog, false, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(index++));
    ProgramRun run;
    // QueryFails also starts with dragging on, which is the value read back at the end.
    ui::desktop::setStartingValue(c.start != Start::Off);
    ui::desktop::failQueries(c.start == Start::QueryFails);
    // Abort and Ignore both stop the report with a message. The screen's answer decides the
    // ending: Ignore lets the run end Normal, and Abort ends it Aborted.
    if (c.during == During::Abort || c.during == During::Ignore) {
      run.screen()->answerStop(c.during == During::Abort ? ui::StopAnswer::Abort
                                                         : ui::StopAnswer::Ignore);
      apptest::duringReport() = [] { ui::stop("Sin datos"); };
    } else if (c.during == During::Fatal) {
      apptest::duringReport() = [] { throw std::runtime_error("broken"); };
    } else if (c.during == During::Interrupt) {
      // Taken at the next table read, as in a report's scan.
      apptest::duringReport() = [] {
        std::raise(SIGINT);
        tables::access::PARAMETROS()->next();
      };
    }
    EXPECT_EQ(run.run(), c.ending);
    EXPECT_EQ(ui::desktop::callLog(), c.log);
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].dragging, c.draggingDuringReport);
    // Queries are allowed again before the final setting is read, so the QueryFails case reads the
    // desktop's real value.
    ui::desktop::failQueries(false);
    EXPECT_EQ(ui::desktop::dragFullWindows(), c.draggingAfter);
    // The window's KILL ran on every path: its tables are closed and "Main" is off the list.
    EXPECT_TRUE(app::GLOBALERRORS().status().procedures.empty());
    EXPECT_EQ(run.screen()->log().back(), "close Salidas Office");
  }
}

TEST(Lifecycle, MainWindowIsOpenWithItsProcedureNameWhileTheReportRuns) {
  ProgramRun run;
  ASSERT_EQ(run.run(), app::Ending::Normal);
  ASSERT_EQ(seen().size(), 1u);
  // During the report, only "Main" is on the procedure list and the window has only been opened.
  // After the run, the list is empty and the close is logged.
  EXPECT_EQ(seen()[0].procedureNames, (std::vector<std::string>{"Main"}));
  EXPECT_EQ(seen()[0].screenLog, (std::vector<std::string>{"open Salidas Office"}));
  EXPECT_TRUE(app::GLOBALERRORS().status().procedures.empty());
  EXPECT_EQ(run.screen()->log(),
            (std::vector<std::string>{"open Salidas Office", "close Salidas Office"}));
  EXPECT_EQ(app::GLOBALRESPONSE, ui::kRequestCompleted);
}

TEST(Lifecycle, TablesAreClosedWithTheirPendingWritesWhenTheRunIsCutShort) {
  // Both endings must flush and close the tables: the abort comes through ui::stop, and the fatal
  // error through an exception.
  for (const During during : {During::Abort, During::Fatal}) {
    SCOPED_TRACE(during == During::Abort ? "Abort" : "fatal error");
    ProgramRun run;
    run.screen()->answerStop(ui::StopAnswer::Abort);
    bool openDuring = false;
    apptest::duringReport() = [&] {
      const auto* parametros = tables::access::PARAMETROS();
      const auto* precios = tables::access::PRECIOS();
      openDuring = parametros && parametros->isOpen() && precios && precios->isOpen();
      // A batch of writes still open when the run ends.
      files::TableFile& par = tables::file::PARAMETROS();
      // stream() starts the batch, and the hook leaves without ending it after add(), so the run's
      // ending has to flush it.
      par.stream();
      par.clear();
      tables::PAR::CODIGO.set(tables::PAR::record(par.record()), 2);
      par.add();
      // With the screen answering Abort, the stop ends the run as Aborted before the throw is
      // reached.
      if (during == During::Abort) ui::stop("");
      throw std::runtime_error("broken");
    };
    EXPECT_EQ(run.run(), during == During::Abort ? app::Ending::Aborted : app::Ending::Failed);
    EXPECT_TRUE(openDuring);
    EXPECT_EQ(tables::access::PARAMETROS(), nullptr) << "the thread's objects are gone";
    const auto records = apptest::allRecords(tables::parametrosLayout());
    // The first record is the default one created when the tables are made, so a second record
    // means the batched write reached the file.
    ASSERT_EQ(records.size(), 2u) << "the default record and the one written in the batch";
    EXPECT_EQ(tables::PAR::CODIGO.get(tables::PAR::record(records[1])), 2);
    // Closed files can be opened to deny writers: nothing of the run holds them.
    files::TableFile f(tables::fileOf(tables::TableId::PARAMETROS).layout());
    f.open(files::kReadWriteDenyWrite);
    EXPECT_EQ(files::errorCode(), 0);
    f.close();
  }
}

// What _main has set up by the time the report runs, and what it took down after.
TEST(Lifecycle, StartUpObjectsAreLiveDuringTheReportAndKilledAfter) {
  ProgramRun run;
  bool fuzzyLive = false, iniLive = false, alertsSet = false;
  int option1 = -1, option2 = -1;
  std::string iniName, topCaption;
  std::pair<int, int> iniArguments{-1, -1};
  apptest::duringReport() = [&] {
    fuzzyLive = app::FUZZYMATCHER().initialised();
    option1 = app::FUZZYMATCHER().option(1);
    option2 = app::FUZZYMATCHER().option(2);
    iniLive = app::INIMGR().initialised();
    iniName = app::INIMGR().fileName();
    iniArguments = app::INIMGR().arguments();
    if (const ui::Window* top = ui::topWindow()) {
      topCaption = top->caption();
      alertsSet = top->alertsSet();
    }
  };
  ASSERT_EQ(run.run(), app::Ending::Normal);
  EXPECT_TRUE(fuzzyLive);
  // FUZZYMATCHER options 1 and 2 read 1 and 0, and the INI manager is named orvex01.INI with
  // arguments (0, 0). After the run, both objects report that they are no longer initialised.
  EXPECT_EQ(option1, 1);
  EXPECT_EQ(option2, 0);
  EXPECT_TRUE(iniLive);
  EXPECT_EQ(iniName, "orvex01.INI");
  EXPECT_EQ(iniArguments, std::make_pair(0, 0));
  EXPECT_EQ(topCaption, "Salidas Office");
  EXPECT_TRUE(alertsSet);
  EXPECT_FALSE(app::FUZZYMATCHER().initialised());
  EXPECT_FALSE(app::INIMGR().initialised());
}

TEST(Lifecycle, EveryThreadGetsItsOwnTableObjectsFromItsDictionary) {
  ProgramRun run;
  // Attaching the test thread builds no PARAMETROS object, while another thread gets one at
  // threadAttach and loses it at threadDetach. Each thread detaches before processDetach.
  app::processAttach();
  app::threadAttach();
  EXPECT_EQ(tables::access::PARAMETROS(), nullptr) << "the first thread's come from _main";
  bool builtOnSecond = false, goneAfter = false;
  std::thread other([&] {
    app::threadAttach();
    builtOnSecond = tables::access::PARAMETROS() != nullptr;
    app::threadDetach();
    goneAfter = tables::access::PARAMETROS() == nullptr;
  });
  other.join();
  app::threadDetach();
  app::processDetach();
  EXPECT_TRUE(builtOnSecond);
  EXPECT_TRUE(goneAfter);
}

TEST(Lifecycle, ProgramIniIsNotCreatedWhenNothingIsStored) {
  ProgramRun run;
  ASSERT_EQ(run.run(), app::Ending::Normal);
  // Both spellings are checked, because files are found without regard to case.
  EXPECT_FALSE(std::filesystem::exists(run.path() / "orvex01.INI"));
  EXPECT_FALSE(std::filesystem::exists(run.path() / "ORVEX01.INI"));
}

}  // namespace
