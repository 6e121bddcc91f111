/*
 * Draws the migration's screen as lines on a stream. The progress window is a caption line
 * followed by a count line. On a terminal the count line is redrawn in place after a carriage
 * return; elsewhere it is written once, at close. lineOpen_ marks a count line that has not yet
 * been ended, so messages and notes end it first instead of writing over it.
 */
#include "convert/screen.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace convert {

namespace {
constexpr std::string_view kCaption = "Converting File";
constexpr std::string_view kLabel = "Converting Record #: ";
}  // namespace

std::string countText(std::int32_t count) {
  std::string digits = text::numberText(static_cast<std::int64_t>(count));
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
  return digits;
}

TerminalScreen::TerminalScreen(std::ostream& out, bool terminal, std::chrono::milliseconds refresh)
    : out_(out), terminal_(terminal), refresh_(refresh) {}

TerminalScreen::~TerminalScreen() {
  // The window of the last table stays open until the program ends.
  if (open_) progressClose();
}

void TerminalScreen::endLine() {
  if (lineOpen_) {
    out_ << '\n';
    lineOpen_ = false;
  }
}

void TerminalScreen::draw() {
  // The carriage return goes back to the line's start, so the label and padded count overwrite the
  // previous drawing.
  out_ << '\r' << kLabel << countText(count_);
  out_.flush();
  lineOpen_ = true;
  lastDraw_ = std::chrono::steady_clock::now();
}

void TerminalScreen::message(std::string_view caption, std::string_view text) {
  endLine();
  out_ << text::toUtf8(caption) << ": " << text::toUtf8(text) << '\n';
  out_.flush();
  // A count drawn before the box is drawn again below it.
  if (open_ && terminal_) draw();
}

void TerminalScreen::note(std::string_view text) {
  endLine();
  out_ << text::toUtf8(text) << '\n';
  out_.flush();
}

void TerminalScreen::progressOpen() {
  if (open_) return;
  endLine();
  open_ = true;
  out_ << kCaption << '\n';
  if (terminal_) draw();
  out_.flush();
}

void TerminalScreen::progressShow(std::int32_t count) {
  count_ = count;
  if (!open_ || !terminal_) return;
  // With a refresh of 100 ms, counts that arrive sooner only update count_; they are drawn at the
  // next due call or at close.
  if (std::chrono::steady_clock::now() - lastDraw_ >= refresh_) draw();
}

void TerminalScreen::progressClose() {
  if (!open_) return;
  if (terminal_) {
    // The last count is drawn whatever the delay, so the closing line shows the final total.
    draw();
    endLine();
  } else {
    out_ << kLabel << countText(count_) << '\n';
  }
  out_.flush();
  open_ = false;
}

}  // namespace convert
