#pragma once
// Where windows, message boxes and the "Stop" box appear: the terminal (stderr) in the
// programs, a recording in tests. Captions and texts are Windows-1252.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Window;

enum class StopAnswer { Abort, Ignore };

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void opened(const Window& window) = 0;
  virtual void displayed(const Window& window) = 0;
  virtual void closed(const Window& window) = 0;
  // The modal "Stop" box with `text` and "Exit?".
  virtual StopAnswer askStop(std::string_view text) = 0;
  // A message box with one OK button, which the run does not wait on.
  virtual void message(std::string_view caption, std::string_view text) = 0;
  // A line that tells how the run goes, in no box.
  virtual void note(std::string_view text) = 0;
};

// How a terminal draws the line DISPLAY rewrites in place.
struct InPlaceStyle {
  // For a line rewritten faster than anyone reads it: draws come at most this often, the first
  // display after a window opens at once, and closing the window draws its line once more, so
  // that what it ended with is what stays. Without it every display draws.
  std::optional<std::chrono::milliseconds> redrawEvery;
  // Whether a draw clears what a longer line before it left; lines of one width need not.
  bool clearRest = true;
};

// A window prints its caption once when it opens. DISPLAY shows the window's texts on one line,
// rewritten in place on a terminal; otherwise the last of them is printed once when the window
// closes. A message box prints its caption and text on a line of their own, and a line shown in
// place is drawn again below it. The "Stop" box is asked on the terminal when stdin is one;
// otherwise nobody can answer, so it takes Ignore (the run goes on) and says so.
class TerminalScreen : public Screen {
 public:
  // On stderr, drawing in place when it is a terminal.
  TerminalScreen();
  TerminalScreen(std::ostream& out, bool terminal, InPlaceStyle style = {});

  void opened(const Window& window) override;
  void displayed(const Window& window) override;
  void closed(const Window& window) override;
  StopAnswer askStop(std::string_view text) override;
  void message(std::string_view caption, std::string_view text) override;
  void note(std::string_view text) override;

 private:
  void draw();
  void endLine();

  std::ostream& out_;
  bool terminal_;
  InPlaceStyle style_;
  std::string line_;          // the line the last DISPLAY showed
  bool lineInPlace_ = false;  // drawn, not yet ended by a line feed
  bool shown_ = false;        // drawn since a window last closed
  bool drawAtOnce_ = true;    // no draw yet since a window opened
  std::chrono::steady_clock::time_point lastDraw_{};
};

// Keeps a line per event: "open <caption>", "display <caption>", "close <caption>",
// "stop <text> -> Abort" (or "Ignore"), "message <caption>: <text>", "note <text>". Stop
// answers come from answerStop (then Ignore).
class RecordingScreen : public Screen {
 public:
  void opened(const Window& window) override;
  void displayed(const Window& window) override;
  void closed(const Window& window) override;
  StopAnswer askStop(std::string_view text) override;
  void message(std::string_view caption, std::string_view text) override;
  void note(std::string_view text) override;

  void answerStop(StopAnswer answer);
  std::vector<std::string> log() const;
  void clear();

 private:
  void add(std::string line);
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
  std::vector<StopAnswer> answers_;
};

// The screen every window uses; a terminal one unless set. nullptr goes back to the terminal.
Screen& screen();
void setScreen(std::shared_ptr<Screen> screen);

}  // namespace ui
