#pragma once
// The desktop's full-window-dragging setting, as SystemParametersInfoA reads and changes it.
// The setting lives in a small settings file ($XDG_CONFIG_HOME/orvex/desktop.ini, else
// $HOME/.config/orvex/desktop.ini); a change made with kUpdateIniFile is written there, so it
// outlives the program, as the desktop's own setting would. Every call is logged.
#include <cstdint>
#include <string>
#include <vector>

namespace ui::desktop {

inline constexpr std::uint32_t kGetDragFullWindows = 0x26;
inline constexpr std::uint32_t kSetDragFullWindows = 0x25;
inline constexpr std::uint32_t kUpdateIniFile = 1;
inline constexpr std::uint32_t kSendChange = 2;

// Get: *pvParam := 1 or 0. Set: the new value is uiParam (pvParam is not read). False, with
// nothing written to pvParam, when the action is unknown, a get has nowhere to write, or the
// query was made to fail.
bool systemParametersInfo(std::uint32_t action, std::uint32_t uiParam, std::int32_t* pvParam,
                          std::uint32_t winIni);

struct Call {
  std::uint32_t action = 0;
  std::uint32_t uiParam = 0;
  std::int32_t value = 0;  // get: the value handed back; set: the value set
  std::uint32_t winIni = 0;
  bool ok = false;
  bool operator==(const Call&) const = default;
};
std::vector<Call> callLog();
void clearCallLog();

// The value as stored now (1 when nothing was ever stored: dragging is on by default).
bool dragFullWindows();

// For tests: another settings file ("" goes back to the default place); the value the next
// get finds (written to the settings file); queries that fail.
void useSettingsFile(std::string path);
std::string settingsFile();
void setStartingValue(bool dragFullWindows);
void failQueries(bool fail);

}  // namespace ui::desktop
