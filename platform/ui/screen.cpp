/*
 * Holds the Screen that all windows report to, behind a mutex, and creates a TerminalScreen on
 * first use. TerminalScreen writes everything to one stream. lineInPlace_ records whether a
 * carriage-return line is still open, so every other kind of output first ends that line with a
 * newline. RecordingScreen turns each event into one log line under its own mutex and answers Stop
 * boxes from a queue.
 */
#include "platform/ui/screen.h"

#include <unistd.h>

#include <iostream>

#include "platform/text/cp1252.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

std::mutex screenMutex;
// setScreen(nullptr) leaves this empty, so the next screen() call creates a terminal screen again.
std::shared_ptr<Screen> currentScreen;

// The window's texts on one line, as DISPLAY shows them, put in `line` (whose capacity is kept:
// a window may be displayed once per record of a long run).
void textLine(const Window& window, std::string& line) {
  line.clear();
  for (const ControlDescription& c : window.description().controls) {
    if (c.kind != ControlKind::Text) continue;
    // Texts that clip to nothing are skipped, so no double spaces appear. For example, the texts
    // "Record", "" and "42" give "Record 42".
    const std::string_view t = text::clip(c.content);
    if (t.empty()) continue;
    if (!line.empty()) line += ' ';
    line += t;
  }
}

const char* answerName(StopAnswer a) {
  // Any answer other than Abort is logged as Ignore.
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

// Drawing in place happens only when stderr is a terminal.
TerminalScreen::TerminalScreen() : TerminalScreen(std::cerr, isatty(STDERR_FILENO) == 1) {}

TerminalScreen::TerminalScreen(std::ostream& out, bool terminal, InPlaceStyle style)
    : out_(out), terminal_(terminal), style_(style) {}

void TerminalScreen::draw() {
  // The carriage return moves back to the start of the line, so this draw overwrites the previous
  // one.
  out_ << '\r' << text::toUtf8(line_);
  // The ANSI erase-to-end-of-line sequence removes characters left over from a longer earlier
  // draw.
  if (style_.clearRest) out_ << "\x1b[K";
  out_.flush();
  lineInPlace_ = true;
  shown_ = true;
  drawAtOnce_ = false;
  if (style_.redrawEvery) lastDraw_ = std::chrono::steady_clock::now();
}

void TerminalScreen::endLine() {
  // A newline is written only when an in-place line is open, so repeated calls add no blank lines.
  if (lineInPlace_) out_ << '\n';
  lineInPlace_ = false;
}

void TerminalScreen::opened(const Window& window) {
  out_ << text::toUtf8(window.caption()) << '\n';
  out_.flush();
  // This lets the first display after opening draw even when throttled.
  drawAtOnce_ = true;
}

void TerminalScreen::displayed(const Window& window) {
  textLine(window, line_);
  // On a non-terminal only line_ is updated; closed prints it once.
  if (!terminal_) return;
  // With redrawEvery at 100 ms: a display at 0 ms draws, one at 40 ms only updates line_, and one
  // at 120 ms draws.
  if (style_.redrawEvery && !drawAtOnce_ &&
      std::chrono::steady_clock::now() - lastDraw_ < *style_.redrawEvery)
    return;
  draw();
}

void TerminalScreen::closed(const Window&) {
  // This redraws the final line_, which a throttled display may have left undrawn.
  if (terminal_ && style_.redrawEvery && shown_) draw();
  endLine();
  if (!terminal_ && !line_.empty()) out_ << text::toUtf8(line_) << '\n';
  out_.flush();
  // Clearing line_ keeps a later close from printing it again.
  line_.clear();
  shown_ = false;
}

StopAnswer TerminalScreen::askStop(std::string_view stopText) {
  endLine();
  out_ << "Stop";
  if (!stopText.empty()) out_ << ": " << text::toUtf8(stopText);
  out_ << "\nExit? ";
  // When stdin is not a terminal there is nobody to answer, so the run goes on.
  if (!isatty(STDIN_FILENO)) {
    out_ << "(no terminal to answer: taken as Ignore)\n";
    out_.flush();
    return StopAnswer::Ignore;
  }
  out_ << "Abort or Ignore [a/I]? ";
  out_.flush();
  std::string line;
  // End of input counts as Ignore. Only an answer starting with 'a' or 'A' aborts, and an empty
  // line is Ignore.
  if (!std::getline(std::cin, line)) return StopAnswer::Ignore;
  return !line.empty() && (line[0] == 'a' || line[0] == 'A') ? StopAnswer::Abort
                                                             : StopAnswer::Ignore;
}

void TerminalScreen::message(std::string_view caption, std::string_view messageText) {
  endLine();
  out_ << text::toUtf8(caption) << ": " << text::toUtf8(messageText) << '\n';
  out_.flush();
  // endLine moved off the in-place line, so it is drawn again below the message.
  if (shown_) draw();
}

void TerminalScreen::note(std::string_view noteText) {
  endLine();
  out_ << text::toUtf8(noteText) << '\n';
  out_.flush();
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

void RecordingScreen::message(std::string_view caption, std::string_view messageText) {
  add("message " + std::string(caption) + ": " + std::string(messageText));
}
void RecordingScreen::note(std::string_view noteText) {
  add("note " + std::string(noteText));
}

StopAnswer RecordingScreen::askStop(std::string_view stopText) {
  // With no queued answers the default is Ignore.
  StopAnswer answer = StopAnswer::Ignore;
  {
    std::lock_guard lock(mutex_);
    if (!answers_.empty()) {
      answer = answers_.front();
      // Queued answers are used first in, first out.
      answers_.erase(answers_.begin());
    }
  }
  // add takes mutex_ itself, so it is called after the lock above is released; std::mutex is not
  // recursive.
  add("stop " + std::string(stopText) + " -> " + answerName(answer));
  return answer;
}

void RecordingScreen::answerStop(StopAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

std::vector<std::string> RecordingScreen::log() const {
  std::lock_guard lock(mutex_);
  // This returns a copy taken under the lock.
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
