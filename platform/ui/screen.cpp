#include "platform/ui/screen.h"

#include <unistd.h>

#include <iostream>

#include "platform/text/cp1252.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

std::mutex screenMutex;
std::shared_ptr<Screen> currentScreen;

// The window's texts on one line, as DISPLAY shows them.
std::string textLine(const Window& window) {
  std::string line;
  for (const ControlDescription& c : window.description().controls) {
    if (c.kind != ControlKind::Text) continue;
    const std::string_view t = text::clip(c.content);
    if (t.empty()) continue;
    if (!line.empty()) line += ' ';
    line += t;
  }
  return line;
}

const char* answerName(StopAnswer a) {
  return a == StopAnswer::Abort ? "Abort" : "Ignore";
}

}  // namespace

Screen& screen() {
  std::lock_guard lock(screenMutex);
  if (!currentScreen) currentScreen = std::make_shared<TerminalScreen>();
  return *currentScreen;
}

void setScreen(std::shared_ptr<Screen> s) {
  std::lock_guard lock(screenMutex);
  currentScreen = std::move(s);
}

void TerminalScreen::opened(const Window& window) {
  std::cerr << text::toUtf8(window.caption()) << '\n';
  std::cerr.flush();
}

void TerminalScreen::displayed(const Window& window) {
  const std::string line = textLine(window);
  if (isatty(STDERR_FILENO)) {
    std::cerr << '\r' << text::toUtf8(line) << "\x1b[K";
    std::cerr.flush();
    lineInPlace_ = true;
  } else {
    pendingLine_ = line;
  }
}

void TerminalScreen::closed(const Window&) {
  if (lineInPlace_) std::cerr << '\n';
  if (!pendingLine_.empty()) std::cerr << text::toUtf8(pendingLine_) << '\n';
  std::cerr.flush();
  lineInPlace_ = false;
  pendingLine_.clear();
}

StopAnswer TerminalScreen::askStop(std::string_view stopText) {
  if (lineInPlace_) std::cerr << '\n';
  lineInPlace_ = false;
  std::cerr << "Stop";
  if (!stopText.empty()) std::cerr << ": " << text::toUtf8(stopText);
  std::cerr << "\nExit? ";
  if (!isatty(STDIN_FILENO)) {
    std::cerr << "(no terminal to answer: taken as Ignore)\n";
    std::cerr.flush();
    return StopAnswer::Ignore;
  }
  std::cerr << "Abort or Ignore [a/I]? ";
  std::cerr.flush();
  std::string line;
  if (!std::getline(std::cin, line)) return StopAnswer::Ignore;
  return !line.empty() && (line[0] == 'a' || line[0] == 'A') ? StopAnswer::Abort
                                                             : StopAnswer::Ignore;
}

void RecordingScreen::opened(const Window& window) {
  add("open " + window.caption());
}
void RecordingScreen::displayed(const Window& window) {
  add("display " + window.caption());
}
void RecordingScreen::closed(const Window& window) {
  add("close " + window.caption());
}

StopAnswer RecordingScreen::askStop(std::string_view stopText) {
  StopAnswer answer = StopAnswer::Ignore;
  {
    std::lock_guard lock(mutex_);
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.erase(answers_.begin());
    }
  }
  add("stop " + std::string(stopText) + " -> " + answerName(answer));
  return answer;
}

void RecordingScreen::answerStop(StopAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

std::vector<std::string> RecordingScreen::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void RecordingScreen::clear() {
  std::lock_guard lock(mutex_);
  log_.clear();
  answers_.clear();
}

void RecordingScreen::add(std::string line) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(line));
}

}  // namespace ui
