#pragma once
// Runs the program's steps in a fresh folder with a recording screen and error sink, a
// settings file of its own for the desktop, and report procedures that note what they see.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/program.h"
#include "app/report_number.h"
#include "app/report_procedures.h"
#include "platform/classlib/error_class.h"
#include "platform/classlib/message_sink.h"
#include "platform/files/fields.h"
#include "platform/files/table_file.h"
#include "platform/runtime/interrupt.h"
#include "platform/ui/desktop_settings.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/ui/window_manager.h"
#include "tests/platform/classlib/temp_folder.h"

namespace apptest {

// What a report procedure found when MAIN called it.
struct Seen {
  std::string procedure;    // "EXCEL" or "WORD"
  std::uint8_t number = 0;  // the report number as the procedure reads it again
  std::int16_t complex = 0;
  std::string name, company;
  app::ReportOptions options;
  std::vector<std::string> procedureNames;
  std::vector<std::string> screenLog;
  bool dragging = false;
};

inline std::vector<Seen>& seen() {
  static std::vector<Seen> s;
  return s;
}
inline std::function<void()>& duringReport() {
  static std::function<void()> f;
  return f;
}
inline std::shared_ptr<ui::RecordingScreen>& recordingScreen() {
  static std::shared_ptr<ui::RecordingScreen> s;
  return s;
}

inline void note(const char* procedure) {
  Seen s;
  s.procedure = procedure;
  s.number = app::readReportNumber();
  s.complex = app::SELECTCOMPLEJO;
  s.name = app::AUXCOMPLEJO;
  s.company = app::AUXEMPRESA;
  s.options = app::PAR_SOL;
  s.procedureNames = app::GLOBALERRORS().status().procedures;
  s.screenLog = recordingScreen()->log();
  s.dragging = ui::desktop::dragFullWindows();
  seen().push_back(s);
  if (duringReport()) duringReport()();
}
inline void excelRecorder() {
  note("EXCEL");
}
inline void wordRecorder() {
  note("WORD");
}

class ProgramRun {
 public:
  ProgramRun() {
    ui::desktop::useSettingsFile((folder_.path() / "desktop.ini").string());
    ui::desktop::failQueries(false);
    ui::desktop::setStartingValue(false);
    ui::desktop::clearCallLog();
    seen().clear();
    duringReport() = nullptr;
    recordingScreen() = std::make_shared<ui::RecordingScreen>();
    ui::setScreen(recordingScreen());
    app::reportProcedures() = {excelRecorder, wordRecorder};
  }
  ~ProgramRun() {
    ui::setScreen(nullptr);
    ui::desktop::failQueries(false);
    ui::desktop::useSettingsFile("");
    app::reportProcedures() = {};
    duringReport() = nullptr;
    app::GLOBALERRORS().setSink(nullptr);
    app::resetGlobals();
  }

  void writeVelmIni(const std::string& contents) {
    std::ofstream(folder_.path() / "velm.ini", std::ios::binary) << contents;
  }

  // The entry's steps as the program runs them; the handler's messages are recorded.
  app::Ending run() {
    app::resetGlobals();
    app::processAttach();
    app::GLOBALERRORS().setSink(sink);
    app::threadAttach();
    const app::Ending ending = app::_main();
    app::threadDetach();
    app::processDetach();
    runtime::releaseInterrupts();
    return ending;
  }

  std::shared_ptr<ui::RecordingScreen> screen() const { return recordingScreen(); }
  const std::filesystem::path& path() const { return folder_.path(); }
  std::shared_ptr<classlib::RecordingSink> sink = std::make_shared<classlib::RecordingSink>();

 private:
  classlib_test::TempFolder folder_;
};

// Records written past the program, as the formulation program writes them.
template <typename Fill>
void addRecord(const files::Layout& layout, Fill fill) {
  files::TableFile f(layout);
  f.open();
  if (files::errorCode() == files::kFileNotFound) {
    f.create();
    f.open();
  }
  f.clear();
  fill(f.record());
  f.add();
  f.close();
}

inline std::vector<files::RecordBytes> allRecords(const files::Layout& layout) {
  std::vector<files::RecordBytes> out;
  files::TableFile f(layout);
  f.open();
  if (files::errorCode() != 0) return out;
  f.setFile();
  for (f.next(); files::errorCode() == 0; f.next()) out.push_back(f.record());
  f.close();
  return out;
}

}  // namespace apptest
