#include "app/program.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/report_procedures.h"
#include "app/windows.h"
#include "platform/classlib/error_class.h"
#include "platform/classlib/message_sink.h"
#include "platform/classlib/open_failures.h"
#include "platform/files/stale.h"
#include "platform/ole/automation.h"
#include "platform/runtime/interrupt.h"
#include "platform/text/cp1252.h"
#include "platform/ui/desktop_settings.h"
#include "platform/ui/fuzzy_class.h"
#include "platform/ui/ini_class.h"
#include "platform/ui/stop.h"
#include "tables/objects.h"

namespace app {

namespace {

thread_local std::optional<tables::Dictionary> threadDictionary;
int interruptedBy = 0;

// Full-window dragging goes back on: once, whichever way the run ends.
void restoreDragging() {
  if (LCURRENTFDSETTING == 1) {
    ui::desktop::systemParametersInfo(ui::desktop::kSetDragFullWindows, 1, &LADJFDSETTING,
                                      ui::desktop::kUpdateIniFile | ui::desktop::kSendChange);
  }
}

// The servers print the path of each file they wrote on a line of its own: the report's number
// and title go in front of it, so a user sees which report the file holds.
void nameTheReport(const std::string& written, std::ostream& log) {
  const std::optional<ServedReport> report = reportServed();
  std::istringstream lines(written);
  for (std::string line; std::getline(lines, line);) {
    std::error_code ec;
    if (report && !line.empty() && line.front() == '/' &&
        std::filesystem::is_regular_file(line, ec)) {
      log << "report " << static_cast<int>(report->number) << " (" << text::toUtf8(report->title)
          << "): ";
    }
    log << line << '\n';
  }
}

}  // namespace

classlib::ErrorClass& GLOBALERRORS() {
  return classlib::globalErrors();
}
classlib::ErrorStatusClass& GLOBALERRORSTATUS() {
  return classlib::ErrorStatusClass::thisThread();
}

void processAttach() {
  classlib::clearTablesNotOpened();
  AUXCOMPLEJO = std::string(kComplexNameWidth, ' ');
  AUXEMPRESA = std::string(kComplexNameWidth, ' ');
  FUZZYMATCHER() = ui::FuzzyClass{};
  GLOBALERRORS().setSink(std::make_shared<classlib::TerminalSink>());
  INIMGR() = ui::IniClass{};
  registerWindows();
}

void threadAttach() {
  GLOBALERRORSTATUS() = classlib::ErrorStatusClass{};
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  VCRREQUEST = 0;
  threadDictionary.emplace();
}

void threadDetach() {
  threadDictionary.reset();
  GLOBALERRORSTATUS() = classlib::ErrorStatusClass{};
}

void processDetach() {
  INIMGR() = ui::IniClass{};
}

Ending _main() {
  // 1. GLOBALERRORS.INIT with this thread's status: the handler keeps its status per thread.
  (void)GLOBALERRORSTATUS();
  FUZZYMATCHER().init();
  FUZZYMATCHER().setOption(1, 1);
  FUZZYMATCHER().setOption(2, 0);
  INIMGR().init("orvex01.INI", 0, 0);
  tables::dctInit();
  runtime::catchInterrupts();
  runtime::ignoreWriteSignals();
  // 5. The application icon "Velmorin.ico": nothing shows an icon on a terminal.
  ui::desktop::systemParametersInfo(ui::desktop::kGetDragFullWindows, 0, &LCURRENTFDSETTING, 0);
  if (LCURRENTFDSETTING == 1) {
    ui::desktop::systemParametersInfo(ui::desktop::kSetDragFullWindows, 0, &LADJFDSETTING,
                                      ui::desktop::kUpdateIniFile | ui::desktop::kSendChange);
  }

  // An Abort or a fatal error must not leave dragging off nor skip the steps that end the run.
  Ending ending = Ending::Normal;
  try {
    MAIN();
  } catch (const ui::ProgramAbort&) {
    ending = Ending::Aborted;
  } catch (const runtime::Interrupted& e) {
    std::cerr << "orvex01: " << e.what() << '\n';
    interruptedBy = e.signal();
    ending = Ending::Interrupted;
  } catch (const std::exception& e) {
    std::cerr << "Fatal error: " << e.what() << '\n';
    ending = Ending::Failed;
  } catch (...) {
    std::cerr << "Fatal error\n";
    ending = Ending::Failed;
  }

  // From here the run only ends: an interrupt now waits until the files it writes are written
  // (runProgram lets it through once the office documents are out too).
  runtime::holdInterrupts();
  if (!INIMGR().update()) {
    std::cerr << "orvex01.INI could not be written: " << INIMGR().error() << '\n';
  }
  restoreDragging();
  INIMGR().kill();
  FUZZYMATCHER().kill();
  return ending;
}

int runProgram(std::ostream& log) {
  clearReportNotServed();
  // Leftovers of a killed run can be as big as a table.
  files::removeStaleTemporaries();
  processAttach();
  threadAttach();
  const Ending ending = _main();
  threadDetach();
  processDetach();
  // The office documents the report left open and unsaved are written out now.
  std::ostringstream written;
  const bool persisted = ole::persistAllServers(written);
  nameTheReport(written.str(), log);
  if (const int late = runtime::releaseInterrupts(); late && ending != Ending::Interrupted) {
    std::cerr << "orvex01: " << runtime::Interrupted(late).what() << '\n';
    return 128 + late;
  }
  if (ending == Ending::Interrupted) return 128 + interruptedBy;
  if (ending != Ending::Normal || !persisted || reportFailed()) return 1;
  if (const auto missing = classlib::tablesNotOpened(); !missing.empty()) {
    std::string names;
    for (const std::string& label : missing) names += (names.empty() ? "" : ", ") + label;
    log << "orvex01: could not open " << names << " (exit status " << kExitTableNotOpened << ")\n";
    return kExitTableNotOpened;
  }
  if (const std::optional<std::uint8_t> informe = reportNotServed()) {
    log << "orvex01: there is no report number " << static_cast<int>(*informe) << '\n';
    return kStatusNoReport;
  }
  // Messages that could not be written (a closed pipe) make the run a failed one.
  return log.fail() || std::cerr.fail() ? 1 : 0;
}

}  // namespace app
