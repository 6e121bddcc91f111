/*
 * Builds the window "Converting File", with a prompt and a count control, and refreshes that count
 * as records are carried over.
 */
#include "convert/progress.h"

#include "platform/text/number.h"

namespace convert {

ui::WindowDescription progressWindow() {
  ui::WindowDescription window;
  window.caption = "Converting File";
  window.controls = {{1, "?PROMPT", ui::ControlKind::Text, "Converting Record #:"},
                     {kCountControl, "?COUNT", ui::ControlKind::Text, countText(0)}};
  return window;
}

void showCount(ui::Window& window, std::int32_t count) {
  window.control(kCountControl)->content = countText(count);
  window.display();
}

std::string countText(std::int32_t count) {
  std::string digits = text::numberText(static_cast<std::int64_t>(count));
  // Pads on the left to eight: 42 becomes six blanks then "42"; a longer number is left whole.
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
  return digits;
}

}  // namespace convert
