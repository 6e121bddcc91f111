/*
 * Emulates SystemParametersInfoA for the drag-full-windows setting, with one process-wide State
 * guarded by a mutex. The value is read from an ini file on first need and then held for the
 * session. It is written back only by a set carrying kUpdateIniFile, or by setStartingValue. Every
 * systemParametersInfo call is appended to a log, whether it succeeds or not. useSettingsFile
 * drops the held value so the next read comes from the new file.
 */
#include "platform/ui/desktop_settings.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/output/output.h"
#include "platform/runtime/ini.h"

namespace ui::desktop {

namespace {

constexpr const char* kSection = "desktop";
constexpr const char* kKey = "dragfullwindows";

struct State {
  std::mutex mutex;
  std::optional<std::string> fileOverride;
  // The value for this session; read from the file on first need.
  std::optional<bool> value;
  bool failQueries = false;
  std::vector<Call> log;
};

// This is a function-local static, so all callers share one State, created on first use.
State& state() {
  static State s;
  return s;
}

// Returns empty when neither variable is set; in that case nothing is read or written.
std::string defaultFile() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return (fs::path(xdg) / "orvex" / "desktop.ini").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".config" / "orvex" / "desktop.ini").string();
  }
  return {};
}

std::string fileOf(State& s) {
  return s.fileOverride ? *s.fileOverride : defaultFile();
}

// A missing or empty entry means on. Any stored text other than "0" is also on, so "no" reads as
// true.
bool load(State& s) {
  if (!s.value) {
    const std::string path = fileOf(s);
    const std::string stored = path.empty() ? "" : runtime::getIni(kSection, kKey, "", path);
    s.value = stored.empty() ? true : stored != "0";
  }
  return *s.value;
}

// The whole file is rewritten through the file-output service, so a crash leaves the old one.
void store(State& s, bool on) {
  // The value is set before the path check, so the session keeps it even when there is no file.
  s.value = on;
  const std::string path = fileOf(s);
  if (path.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Any error is kept in ec and not checked; the write that follows still runs.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string content =
      std::string("[") + kSection + "]\n" + kKey + "=" + (on ? "1" : "0") + "\n";
  // The setting holds for this session either way; the file only carries it to the next.
  (void)output::replaceFile(path, output::bytes(content));
}

}  // namespace

bool systemParametersInfo(std::uint32_t action, std::uint32_t uiParam, std::int32_t* pvParam,
                          std::uint32_t winIni) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Starts with ok false and value 0, so an unknown action is logged as a failure and returns
  // false.
  Call call{action, uiParam, 0, winIni, false};
  if (action == kGetDragFullWindows) {
    // failQueries affects gets only; sets still succeed.
    if (pvParam && !s.failQueries) {
      *pvParam = load(s) ? 1 : 0;
      call.value = *pvParam;
      call.ok = true;
    }
  } else if (action == kSetDragFullWindows) {
    const bool on = uiParam != 0;
    // Without this flag only the session value changes. kSendChange has no effect here.
    if (winIni & kUpdateIniFile) {
      store(s, on);
    } else {
      s.value = on;
    }
    call.value = on ? 1 : 0;
    call.ok = true;
  }
  s.log.push_back(call);
  return call.ok;
}

std::vector<Call> callLog() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.log;
}

void clearCallLog() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.log.clear();
}

bool dragFullWindows() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return load(s);
}

void useSettingsFile(std::string path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (path.empty()) {
    s.fileOverride.reset();
  } else {
    s.fileOverride = std::move(path);
  }
  // Forces the next load to read the newly chosen file.
  s.value.reset();
}

std::string settingsFile() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return fileOf(s);
}

void setStartingValue(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Goes through store, so the value is also written to the settings file.
  store(s, on);
}

void failQueries(bool fail) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.failQueries = fail;
}

}  // namespace ui::desktop
