#pragma once
// The window "Converting File" a migration program shows while it copies a table: a prompt and
// the count of records carried over so far. The programs run no event loop, so it is drawn on
// the terminal as DISPLAY draws any window.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace convert {

// The control that shows the count.
inline constexpr int kCountControl = 2;

ui::WindowDescription progressWindow();

// Puts `count` in the window's count control and displays the window.
void showCount(ui::Window& window, std::int32_t count);

// The count as the window's display control shows it: eight characters, right-aligned.
std::string countText(std::int32_t count);

// How the programs draw the count on a terminal: at most ten times a second, since a count that
// changes with every record is read by nobody, and with nothing to clear, since the count never
// gets shorter.
inline constexpr ui::InPlaceStyle kProgressStyle{std::chrono::milliseconds(100), false};

}  // namespace convert
