#pragma once
// Where windows and the "Stop" box appear: the terminal (stderr) in the programs, a recording
// in tests. Captions and texts are Windows-1252.
#include <memory>
#include <mutex>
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
};

// A window prints its caption once when it opens. DISPLAY shows the window's texts on one line,
// rewritten in place on a terminal; otherwise the last of them is printed once when the window
// closes. The "Stop" box is asked on the terminal when stdin is one; otherwise nobody can
// answer, so it takes Ignore (the run goes on) and says so.
class TerminalScreen : public Screen {
 public:
  void opened(const Window& window) override;
  void displayed(const Window& window) override;
  void closed(const Window& window) override;
  StopAnswer askStop(std::string_view text) override;

 private:
  std::string pendingLine_;
  bool lineInPlace_ = false;
};

// Keeps a line per event: "open <caption>", "display <caption>", "close <caption>",
// "stop <text> -> Abort" (or "Ignore"). Stop answers come from answerStop (then Ignore).
class RecordingScreen : public Screen {
 public:
  void opened(const Window& window) override;
  void displayed(const Window& window) override;
  void closed(const Window& window) override;
  StopAnswer askStop(std::string_view text) override;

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
