#pragma once
// What a migration program shows: the progress window "Converting File" and message boxes.
// The programs run no event loop, so the windows are terminal output on stderr; tests put a
// recording screen in their place.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace convert {

class Screen {
 public:
  virtual ~Screen() = default;
  // A message box with one OK button. Texts are Windows-1252.
  virtual void message(std::string_view caption, std::string_view text) = 0;
  // A line that reports progress without being an error.
  virtual void note(std::string_view text) = 0;
  // The progress window: opened when a table's copy begins, refreshed after every record.
  virtual void progressOpen() = 0;
  virtual void progressShow(std::int32_t count) = 0;
  virtual void progressClose() = 0;
};

// The count as the window's display control shows it: eight characters, right-aligned.
std::string countText(std::int32_t count);

// stderr. On a terminal the count is redrawn in place, at most every `refresh`; elsewhere the
// window leaves one final line when it closes (or when the program ends with it open).
class TerminalScreen : public Screen {
 public:
  TerminalScreen(std::ostream& out, bool terminal,
                 std::chrono::milliseconds refresh = std::chrono::milliseconds(100));
  ~TerminalScreen() override;

  void message(std::string_view caption, std::string_view text) override;
  void note(std::string_view text) override;
  void progressOpen() override;
  void progressShow(std::int32_t count) override;
  void progressClose() override;

 private:
  void draw();
  void endLine();

  std::ostream& out_;
  bool terminal_;
  std::chrono::milliseconds refresh_;
  bool open_ = false;
  bool lineOpen_ = false;  // a count drawn in place, not yet ended by a line feed
  std::int32_t count_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace convert
