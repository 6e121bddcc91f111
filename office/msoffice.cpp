/*
 * Implements the automation primitives shared by the spreadsheet and word-processor classes, and
 * the operations common to both. Every operation ends in SENDCOMMAND, SETPROPERTY or GETPROPERTY,
 * which put SWITH before the text, release the global thread lock and hand the text to the
 * container control found from WINDOW and CONTROL, so INIT must set those two before any other
 * call. Read answers are cut and blank-padded to kAnswerWidth, and a kNoInterface answer becomes
 * 0, which readNumber and ISRUNNING rely on. WITH and ENDWITH set and clear the prefix that every
 * later call shares.
 */
#include "office/msoffice.h"

#include "office/answer.h"
#include "platform/ole/thread_lock.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace office {

namespace {

// Switches travel as "1" or "0" whatever non-zero value they were given.
const char* flag(std::uint8_t state) {
  return state ? "1" : "0";
}

// The size test comes first so that texts of different lengths are rejected without being
// upper-cased.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && text::upper(a) == text::upper(b);
}

// The text the container gets: the WITH prefix and the property. Without a prefix the
// property goes as it is, so that no text is built for the call.
std::string_view withPrefix(const std::string& with, std::string_view property,
                            std::string& joined) {
  // When a prefix is used the returned view points into `joined`, so the caller's `joined` must
  // outlive the container call; each primitive declares it just before that call.
  if (with.empty()) return property;
  joined.reserve(with.size() + property.size());
  joined.assign(with).append(property);
  return joined;
}

}  // namespace

ole::OleControl& MSOFFICECLASS::container() const {
  // The control is looked up from WINDOW and CONTROL on every call, so a change to either takes
  // effect at the next operation.
  return ole::oleControl(WINDOW, CONTROL);
}

std::int32_t MSOFFICECLASS::readNumber(std::string_view property) {
  return answerNumber(GETPROPERTY(property));
}

// The three primitives: the global thread lock is let go for the whole automation call, from
// joining the prefix until the answer is stored.

void MSOFFICECLASS::SENDCOMMAND(std::string_view oleCommand) {
  // The lock is released here and taken back when `unlocked` leaves scope, after the container
  // call has returned.
  ole::ThreadLockRelease unlocked;
  std::string joined;
  // A command's answer is dropped.
  (void)container().getProperty(withPrefix(SWITH, oleCommand, joined));
}

void MSOFFICECLASS::SETPROPERTY(std::string_view property, std::string_view value) {
  ole::ThreadLockRelease unlocked;
  std::string joined;
  container().setProperty(withPrefix(SWITH, property, joined), value);
}

void MSOFFICECLASS::readAnswer(std::string_view property, std::string& answer) {
  {
    ole::ThreadLockRelease unlocked;
    std::string joined;
    answer = container().getProperty(withPrefix(SWITH, property, joined));
  }
  // The answer is cut to its width; the blanks the padding adds would be clipped again, so the
  // answer is judged before.
  if (answer.size() > kAnswerWidth) answer.resize(kAnswerWidth);
  // A kNoInterface answer, in any letter case and with its blanks clipped, becomes 0, so numeric
  // reads of it give 0; the size test skips the clip and the comparison for shorter answers.
  if (answer.size() >= ole::kNoInterface.size() &&
      sameIgnoringCase(text::clip(answer), ole::kNoInterface))
    answer.assign("0");
}

bool MSOFFICECLASS::lastReadFailed() const {
  return container().lastGetFailed();
}

std::string MSOFFICECLASS::GETPROPERTY(std::string_view property) {
  std::string result;
  readAnswer(property, result);
  // Short answers are padded with blanks: abc comes back as its 3 characters followed by 252
  // blanks.
  result.resize(kAnswerWidth, ' ');
  return result;
}

void MSOFFICECLASS::INIT(ole::WindowHandle window, std::int32_t control, std::uint8_t start,
                         std::uint8_t activate, std::uint8_t visible) {
  // These are stored first, since START, ACTIVATE and SETVISIBLE all reach the container through
  // them.
  WINDOW = window;
  CONTROL = control;
  // START runs only when asked and when no version can be read; visibility is written on every
  // INIT.
  if (start && !ISRUNNING()) START();
  if (activate) ACTIVATE();
  SETVISIBLE(visible);
}

std::uint8_t MSOFFICECLASS::ISRUNNING() {
  // Any version that reads as non-zero counts as running; a kNoInterface answer has already been
  // turned into 0 by readAnswer.
  return readNumber("Application.Version") != 0 ? 1 : 0;
}

void MSOFFICECLASS::START() {
  // Only the container's language is set here; MSWORDCLASS's START names the application to create
  // before calling this one.
  container().setLanguage(1033);
}

void MSOFFICECLASS::WITH(std::string_view with) {
  // The prefix is clipped, cut to kWithWidth and put before every later command and property until
  // ENDWITH: after WITH("ActiveSheet."), SETPROPERTY("Name", x) writes ActiveSheet.Name.
  SWITH = std::string(text::clip(with).substr(0, kWithWidth));
}

void MSOFFICECLASS::ENDWITH() {
  SWITH.clear();
}

void MSOFFICECLASS::ACTIVATE() {
  SENDCOMMAND("Application.Activate");
}
void MSOFFICECLASS::COPY() {
  SENDCOMMAND("Selection.Copy");
}
void MSOFFICECLASS::CUT() {
  SENDCOMMAND("Selection.Cut");
}
void MSOFFICECLASS::PASTE() {
  SENDCOMMAND("Selection.Paste");
}
void MSOFFICECLASS::MAXIMIZE() {
  SETPROPERTY("Application.WindowState", "1");
}
void MSOFFICECLASS::MINIMIZE() {
  SETPROPERTY("Application.WindowState", "2");
}

// The container refuses the application's Run, so this sends the text and nothing runs.
void MSOFFICECLASS::RUNMACRO(std::string_view macroName) {
  SENDCOMMAND("Application.Run(" + std::string(macroName) + ")");
}

void MSOFFICECLASS::QUIT() {
  SENDCOMMAND("Quit");
  // The container is deactivated after Quit has been sent, whatever Quit answered.
  container().deactivate();
}

void MSOFFICECLASS::SETBOLD(std::uint8_t state) {
  SETPROPERTY("Selection.Font.Bold", flag(state));
}
void MSOFFICECLASS::SETITALIC(std::uint8_t state) {
  SETPROPERTY("Selection.Font.Italic", flag(state));
}
void MSOFFICECLASS::SETUNDERLINE(std::uint8_t state) {
  SETPROPERTY("Selection.Font.Underline", flag(state));
}
void MSOFFICECLASS::SETVISIBLE(std::uint8_t state) {
  SETPROPERTY("Visible", flag(state));
}
void MSOFFICECLASS::SETDISPLAYALERTS(std::uint8_t state) {
  SETPROPERTY("DisplayAlerts", flag(state));
}
void MSOFFICECLASS::SETSCREENUPDATING(std::uint8_t state) {
  SETPROPERTY("ScreenUpdating", flag(state));
}
void MSOFFICECLASS::SETFONTSIZE(std::int16_t fontSize) {
  SETPROPERTY("Selection.Font.Size", text::numberText(fontSize));
}
void MSOFFICECLASS::SETFONT(std::string_view fontName) {
  SETPROPERTY("Selection.Font.Name", fontName);
}
void MSOFFICECLASS::SETFONTCOLOR(std::int32_t) {}
void MSOFFICECLASS::SETREPORTEXCEPTION(std::uint8_t state) {
  container().setReportException(state != 0);
}

void MSOFFICECLASS::SETFORMAT(std::string_view fontName, std::int16_t fontSize,
                              std::int32_t fontColor, std::uint8_t bold, std::uint8_t italic,
                              std::uint8_t justification) {
  // A blank font name keeps the current font and a zero justification keeps the alignment; size,
  // bold and italic are always written, and the colour is always passed to SETFONTCOLOR.
  if (!text::clip(fontName).empty()) SETFONT(fontName);
  SETFONTSIZE(fontSize);
  SETBOLD(bold);
  SETITALIC(italic);
  SETFONTCOLOR(fontColor);
  if (justification) SETALIGNMENT(justification);
}

std::int32_t MSOFFICECLASS::GETBOLD() {
  return readNumber("Selection.Font.Bold");
}
std::int32_t MSOFFICECLASS::GETITALIC() {
  return readNumber("Selection.Font.Italic");
}
std::int32_t MSOFFICECLASS::GETUNDERLINE() {
  return readNumber("Selection.Font.Underline");
}
std::int32_t MSOFFICECLASS::GETFONTSIZE() {
  return readNumber("Selection.Font.Size");
}
std::int32_t MSOFFICECLASS::GETFONTCOLOR() {
  return readNumber("Selection.Font.ColorIndex");
}
std::string MSOFFICECLASS::GETFONT() {
  return GETPROPERTY("Selection.Font.Name");
}
std::int32_t MSOFFICECLASS::GETDISPLAYALERTS() {
  return readNumber("DisplayAlerts");
}
std::int32_t MSOFFICECLASS::GETVISIBLE() {
  return readNumber("Visible");
}
std::int16_t MSOFFICECLASS::GETVERSION() {
  return static_cast<std::int16_t>(readNumber("Application.Version"));
}

}  // namespace office
